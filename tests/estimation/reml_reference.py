#!/usr/bin/python3
"""Restricted maximum likelihood estimates of small round-robin groups by brute force.

An independent check of the estimator (tests/estimation/RemlFitTest.cpp holds its numbers):
every covariance matrix V_k of a group's observed ratings is built entry by entry from

  Cov(y_ij, y_kl) = s2a[i=k] + s2b[j=l] + sab([i=l] + [j=k]) + s2g[i=k, j=l] + sgg[i=l, j=k]

(with two variables the same per pair of variables: the person effects (a1, b1, a2, b2) and the
relationship effects (g1_ij, g1_ji, g2_ij, g2_ji) have 4 x 4 covariances), and

  l(theta) = -1/2 sum_k [log|V_k| + log|X_k' V_k^-1 X_k| + r_k' V_k^-1 r_k]

(X_k one column of ones per variable, r_k the residuals from the generalised least squares means)
is maximised numerically: quasi-Newton steps on finite-difference gradients, then Newton steps
on finite-difference Hessians. Standard errors from the inverse of the expected information
1/2 tr(P V_r P V_s) with the dense P; actor and partner variances tested by the likelihood
ratio against the model without the effect, p from 1/2 chi2(q) + 1/2 chi2(q + 1) with q the other
person effects in the model; covariances by z = est / SE.

The predictions of each person's effects for given components, G Z' P y, come from the same
dense V and P (`predictions`; tests/estimation/RemlPersonPredictionsTest.cpp holds its numbers).

Run with Debian's python3 (numpy and scipy): tests/estimation/reml_reference.py
(`tests/estimation/reml_reference.py predictions` prints the predictions only, and those of
tests/data/reml-self-and-personality with their correlations with the self ratings and the
personality values, for tests/driver/RemlRunTest.cpp)
"""
import math

import numpy as np
from scipy import optimize, stats

# Parameters: (block, row, column, name), block "p" person covariance over (a1, b1, a2, b2),
# "g" relationship covariance over (g1_ij, g1_ji, g2_ij, g2_ji), the swap of i and j kept.
ONE = [("p", 0, 0, "actor"), ("p", 1, 1, "partner"), ("p", 0, 1, "actor-partner"),
       ("g", 0, 0, "relationship"), ("g", 0, 1, "reciprocity")]
TWO = ([("p", 0, 0, "actor 1"), ("p", 1, 1, "partner 1"), ("p", 0, 1, "actor-partner 1"),
        ("g", 0, 0, "relationship 1"), ("g", 0, 1, "reciprocity 1"),
        ("p", 2, 2, "actor 2"), ("p", 3, 3, "partner 2"), ("p", 2, 3, "actor-partner 2"),
        ("g", 2, 2, "relationship 2"), ("g", 2, 3, "reciprocity 2"),
        ("p", 0, 2, "actor-actor"), ("p", 1, 3, "partner-partner"),
        ("p", 0, 3, "actor 1-partner 2"), ("p", 1, 2, "partner 1-actor 2"),
        ("g", 0, 2, "intrapersonal"), ("g", 0, 3, "interpersonal")])


def matrices(theta, params, Q):
    sp = np.zeros((2 * Q, 2 * Q))
    sg = np.zeros((2 * Q, 2 * Q))
    for value, (block, s, t, _) in zip(theta, params):
        if block == "p":
            sp[s, t] = sp[t, s] = value
        else:
            for (u, v) in ((s, t), (s ^ 1, t ^ 1)):
                sg[u, v] = sg[v, u] = value
    return sp, sg


def observations(group, Q):
    """(actor, partner, variable, value) of every observed value, 0-based."""
    out = []
    for actor, partner, values in group:
        for q in range(Q):
            if values[q] is not None:
                out.append((actor - 1, partner - 1, q, float(values[q])))
    return out


def covariance(obs, sp, sg):
    m = len(obs)
    V = np.zeros((m, m))
    for u, (i, j, q, _) in enumerate(obs):
        for v, (k, l, w, _) in enumerate(obs):
            a_i, b_j, a_k, b_l = 2 * q, 2 * q + 1, 2 * w, 2 * w + 1
            value = 0.0
            if i == k:
                value += sp[a_i, a_k]
            if j == l:
                value += sp[b_j, b_l]
            if i == l:
                value += sp[a_i, b_l]
            if j == k:
                value += sp[b_j, a_k]
            if i == k and j == l:
                value += sg[2 * q, 2 * w]
            if i == l and j == k:
                value += sg[2 * q, 2 * w + 1]
            V[u, v] = value
    return V


def design(obs, Q):
    X = np.zeros((len(obs), Q))
    for u, (_, _, q, _) in enumerate(obs):
        X[u, q] = 1.0
    return X


def projection(V, X):
    Vi = np.linalg.inv(V)
    return Vi - Vi @ X @ np.linalg.inv(X.T @ Vi @ X) @ X.T @ Vi


def loglik(theta, groups, params, Q):
    sp, sg = matrices(theta, params, Q)
    # The admissible region: Sigma_p positive semidefinite, Sigma_g positive definite.
    if np.linalg.eigvalsh(sg).min() <= 0 or np.linalg.eigvalsh(sp).min() < -1e-12:
        return -np.inf
    total = 0.0
    for group in groups:
        obs = observations(group, Q)
        y = np.array([o[3] for o in obs])
        V = covariance(obs, sp, sg)
        sign, logdet = np.linalg.slogdet(V)
        if sign <= 0:
            return -np.inf
        X = design(obs, Q)
        Vi = np.linalg.inv(V)
        XtViX = X.T @ Vi @ X
        beta = np.linalg.solve(XtViX, X.T @ Vi @ y)
        r = y - X @ beta
        total += -0.5 * (logdet + np.linalg.slogdet(XtViX)[1] + r @ Vi @ r)
    return total


def gradient(f, x, h):
    g = np.zeros_like(x)
    for k in range(len(x)):
        e = np.zeros_like(x)
        e[k] = h[k]
        g[k] = (f(x + e) - f(x - e)) / (2 * h[k])
    return g


def maximise(groups, params, Q, start, fixed):
    """Maximum of l with the person entries in `fixed` held at 0: Sigma_p over the other
    effects as L L' (L lower triangular, unconstrained), the relationship entries as they are."""
    removed_effects = {e for e in range(2 * Q)
                       if any(params[j][0] == "p" and params[j][1] == params[j][2] == e
                              for j in fixed)}
    kept = [e for e in range(2 * Q) if e not in removed_effects]
    relationship = [k for k, p in enumerate(params) if p[0] == "g"]
    lower = [(a, b) for ai, a in enumerate(kept) for b in kept[:ai + 1]]

    def theta_of(x):
        L = np.zeros((2 * Q, 2 * Q))
        for value, (a, b) in zip(x, lower):
            L[a, b] = value
        sp = L @ L.T
        theta = np.zeros(len(params))
        for k, (block, s, t, _) in enumerate(params):
            if block == "p":
                theta[k] = sp[s, t]
        theta[relationship] = x[len(lower):]
        return theta

    def objective(x):
        value = loglik(theta_of(x), groups, params, Q)
        return 1e30 if not np.isfinite(value) else -value

    sp0, _ = matrices(start, params, Q)
    sp0 = sp0[np.ix_(kept, kept)]
    if kept:
        w, U = np.linalg.eigh(sp0)
        L0 = np.linalg.cholesky(U @ np.diag(np.maximum(w, 0.05 * max(w.max(), 1e-3))) @ U.T)
    x = np.array([L0[kept.index(a), kept.index(b)] for (a, b) in lower] +
                 [start[k] for k in relationship])
    h = np.full(len(x), 1e-5)
    for _ in range(3):
        result = optimize.minimize(objective, x, jac=lambda z: gradient(objective, z, h),
                                   method="BFGS", options={"gtol": 1e-10, "maxiter": 5000})
        x = result.x
    # Newton polish.
    for _ in range(8):
        g = gradient(objective, x, h)
        H = np.zeros((len(x), len(x)))
        for k in range(len(x)):
            e = np.zeros_like(x)
            e[k] = h[k]
            H[:, k] = (gradient(objective, x + e, h) - gradient(objective, x - e, h)) / (2 * h[k])
        H = 0.5 * (H + H.T)
        try:
            trial = x - np.linalg.solve(H, g)
        except np.linalg.LinAlgError:
            break
        if objective(trial) <= objective(x) + 1e-12:
            x = trial
    return theta_of(x), -objective(x)


def person_removed(params, effects):
    return {j for j, (b, u, v, _) in enumerate(params) if b == "p" and (u in effects or v in effects)}


def maximise_admissible(groups, params, Q, start, effects):
    """The maximum over the admissible region with the person effects in `effects` held out: when
    the maximum found lies on the edge of Sigma_p >= 0 (a singular Sigma_p), the best of it and
    of the models without one more effect."""
    theta, ell = maximise(groups, params, Q, start, person_removed(params, effects))
    sp, _ = matrices(theta, params, Q)
    kept = [e for e in range(2 * Q) if e not in effects]
    if not kept or np.linalg.eigvalsh(sp[np.ix_(kept, kept)]).min() > 1e-4 * np.abs(sp).max():
        return theta, ell, effects
    best = (theta, ell, effects)  # admissible too, on the edge
    for e in kept:
        fewer = maximise_admissible(groups, params, Q, theta, effects | {e})
        if fewer[1] > best[1]:
            best = fewer
    return best


def information(theta, groups, params, Q):
    sp, sg = matrices(theta, params, Q)
    K = len(params)
    info = np.zeros((K, K))
    for group in groups:
        obs = observations(group, Q)
        P = projection(covariance(obs, sp, sg), design(obs, Q))
        derivatives = []
        for k in range(K):
            unit = np.zeros(K)
            unit[k] = 1.0
            dsp, dsg = matrices(unit, params, Q)
            derivatives.append(covariance(obs, dsp, dsg))
        PV = [P @ D for D in derivatives]
        for r in range(K):
            for s in range(K):
                info[r, s] += 0.5 * np.trace(PV[r] @ PV[s])
    return info


def mixture_p(lr, q):
    """P(LR > lr) under 1/2 chi2(q) + 1/2 chi2(q + 1): the effect tested leaves the model with its
    covariances with the q other person effects in it (Stram and Lee 1994); chi2(0) is 0."""
    if lr <= 0:
        return 1.0
    upper = (lambda df: 0.0 if df == 0 else stats.chi2.sf(lr, df))
    return 0.5 * upper(q) + 0.5 * upper(q + 1)


def report(title, groups, Q, start):
    params = ONE if Q == 1 else TWO
    theta, ell = maximise(groups, params, Q, start, set())
    sp, _ = matrices(theta, params, Q)
    fixed_effects = [e for e in range(2 * Q) if sp[e, e] < 0]
    if fixed_effects:
        raise SystemExit(title + ": the maximum is not interior; choose other data")
    info = information(theta, groups, params, Q)
    cov = np.linalg.inv(info)
    print(f"# {title}: log-likelihood {ell:.10f}")
    for k, (block, s, t, name) in enumerate(params):
        se = math.sqrt(cov[k, k])
        line = f"{name:20s} estimate {theta[k]: .8f}  se {se:.8f}"
        if block == "p" and s == t:
            _, ell0, _ = maximise_admissible(groups, params, Q, theta, {s})
            lr = max(0.0, 2 * (ell - ell0))
            p = mixture_p(lr, 2 * Q - 1)
            line += f"  LR {lr:.8f}  p {p:.8g}"
        else:
            z = theta[k] / se
            p = 0.5 * math.erfc(z / math.sqrt(2)) if s == t else math.erfc(abs(z) / math.sqrt(2))
            line += f"  z {z:.8f}  p {p:.8g}"
        if s != t:
            var = [next(j for j, (b, u, v, _) in enumerate(params) if b == block and u == v == w)
                   for w in ((s, t) if block == "p" else (s & ~1, t & ~1))]
            rho = theta[k] / math.sqrt(theta[var[0]] * theta[var[1]])
            grad = np.zeros(len(params))
            grad[k] = 1 / math.sqrt(theta[var[0]] * theta[var[1]])
            grad[var[0]] += -0.5 * rho / theta[var[0]]
            grad[var[1]] += -0.5 * rho / theta[var[1]]
            line += f"  r {rho:.8f}  se(r) {math.sqrt(grad @ cov @ grad):.8f}"
        print(line)


def report_boundary(title, groups, Q, start, errors=False, out=frozenset()):
    """A maximum on the boundary of the admissible region, and the likelihood ratio of each
    person variance that is not 0 there (against the model without the effect); with errors,
    the standard errors and z of the parameters left free there (from the information over
    them alone). The person effects in `out` are held out of the model from the start."""
    params = ONE if Q == 1 else TWO
    theta, ell, effects = maximise_admissible(groups, params, Q, start, set(out))
    print(f"# {title}: person effects out of the model {sorted(effects)}, "
          f"log-likelihood {ell:.10f}")
    removed = person_removed(params, effects)
    free = [k for k in range(len(params)) if k not in removed]
    cov = None
    if errors:
        info = information(theta, groups, params, Q)
        cov = np.linalg.inv(info[np.ix_(free, free)])
    for k, (block, s, t, name) in enumerate(params):
        line = f"{name:20s} estimate {theta[k]: .8f}"
        if cov is not None and k in free:
            se = math.sqrt(cov[free.index(k), free.index(k)])
            line += f"  se {se:.8f}"
            if not (block == "p" and s == t):
                z = theta[k] / se
                p = 0.5 * math.erfc(z / math.sqrt(2)) if s == t else math.erfc(abs(z) / math.sqrt(2))
                line += f"  z {z:.8f}  p {p:.8g}"
        if block == "p" and s == t and s not in effects:
            _, ell0, _ = maximise_admissible(groups, params, Q, theta, effects | {s})
            lr = max(0.0, 2 * (ell - ell0))
            p = mixture_p(lr, 2 * Q - len(effects) - 1)
            line += f"  LR {lr:.8f}  p {p:.8g}"
        print(line)


def predictions(group, n, Q, theta):
    """The best linear unbiased predictions G Z' P y of the effects (a_1, b_1, ...) of persons
    1..n of one group for the components theta, with Z the actor and partner incidence of every
    observed value, built entry by entry, and the dense P of that group."""
    params = ONE if Q == 1 else TWO
    sp, sg = matrices(theta, params, Q)
    obs = observations(group, Q)
    y = np.array([o[3] for o in obs])
    P = projection(covariance(obs, sp, sg), design(obs, Q))
    Z = np.zeros((len(obs), 2 * Q * n))
    for u, (i, j, q, _) in enumerate(obs):
        Z[u, 2 * Q * i + 2 * q] = 1.0  # the actor's actor effect
        Z[u, 2 * Q * j + 2 * q + 1] = 1.0  # the partner's partner effect
    G = np.kron(np.eye(n), sp)
    return (G @ Z.T @ P @ y).reshape(n, 2 * Q)


def report_predictions(title, group, n, Q, theta):
    print(f"# predictions, {title}: components {theta}")
    for i, row in enumerate(predictions(group, n, Q, theta)):
        print(f"person {i + 1}  " + "  ".join(f"{value: .10f}" for value in row))


def bundled_missing_ratings(variable):
    """The teams of examples/missing-ratings/data.csv as groups of (rater, target, [value]) with
    the persons numbered in order of appearance, one variable ('like' or 'trust')."""
    import csv
    import pathlib
    path = pathlib.Path(__file__).resolve().parents[2] / "examples" / "missing-ratings" / "data.csv"
    teams = {}
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            team = teams.setdefault(row["team"], {"persons": {}, "ratings": []})
            for person in (row["rater"], row["target"]):
                team["persons"].setdefault(person, len(team["persons"]) + 1)
            if row[variable].strip():
                team["ratings"].append((team["persons"][row["rater"]],
                                        team["persons"][row["target"]], [float(row[variable])]))
    return [team["ratings"] for team in teams.values()]


# Seeded draws from the model (s2a 2, s2b 1.5, sab 0.6, s2g 3, sgg 1.2; with two variables the
# 4 x 4 covariances below), one decimal, whose maxima are interior.
GROUP_OF_FOUR = [
    (1, 2, [3.4]), (1, 3, [5.7]), (1, 4, [5.8]), (2, 1, [5.4]), (2, 3, [5.0]), (2, 4, [8.6]),
    (3, 1, [1.1]), (3, 2, [-0.8]), (3, 4, [6.9]), (4, 1, [3.0]), (4, 2, [5.4]), (4, 3, [5.5])]

GROUP_OF_SIX_WITH_GAPS = [
    (1, 2, [3.9]), (1, 3, [3.9]), (1, 4, [5.3]), (1, 5, [9.7]), (2, 1, [6.7]), (2, 3, [3.6]),
    (2, 5, [7.7]), (2, 6, [5.8]), (3, 1, [3.7]), (3, 4, [2.8]), (3, 6, [2.7]), (4, 1, [5.5]),
    (4, 2, [3.1]), (4, 3, [5.0]), (4, 5, [5.0]), (4, 6, [6.0]), (5, 1, [6.9]), (5, 2, [4.1]),
    (5, 3, [2.4]), (5, 4, [5.5]), (5, 6, [7.0]), (6, 1, [5.0]), (6, 3, [2.9]), (6, 4, [4.9]),
    (6, 5, [7.2])]

PAIR_OF_SIX_WITH_GAPS = [
    (1, 2, [4.8, 4.1]), (1, 3, [2.7, 1.5]), (1, 4, [7.5, 4.2]), (1, 5, [2.3, 1.4]),
    (1, 6, [7.4, 6.8]), (2, 1, [8.9, 4.0]), (2, 3, [9.5, 2.7]), (2, 4, [9.5, 2.2]),
    (2, 5, [3.1, None]), (2, 6, [6.3, 5.6]), (3, 1, [5.3, 1.7]), (3, 2, [8.3, 5.8]),
    (3, 4, [10.3, 5.4]), (3, 5, [5.0, None]), (3, 6, [7.8, 5.6]), (4, 1, [None, 1.7]),
    (4, 2, [7.0, 0.7]), (4, 3, [6.8, 0.2]), (4, 5, [2.9, 0.5]), (4, 6, [7.9, 4.9]),
    (5, 1, [0.1, 0.9]), (5, 2, [None, 4.3]), (5, 3, [2.3, None]), (5, 4, [2.0, None]),
    (5, 6, [1.0, 1.3]), (6, 1, [None, 5.4]), (6, 2, [5.2, 3.3]), (6, 3, [6.5, 5.0]),
    (6, 4, [7.5, 5.3]), (6, 5, [4.4, 2.1])]

POOLED_FIVE_AND_SIX = [
    [(1, 2, [2.1]), (1, 3, [3.8]), (1, 4, [6.4]), (1, 5, [1.2]), (2, 1, [6.2]), (2, 3, [5.6]),
     (2, 4, [4.5]), (3, 1, [5.3]), (3, 2, [2.0]), (3, 4, [6.8]), (3, 5, [4.6]), (4, 1, [6.7]),
     (4, 2, [6.1]), (4, 3, [7.5]), (4, 5, [5.1]), (5, 1, [3.9]), (5, 2, [0.6]), (5, 3, [4.9]),
     (5, 4, [5.2])],
    [(1, 2, [5.5]), (1, 3, [5.3]), (1, 4, [3.9]), (1, 5, [1.3]), (1, 6, [6.2]), (2, 1, [3.8]),
     (2, 3, [8.1]), (2, 4, [7.0]), (2, 5, [3.0]), (2, 6, [5.3]), (3, 1, [5.5]), (3, 4, [8.2]),
     (3, 5, [2.9]), (3, 6, [5.7]), (4, 1, [6.2]), (4, 2, [5.6]), (4, 3, [5.6]), (4, 5, [5.6]),
     (4, 6, [4.9]), (5, 1, [4.4]), (5, 3, [5.6]), (5, 4, [7.0]), (5, 6, [6.4]), (6, 1, [6.9]),
     (6, 2, [8.1]), (6, 3, [5.2]), (6, 4, [5.9]), (6, 5, [2.6])]]

# Boundaries, by hand: ratings made of dyad terms only (both person variances 0 at the maximum),
# and the partners' levels added (the maximum has a tiny actor variance at an actor-partner
# correlation of -1).
DYAD_TERMS = [[0, 0.3, -0.4, 0.8, -0.1, 0.2], [-0.5, 0, 0.6, -0.2, 0.4, -0.7],
              [0.1, -0.3, 0, 0.5, -0.6, 0.9], [0.7, 0.2, -0.8, 0, 0.3, -0.2],
              [-0.4, 0.6, 0.1, -0.9, 0, 0.5], [0.2, -0.1, 0.4, 0.6, -0.5, 0]]
PARTNER_LEVELS = [1.0, 4.0, 2.0, 6.0, 3.0, 5.0]
DYAD_TERMS_ONLY = [(i, j, [5 + DYAD_TERMS[i - 1][j - 1]])
                   for i in range(1, 7) for j in range(1, 7) if i != j]
WITH_PARTNER_LEVELS = [(i, j, [PARTNER_LEVELS[j - 1] + DYAD_TERMS[i - 1][j - 1]])
                       for i in range(1, 7) for j in range(1, 7) if i != j]
BOUNDARY_START = [0.2, 2.0, 0.0, 0.3, 0.0]

ONE_START = [2.0, 1.5, 0.6, 3.0, 1.2]
TWO_START = [2.0, 1.5, 0.6, 3.0, 1.2, 1.8, 1.2, 0.5, 2.5, 0.8, 1.0, 0.7, 0.3, 0.2, 1.0, 0.5]

# A gap in the group of four: the dyad of persons 2 and 4 unrated both ways, 3 does not rate 1.
GROUP_OF_FOUR_WITH_GAPS = [rating for rating in GROUP_OF_FOUR
                           if (rating[0], rating[1]) not in ((2, 4), (4, 2), (3, 1))]
PAIR_START = [2.0, 1.5, 0.6, 3.0, 1.2, 1.8, 1.2, 0.5, 2.5, 0.8, 1.0, 0.7, 0.3, 0.2, 1.0, 0.5]


def self_and_personality_case():
    """tests/data/reml-self-and-personality (the bundled self-and-personality example with five
    ratings, a self rating and a personality value taken out): per variable the pooled fit over
    the four groups, each group's predictions under it, and the correlations of the self ratings
    and the personality values with the predicted actor and partner effects, within groups
    (each over the persons who have the value) and pooled (the sums of products about each
    group's means added up), with t = r sqrt(df / (1 - r^2)), df = persons - groups - 1."""
    import csv
    import pathlib
    folder = pathlib.Path(__file__).resolve().parents[1] / "data" / "reml-self-and-personality"
    with open(folder / "data.csv", newline="") as f:
        rows = list(csv.reader(f))
    names = rows[0][3:]
    groups = {}
    for g, a, p, *values in rows[1:]:
        group = groups.setdefault(g, {"ratings": {}, "self": {}})
        if a == p:
            group["self"][int(a)] = [float(v) for v in values]
        else:
            group["ratings"][(int(a), int(p))] = [float(v) for v in values]
    with open(folder / "persons.csv", newline="") as f:
        persons = list(csv.reader(f))
    personality_names = persons[0][2:]
    personality = {}
    for g, person, *values in persons[1:]:
        personality[(g, int(person))] = [float(v) if v.strip() else None for v in values]
    for v, name in enumerate(names):
        data = [[(a, p, [values[v]]) for (a, p), values in sorted(group["ratings"].items())]
                for group in groups.values()]
        theta, ell = maximise(data, ONE, 1, ONE_START, set())
        print(f"# {name.strip()}: pooled fit {np.round(theta, 8).tolist()}, "
              f"log-likelihood {ell:.10f}")
        predicted = {g: predictions(d, 6, 1, theta) for g, d in zip(groups, data)}
        for g in groups:
            print(f"#   group {g} predictions (actor, partner): "
                  + ", ".join(f"({a:.8f}, {b:.8f})" for a, b in predicted[g]))
        measures = [("self", lambda g, i: groups[g]["self"].get(i, [None] * len(names))[v])]
        for q, pname in enumerate(personality_names):
            measures.append((pname, lambda g, i, q=q: personality[(g, i)][q]))
        for label, value in measures:
            for e, effect in enumerate(("actor", "partner")):
                sxx = syy = sxy = 0.0
                count = used = 0
                for g in groups:
                    pairs = [(value(g, i), predicted[g][i - 1][e]) for i in range(1, 7)
                             if value(g, i) is not None]
                    if len(pairs) < 2:
                        continue
                    x = np.array([p[0] for p in pairs])
                    y = np.array([p[1] for p in pairs])
                    sxx += ((x - x.mean()) ** 2).sum()
                    syy += ((y - y.mean()) ** 2).sum()
                    sxy += ((x - x.mean()) * (y - y.mean())).sum()
                    count += len(pairs)
                    used += 1
                r = sxy / math.sqrt(sxx * syy)
                df = count - used - 1
                t = r * math.sqrt(df / (1 - r * r))
                p = 2 * stats.t.sf(abs(t), df)
                print(f"{label.strip():10s} {effect:8s} persons {count}  r {r: .10f}  df {df}  "
                      f"t {t: .8f}  p {p:.8f}")


def print_predictions():
    report_predictions("a complete group of 4", GROUP_OF_FOUR, 4, 1, ONE_START)
    report_predictions("the group of 4 with gaps", GROUP_OF_FOUR_WITH_GAPS, 4, 1, ONE_START)
    # The actor variance at 0 (with its covariance): every actor prediction is 0.
    report_predictions("the group of 4 with gaps, no actor effects", GROUP_OF_FOUR_WITH_GAPS, 4, 1,
                       [0.0, 1.5, 0.0, 3.0, 1.2])
    report_predictions("a pair of variables in a group of 6 with gaps", PAIR_OF_SIX_WITH_GAPS, 6,
                       2, PAIR_START)


if __name__ == "__main__":
    import sys
    if sys.argv[1:] == ["predictions"]:
        print_predictions()
        self_and_personality_case()
        raise SystemExit(0)
    report("a complete group of 4", [GROUP_OF_FOUR], 1, ONE_START)
    report("a group of 6 with gaps", [GROUP_OF_SIX_WITH_GAPS], 1, ONE_START)
    report("a pair of variables in a group of 6 with gaps", [PAIR_OF_SIX_WITH_GAPS], 2, TWO_START)
    report("groups of 5 and 6 with gaps, pooled", POOLED_FIVE_AND_SIX, 1, ONE_START)
    report_boundary("dyad terms only", [DYAD_TERMS_ONLY], 1, BOUNDARY_START)
    report_boundary("partner levels and dyad terms", [WITH_PARTNER_LEVELS], 1, BOUNDARY_START)
    for variable in ("like", "trust"):
        report_boundary("examples/missing-ratings, " + variable + ", pooled over the three teams",
                        bundled_missing_ratings(variable), 1, ONE_START, errors=True)
        # Both person variances end at 0 there (their likelihood ratios are 0): the maximum
        # without the person effects, with the standard errors of the relationship components.
        report_boundary("examples/missing-ratings, " + variable + ", without person effects",
                        bundled_missing_ratings(variable), 1, ONE_START, errors=True, out={0, 1})

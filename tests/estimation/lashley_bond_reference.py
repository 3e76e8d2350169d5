#!/usr/bin/env python3
"""Expected values for LashleyBondErrorsTest.cpp, in exact fractions.

A second, independent route to the squared standard errors of a group's components
(Bond & Lashley 1996; Lashley & Bond 1997): every polynomial is expanded term by term
from its written coefficients and every quotient is exact, so the printed values are the
formulas' own to the 17 digits shown. Run it with `python3 lashley_bond_reference.py`.

The worked groups: n = 5 and n = 12, each with one variable's five components and a pair
of variables with their six cross components; then the pooled test of three groups of
unequal size (5, 12 and 8 persons) with weights n - 1.

Then a construct measured by two indicators (variables 1 and 2) in two groups of 6 and 9
persons, all values exact in single precision: its stable actor, partner and relationship
variances and its stable relationship covariance are the pair's F, G, I and J, with the pair
formulas' squared errors, in each group and pooled with weights n - 1.
"""
from fractions import Fraction as Q
from math import sqrt


def poly(n, coefficients):
    """sum c_i n^i with the coefficients given from the highest power down."""
    degree = len(coefficients) - 1
    return sum(Q(c) * Q(n) ** (degree - i) for i, c in enumerate(coefficients))


def univariate(n, A, B, P, C, D):
    n = Q(n)
    w = (n**2 - 3*n + 6) * (n**2 - 3*n + 4)
    M = w * (n + 1) * n**2 * (n - 2)**2
    k1 = poly(n, [1, -7, 28, -66, 102, -84, 32])
    k2 = (n**3 - n**2 - 2*n + 16) * (n**2 - 2*n + 2)
    k3 = poly(n, [1, -5, 20, -42, 60, -32])
    k4 = poly(n, [1, -5, 19, -45, 90, -96, 64])
    k5 = poly(n, [1, -7, 31, -83, 150, -144, 64])

    def person(X):
        return (2*X**2/(n + 1) + 2*k1*C**2/M + 2*k2*D**2/M
                + 4*X*((n - 1)*C + D)/((n + 1)*n*(n - 2)) + 4*k3*C*D/M)

    rel = (2*(n**2 - 3*n + 5)*(C**2 + D**2) + 4*C*D) / w
    ap = ((n - 3)*P**2/((n + 1)*(n - 2)) + k4*C**2/M + k5*D**2/M
          + (n - 1)*A*B/((n + 1)*(n - 2))
          + (n - 1)*(A + B)*((n - 1)*C + D)/((n + 1)*n*(n - 2)**2)
          + 2*(n - 3)*P*(C + (n - 1)*D)/((n + 1)*n*(n - 2)**2) + 4*k3*C*D/M)
    return {"actor": person(A), "partner": person(B), "actorPartner": ap,
            "relationship": rel, "reciprocity": rel}


def pair(n, v1, v2, F, G, H, K, I, J):
    n = Q(n)
    A1, B1, _, C1, D1 = v1
    A2, B2, _, C2, D2 = v2
    c1 = poly(n, [1, -14, 89, -342, 872, -1505, 1698, -1063, 116, 292, -224, 64])
    c2 = poly(n, [1, -12, 66, -227, 534, -857, 883, -416, -148, 224, -64])
    c3 = poly(n, [1, -11, 48, -93, -2, 388, -763, 572, 4, -224, 64])
    c4 = poly(n, [1, -16, 117, -520, 1540, -3083, 3970, -2689, -4, 1212, -544, -64])
    c5 = poly(n, [1, -11, 42, -33, -258, 976, -1453, 788, 348, -544, -64])
    c6 = 2 * poly(n, [1, -14, 92, -383, 1074, -1963, 2101, -752, -780, 544, 64])
    c7 = (n - 3) * n * poly(n, [1, -9, 35, -75, 76, -12, -48])

    def person(S, U, V, N, R):
        return (((n - 1)*U*V + (n - 3)*S**2)/((n - 2)*(n + 1))
                + ((n - 1)**2*(U*C2 + C1*V) + (n - 1)*(U*D2 + D1*V)
                   + 2*(n - 3)*S*((n - 1)*N + R))/((n - 2)**2*n*(n + 1))
                + (c1*C1*C2 + c2*(C1*D2 + D1*C2) + c3*D1*D2 + c4*N**2 + c5*R**2
                   + c6*I*J)/((n - 2)**3*n**2*(n + 1)*c7))

    rel = ((n**6 - 9*n**5 + 32*n**4 - 57*n**3 + 43*n**2 + 6*n - 8)*(C1*C2 + D1*D2)
           + 2*(n**4 - 6*n**3 + 3*n**2 + 18*n - 8)*I*J
           + (n**4 - 6*n**3 + 11*n**2 - 6*n + 8)*(C1*D2 + D1*C2)
           + (n**6 - 9*n**5 + 28*n**4 - 33*n**3 - 9*n**2 + 54*n + 8)*(I**2 + J**2)) / c7
    return {"actorActor": person(F, A1, A2, I, J),
            "partnerPartner": person(G, B1, B2, I, J),
            "actorPartner": person(H, A1, B2, J, I),
            "partnerActor": person(K, B1, A2, J, I),
            "intrapersonal": rel, "interpersonal": rel}


def f(x):
    return Q(x)


# Worked groups: (A, B, P, C, D) of variables 1 and 2, then (F, G, H, K, I, J).
GROUPS = {
    5: ((f("0.8"), f("0.5"), f("0.2"), f("1.1"), f("-0.3")),
        (f("0.6"), f("0.9"), f("-0.1"), f("0.7"), f("0.25")),
        (f("0.3"), f("-0.2"), f("0.15"), f("0.05"), f("0.4"), f("0.1"))),
    12: ((f("-0.4"), f("2.5"), f("0.75"), f("3"), f("1.2")),
         (f("1.5"), f("0.35"), f("0.3"), f("2"), f("-0.6")),
         (f("-0.45"), f("0.6"), f("0.2"), f("-0.3"), f("0.9"), f("-0.5"))),
}


def main():
    for n, (v1, v2, cross) in GROUPS.items():
        print(f"n = {n}")
        for name, value in univariate(n, *v1).items():
            print(f"  variable 1 {name:15s} {float(value):.17g}")
        for name, value in pair(n, v1, v2, *cross).items():
            print(f"  pair       {name:15s} {float(value):.17g}")

    # Pooled actor variance of variable 1 over groups of 5, 12 and 8 persons; the group of 8
    # has estimate 0.3 and squared standard error 0.05.
    parts = [(5, GROUPS[5][0][0], univariate(5, *GROUPS[5][0])["actor"]),
             (12, GROUPS[12][0][0], univariate(12, *GROUPS[12][0])["actor"]),
             (8, f("0.3"), f("0.05"))]
    W = sum(n - 1 for n, _, _ in parts)
    estimate = sum((n - 1) * x for n, x, _ in parts) / W
    se2 = sum((n - 1)**2 * s for n, _, s in parts) / W**2
    se = sqrt(se2)
    print("pooled actor variance over n = 5, 12, 8")
    print(f"  estimate {float(estimate):.17g}")
    print(f"  SE       {se:.17g}")
    print(f"  t        {float(estimate) / se:.17g}")
    print(f"  df       {W}")

    # A construct of two indicators: (A, B, P, C, D) of each, then (F, G, H, K, I, J).
    construct_groups = {
        6: ((f("0.75"), f("0.5"), f("0.125"), f("1.25"), f("0.375")),
            (f("0.625"), f("1"), f("-0.25"), f("0.875"), f("0.25")),
            (f("0.5"), f("0.375"), f("0.25"), f("-0.125"), f("0.625"), f("0.1875"))),
        9: ((f("1.5"), f("0.25"), f("0.5"), f("2"), f("-0.5")),
            (f("1.25"), f("0.75"), f("0.375"), f("1.75"), f("0.5")),
            (f("1"), f("-0.125"), f("0.5"), f("0.25"), f("1.125"), f("-0.375"))),
    }
    stable = [("stable actor variance", "actorActor", 0),
              ("stable partner variance", "partnerPartner", 1),
              ("stable relationship variance", "intrapersonal", 4),
              ("stable relationship covariance", "interpersonal", 5)]
    print("construct of variables 1 and 2, groups of 6 and 9")
    for label, key, at in stable:
        parts = []
        for n, (v1, v2, cross) in construct_groups.items():
            se2 = pair(n, v1, v2, *cross)[key]
            parts.append((n, cross[at], se2))
            print(f"  n = {n} {label:31s} estimate {float(cross[at]):.17g}"
                  f" SE {sqrt(se2):.17g} t {float(cross[at]) / sqrt(se2):.17g}")
        W = sum(n - 1 for n, _, _ in parts)
        estimate = sum((n - 1) * x for n, x, _ in parts) / W
        se = sqrt(sum((n - 1)**2 * s for n, _, s in parts) / W**2)
        print(f"  pooled {label:31s} estimate {float(estimate):.17g} SE {se:.17g}"
              f" t {float(estimate) / se:.17g} df {W}")


if __name__ == "__main__":
    main()

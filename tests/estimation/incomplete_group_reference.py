#!/usr/bin/env python3
"""Expected values for the incomplete-group estimator tests, in exact fractions.

An independent second route to the numbers in IncompleteGroupTest.cpp: it follows the
written method (pruning, imputation passes, effects, components) with
fractions.Fraction, so every mean, effect and component is exact and the 0.01 stop rule
is decided without rounding. Run it with `python3 incomplete_group_reference.py`; it
prints, per case, the kept persons, the removals, per variable the passes, the fallback
flag and the effects, and per pair of variables the six components.

A rating table is a list of rows (actor by row, partner by column); None is a missing
rating, the diagonal is ignored.

Its last section reads the long tables examples/missing-ratings/data.csv and
tests/data/missing-ratings/removals.csv as `kolvan table --missing impute` does (groups by
their first row, persons by their first appearance) and prints every group's components and
the components pooled with weights n - 1: the expected values of the end-to-end tests in
tests/driver/TableImputationTest.cpp.
"""
from fractions import Fraction as Q
from itertools import product

LIMIT = Q(1, 100)
MAX_PASSES = 100


def observed(table, persons, i, j):
    return i != j and table[i][j] is not None


def prune_one(table, persons, k):
    """Kept persons of one variable and the reason for each removed one."""
    reasons = {}
    alive = []
    for p in persons:
        rates = any(observed(table, persons, p, q) for q in persons)
        rated = any(observed(table, persons, q, p) for q in persons)
        if rates and rated:
            alive.append(p)
        else:
            reasons[p] = "not actor and partner"
    while True:
        short = [p for p in alive
                 if sum(observed(table, alive, p, q) for q in alive) < k
                 or sum(observed(table, alive, q, p) for q in alive) < k]
        if not short:
            return alive, reasons
        for p in short:
            reasons[p] = "too few ratings"
        alive = [p for p in alive if p not in short]


def joint_persons(tables, k):
    n = len(tables[0])
    everyone = list(range(n))
    own = [prune_one(t, everyone, k) for t in tables]
    joint = [p for p in everyone if all(p in kept for kept, _ in own)]
    # keep every row and column at k observed ratings in every variable on the joint set
    late = {}
    while True:
        short = {p for t in tables for p in joint
                 if sum(observed(t, joint, p, q) for q in joint) < k
                 or sum(observed(t, joint, q, p) for q in joint) < k}
        if not short:
            break
        for p in short:
            late[p] = "too few ratings in the joint set"
        joint = [p for p in joint if p not in short]
    return joint, own, late


def effects_from_means(row, col, grand, n):
    """a_i and b_i from row means, column means and the grand mean (lists over persons)."""
    k1 = Q((n - 1) ** 2, n * (n - 2))
    k2 = Q(n - 1, n * (n - 2))
    k3 = Q(n - 1, n - 2)
    a = [k1 * row[i] + k2 * col[i] - k3 * grand for i in range(n)]
    b = [k1 * col[i] + k2 * row[i] - k3 * grand for i in range(n)]
    return a, b


def mean(values):
    values = list(values)
    return sum(values, Q(0)) / len(values)


def means_of(cells, n):
    """Row, column and grand means over the cells present in the dict cells[(i, j)]."""
    rows = [[] for _ in range(n)]
    cols = [[] for _ in range(n)]
    for (i, j), v in cells.items():
        rows[i].append(v)
        cols[j].append(v)
    return [mean(r) for r in rows], [mean(c) for c in cols], mean(cells.values())


def fill(cells, holes, n):
    """One imputation: every hole gets (row mean + column mean) / 2 of the present cells."""
    row, col, _ = means_of(cells, n)
    filled = dict(cells)
    for i, j in holes:
        filled[(i, j)] = (row[i] + col[j]) / 2
    return filled


def impute(table, kept):
    n = len(kept)
    seen = {(i, j): Q(table[kept[i]][kept[j]]) for i, j in product(range(n), repeat=2)
            if i != j and table[kept[i]][kept[j]] is not None}
    holes = [(i, j) for i, j in product(range(n), repeat=2) if (i, j) not in seen]
    a, b = effects_from_means(*means_of(seen, n), n)
    cells = dict(seen)
    history = []
    for passes in range(1, MAX_PASSES + 1):
        cells = fill(cells, holes, n)
        a2, b2 = effects_from_means(*means_of(cells, n), n)
        moved = max(abs(x - y) for x, y in zip(a + b, a2 + b2))
        history.append(moved)
        a, b = a2, b2
        if moved <= LIMIT:
            return cells, passes, False, len(holes) - n, history
    return fill(seen, holes, n), MAX_PASSES, True, len(holes) - n, history


def estimate_variable(table, kept):
    n = len(kept)
    cells, passes, fallback, imputed, history = impute(table, kept)
    off = {key: v for key, v in cells.items() if key[0] != key[1]}
    row, col, grand = means_of(off, n)
    a, b = effects_from_means(row, col, grand, n)
    rel = {(i, j): Q(table[kept[i]][kept[j]]) - a[i] - b[j] - grand
           for i, j in off if table[kept[i]][kept[j]] is not None}
    filled = {(i, j): v for (i, j), v in off.items() if table[kept[i]][kept[j]] is None}
    return dict(a=a, b=b, rel=rel, passes=passes, fallback=fallback, imputed=imputed,
                grand=grand, history=history, filled=filled)


def components(x, y, n):
    """The six components of the pair (u, v) from the estimates x of u and y of v."""
    k = n * (n - 2)
    A = sum(p * q for p, q in zip(x["a"], y["a"])) / (n - 1)
    B = sum(p * q for p, q in zip(x["a"], y["b"])) / (n - 1)
    C = sum(p * q for p, q in zip(x["b"], y["a"])) / (n - 1)
    D = sum(p * q for p, q in zip(x["b"], y["b"])) / (n - 1)
    both = [(i, j) for i, j in product(range(n), repeat=2) if i != j and
            all(key in z["rel"] for z in (x, y) for key in ((i, j), (j, i)))]
    def e(z, i, j): return (z["rel"][(i, j)] + z["rel"][(j, i)]) / 2
    def d(z, i, j): return z["rel"][(i, j)] - z["rel"][(j, i)]
    E = sum((e(x, i, j) * e(y, i, j) for i, j in both), Q(0)) / (Q((n - 1) * (n - 2), 2) - 1)
    F = sum((d(x, i, j) * d(y, i, j) for i, j in both), Q(0)) / 2 / ((n - 1) * (n - 2))
    r = (E + F) / 2
    s = (E - F) / 2
    return dict(actor=A - r * (n - 1) / k - s / k,
                partner=D - r * (n - 1) / k - s / k,
                actor_partner=B - s * (n - 1) / k - r / k,
                partner_actor=C - s * (n - 1) / k - r / k,
                relationship=r, reciprocity=s)


def run(name, tables, k=1):
    print(f"== {name} (K = {k})")
    kept, own, late = joint_persons(tables, k)
    for v, (_, reasons) in enumerate(own, 1):
        for p, why in sorted(reasons.items()):
            print(f"   variable {v}: person {p + 1} removed: {why}")
    for p, why in sorted(late.items()):
        print(f"   person {p + 1} removed: {why}")
    print(f"   kept persons {[p + 1 for p in kept]}")
    if len(kept) <= 3:
        print("   group excluded: 3 or fewer persons left")
        return
    n = len(kept)
    est = [estimate_variable(t, kept) for t in tables]
    for v, z in enumerate(est, 1):
        print(f"   variable {v}: imputed {z['imputed']}, passes {z['passes']}, "
              f"fallback {z['fallback']}, grand mean {z['grand']} = {float(z['grand']):.17g}")
        last = z["history"][-2:]
        print("     largest move in the last two passes: " + ", ".join(f"{float(m):.6g}" for m in last))
        for (i, j), value in sorted(z["filled"].items()):
            print(f"     imputed ({kept[i] + 1}, {kept[j] + 1}) = {float(value):.17g}")
        for label in ("a", "b"):
            print(f"     {label}: " + ", ".join(f"{float(x):.17g}" for x in z[label]))
    for u in range(len(tables)):
        for v in range(u + 1):
            c = components(est[u], est[v], n)
            print(f"   pair ({u + 1}, {v + 1}):")
            for key, value in c.items():
                print(f"     {key:14} {float(value):.17g}  = {value}")


X = None
FOUR = [[X, 3, 5, 4], [2, X, 6, 1], [4, 4, X, 2], [5, 2, 3, X]]
FIVE = [[X, 3, 5, 4, 2], [2, X, 6, 1, 3], [4, 4, X, 2, 5], [5, 2, 3, X, 1], [1, 4, 2, 3, X]]
# six persons, three missing cells in the first variable, one in the second
SIX_FIRST = [[X, 3, 5, X, 2, 4], [2, X, 6, 1, 3, 5], [4, 4, X, 2, X, 3],
             [5, 2, 3, X, 1, 6], [1, 4, 2, 3, X, 2], [3, X, 4, 5, 2, X]]
SIX_SECOND = [[X, 1, 2, 2, 4, 3], [3, X, 5, 2, 2, 1], [2, 3, X, 4, 1, X],
              [4, 1, 2, X, 3, 5], [2, 2, 3, 1, X, 4], [5, 3, 1, 2, 4, X]]
# five persons, the dyad of persons 2 and 4 missing in both directions
FIVE_DYAD = [[X, 3, 5, 4, 2], [2, X, 6, X, 3], [4, 4, X, 2, 5], [5, X, 3, X, 1],
             [1, 4, 2, 3, X]]
# person 3 never rates; person 6 is rated once (by person 1)
PRUNE = [[X, 3, 5, 4, 2, 1], [2, X, 6, 1, 3, X], [X, X, X, X, X, X],
         [5, 2, 3, X, 1, X], [1, 4, 2, 3, X, X], [3, 4, 4, 5, 2, X]]
# five persons; persons 1 (never rates) and 2 (never rated) go, three are left
LEFT_THREE = [[X, X, X, X, X], [X, X, 1, 2, 3], [2, X, X, 1, 3], [3, X, 2, X, 1],
              [1, X, 3, 2, X]]
# the second variable of a pair: person 5 is rated once (by person 6)
JOINT_SECOND = [[X, 1, 2, 2, X, 3], [3, X, 5, 2, X, 1], [2, 3, X, 4, X, 2],
                [4, 1, 2, X, X, 5], [2, 2, 3, 1, X, 4], [5, 3, 1, 2, 4, X]]
# six persons; in the first variable person 6 rates only person 5, in the second
# person 5 never rates: the joint set drops 5, which leaves 6 without ratings in the first
CHAIN_FIRST = [[X, 3, 5, 4, 2, 1], [2, X, 6, 1, 3, 2], [4, 4, X, 2, 5, 3],
               [5, 2, 3, X, 1, 4], [1, 4, 2, 3, X, 2], [X, X, X, X, 4, X]]
CHAIN_SECOND = [[X, 1, 2, 2, 4, 3], [3, X, 5, 2, 2, 1], [2, 3, X, 4, 1, 2],
                [4, 1, 2, X, 3, 5], [X, X, X, X, X, X], [5, 3, 1, 2, 4, X]]
# twenty persons who rate one or two others each (actor, partner, rating; persons from 1)
SPARSE_CELLS = [(1, 8, 4), (2, 11, 1), (3, 11, 3), (4, 5, 1), (5, 7, 8), (6, 2, 6), (6, 3, 6),
                (7, 15, 2), (8, 16, 2), (8, 18, 4), (9, 10, 5), (10, 7, 7), (11, 12, 8),
                (12, 14, 2), (13, 9, 5), (13, 17, 1), (13, 20, 8), (14, 1, 7), (15, 5, 5),
                (16, 18, 3), (17, 19, 1), (18, 4, 8), (19, 10, 4), (20, 6, 7), (20, 13, 5)]


def sparse_group(scale):
    table = [[X] * 20 for _ in range(20)]
    for actor, partner, rating in SPARSE_CELLS:
        table[actor - 1][partner - 1] = rating * scale
    return table


def read_long_table(path, group_column, actor_column, partner_column, variables):
    """The groups of a long CSV table as rating tables, in the order the table route numbers
    them: groups by their first row, persons by their first appearance (actor before partner
    within a row). An empty or NA value, or a pair without a row, is missing."""
    import csv
    groups = {}
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            group = groups.setdefault(row[group_column], {"persons": [], "cells": {}})
            for who in (row[actor_column], row[partner_column]):
                if who not in group["persons"]:
                    group["persons"].append(who)
            group["cells"][(row[actor_column], row[partner_column])] = row
    result = []
    for name, group in groups.items():
        persons = group["persons"]
        tables = []
        for variable in variables:
            table = [[None] * len(persons) for _ in persons]
            for (actor, partner), row in group["cells"].items():
                value = row[variable].strip()
                if actor != partner and value not in ("", "NA"):
                    table[persons.index(actor)][persons.index(partner)] = Q(value)
            tables.append(table)
        result.append((name, persons, tables))
    return result


def run_table(path, group_column, actor_column, partner_column, variables, k=1):
    """Every group of a long table as `kolvan table --missing impute` estimates it, and the
    components pooled over the groups with weights n - 1."""
    print(f"== table {path} (K = {k})")
    pooled = {}
    weights = 0
    for name, persons, tables in read_long_table(path, group_column, actor_column,
                                                 partner_column, variables):
        kept, _, _ = joint_persons(tables, k)
        removed = [persons[p] for p in range(len(persons)) if p not in kept]
        if len(kept) <= 3:
            print(f"   group {name}: left out, {len(kept)} persons with enough ratings")
            continue
        n = len(kept)
        missing = sum(1 for i in kept for j in kept if i != j and
                      any(t[i][j] is None for t in tables))
        est = [estimate_variable(t, kept) for t in tables]
        fallback = any(z["fallback"] for z in est)
        print(f"   group {name}: {n} persons, {missing} cells imputed, removed {removed}, "
              f"fallback {fallback}")
        for u in range(len(tables)):
            for v in range(u + 1):
                c = components(est[u], est[v], n)
                print(f"     pair ({u + 1}, {v + 1}):  " + "  ".join(
                    f"{key} {float(value):.9g}" for key, value in c.items()))
                for key, value in c.items():
                    pooled[(u, v, key)] = pooled.get((u, v, key), 0) + (n - 1) * value
        weights += n - 1
    print("   pooled:")
    for (u, v, key), value in pooled.items():
        print(f"     pair ({u + 1}, {v + 1}) {key:14} {float(value / weights):.9g}")


if __name__ == "__main__":
    run("four persons, complete", [FOUR])
    run("five persons, complete", [FIVE])
    run("six persons, three missing cells, two variables", [SIX_FIRST, SIX_SECOND])
    run("five persons, a dyad missing both ways, with the complete five", [FIVE_DYAD, FIVE])
    run("pruning: never rates, rated once", [PRUNE])
    run("pruning: never rates, rated once", [PRUNE], k=2)
    run("pruning: three left", [LEFT_THREE])
    run("joint persons", [SIX_SECOND, JOINT_SECOND], k=2)
    run("joint persons, a second round", [CHAIN_FIRST, CHAIN_SECOND])
    run("sparse group, ratings in thousands", [sparse_group(1000)])
    run("sparse group, ratings in tens of millions", [sparse_group(10 ** 7)])
    import os
    example = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples",
                           "missing-ratings", "data.csv")
    run_table(example, "team", "rater", "target", ["like", "trust"])
    removals = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data",
                            "missing-ratings", "removals.csv")
    run_table(removals, "group", "actor", "partner", ["score"])
    run_table(removals, "group", "actor", "partner", ["score"], k=2)

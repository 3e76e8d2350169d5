#!/usr/bin/env python3
"""Expected values for the self ratings and personality values of a table run with missing
values (tests/driver/TableImputationTest.cpp), in exact fractions.

An independent route to the numbers: the groups of
tests/data/missing-ratings/self-and-personality.csv are read as `kolvan table --missing
impute` reads them, each variable's actor and partner effects come from the written
imputation method of incomplete_group_reference.py (exact for complete groups), and the
person-level values follow the rule of docs/table.md: each mean and covariance over the
persons who have every value it needs, divisor (count - 1); the pooled means with weights
n / N, the pooled covariances with weights (n - 1) / D; the self-dyadic test from each group's
self mean (over the persons with a self rating) and dyadic mean (the filled table's).
Run it with `python3 person_values_reference.py`.
"""
import csv
import os
import sys
from fractions import Fraction as Q
from math import sqrt

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "estimation"))
from incomplete_group_reference import estimate_variable, joint_persons, read_long_table  # noqa: E402

DATA = os.path.join(HERE, "..", "data", "missing-ratings")
VARIABLES = ["warmth", "trust"]
PERSONALITY = ["calm", "age"]


def present(value):
    return value is not None and value.strip() not in ("", "NA")


def self_ratings(path):
    """Per group, per person, per variable: the self rating, or None."""
    result = {}
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            if row["rater"] == row["target"]:
                result.setdefault(row["team"], {})[row["rater"]] = [
                    Q(row[v]) if present(row[v]) else None for v in VARIABLES]
    return result


def personality_values(path):
    result = {}
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            result.setdefault(row["team"], {})[row["rater"]] = [
                Q(row[q]) if present(row[q]) else None for q in PERSONALITY]
    return result


def mean(values):
    values = [v for v in values if v is not None]
    return sum(values, Q(0)) / len(values)


def covariance(x, y):
    pairs = [(a, b) for a, b in zip(x, y) if a is not None and b is not None]
    mx = sum((a for a, _ in pairs), Q(0)) / len(pairs)
    my = sum((b for _, b in pairs), Q(0)) / len(pairs)
    return sum(((a - mx) * (b - my) for a, b in pairs), Q(0)) / (len(pairs) - 1)


def main():
    selves = self_ratings(os.path.join(DATA, "self-and-personality.csv"))
    values = personality_values(os.path.join(DATA, "self-and-personality-persons.csv"))
    groups = []
    for name, persons, tables in read_long_table(os.path.join(DATA, "self-and-personality.csv"),
                                                 "team", "rater", "target", VARIABLES):
        kept, _, _ = joint_persons(tables, 1)
        est = [estimate_variable(t, kept) for t in tables]
        people = [persons[p] for p in kept]
        s = [[selves[name].get(p, [None] * len(VARIABLES))[j] for p in people]
             for j in range(len(VARIABLES))]
        q = [[values[name].get(p, [None] * len(PERSONALITY))[k] for p in people]
             for k in range(len(PERSONALITY))]
        a = [e["a"] for e in est]
        b = [e["b"] for e in est]
        g = dict(name=name, n=len(kept), grand=[e["grand"] for e in est],
                 self_mean=[mean(col) for col in s],
                 personality_mean=[mean(col) for col in q],
                 SS=[[covariance(s[j], s[k]) for k in range(2)] for j in range(2)],
                 SA=[[covariance(s[j], a[k]) for k in range(2)] for j in range(2)],
                 SP=[[covariance(s[j], b[k]) for k in range(2)] for j in range(2)],
                 II=[[covariance(q[j], q[k]) for k in range(2)] for j in range(2)],
                 IA=[[covariance(q[j], a[k]) for k in range(2)] for j in range(2)],
                 IP=[[covariance(q[j], b[k]) for k in range(2)] for j in range(2)],
                 SI=[[covariance(q[j], s[k]) for k in range(2)] for j in range(2)])
        groups.append(g)
        print(f"group {name}: {g['n']} persons")
        for key in ("self_mean", "personality_mean", "grand"):
            print(f"  {key:16} " + "  ".join(f"{float(x):.9g}" for x in g[key]))
        for key in ("SS", "SA", "SP", "II", "IA", "IP", "SI"):
            print(f"  {key:16} " + "  ".join(f"{float(x):.9g}" for row in g[key] for x in row))

    N = sum(g["n"] for g in groups)
    D = sum(g["n"] - 1 for g in groups)
    G = len(groups)
    print("pooled")
    for key in ("self_mean", "grand"):
        pooled = [sum(g[key][j] * g["n"] for g in groups) / N for j in range(2)]
        print(f"  {key:16} " + "  ".join(f"{float(x):.9g}" for x in pooled))
    for key in ("SS", "SA", "SI"):
        pooled = [sum(g[key][j][k] * (g["n"] - 1) for g in groups) / D
                  for j in range(2) for k in range(2)]
        print(f"  {key:16} " + "  ".join(f"{float(x):.9g}" for x in pooled))
    for j in range(2):
        diffs = [(g["n"], g["self_mean"][j] - g["grand"][j]) for g in groups]
        d = sum(n * x for n, x in diffs) / N
        spread = (sum(n * x * x for n, x in diffs) / N - d * d) * Q(G, G - 1)
        print(f"  self-dyadic t of {VARIABLES[j]}: {float(d) * sqrt(G / float(spread)):.9g}")


if __name__ == "__main__":
    main()

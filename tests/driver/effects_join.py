#!/usr/bin/env python3
"""Joins the tidy effect files of `kolvan table --csv DIR` to the researcher's own tables,
with nothing but the csv module, as R's merge() or pandas.merge would.

Usage: effects_join.py RATINGS.csv PERSONS.csv DIR

RATINGS.csv is the long table the run read (columns team, rater, target and the variables),
PERSONS.csv a person-level table of the researcher (team, name, age), DIR the run's CSV folder.
Each person's row of person_effects.csv is joined to PERSONS.csv by (group, person) =
(team, name); each row of dyad_effects.csv to the person effects of its actor and partner.
The effects are checked against the round-robin formulas computed here from RATINGS.csv:

    a_i = (n-1)^2 / (n(n-2)) r_i + (n-1) / (n(n-2)) c_i - (n-1)/(n-2) m
    b_j = (n-1)^2 / (n(n-2)) c_j + (n-1) / (n(n-2)) r_j - (n-1)/(n-2) m
    g_ij = x_ij - a_i - b_j - m

with r_i and c_i the mean of person i's ratings as rater and as target, m the group mean.
Prints "joined P persons, D dyads" and exits 0 when every row joins and agrees, else prints
each fault and exits 1.
"""
import csv
import sys
from collections import defaultdict

TOLERANCE = 1e-5


def read(path):
    with open(path, newline="", encoding="utf-8") as stream:
        return list(csv.DictReader(stream))


def reference_effects(ratings, variables):
    """(team, person, variable) -> (actor, partner); (team, variable) -> group mean."""
    scores = defaultdict(dict)
    for row in ratings:
        for variable in variables:
            scores[(row["team"], variable)][(row["rater"], row["target"])] = float(row[variable])
    effects, means = {}, {}
    for (team, variable), cells in scores.items():
        persons = sorted({p for pair in cells for p in pair})
        n = len(persons)
        m = sum(cells.values()) / len(cells)
        means[(team, variable)] = m
        for p in persons:
            r = sum(x for (a, _), x in cells.items() if a == p) / (n - 1)
            c = sum(x for (_, b), x in cells.items() if b == p) / (n - 1)
            own, other, mean = (n - 1) ** 2 / (n * (n - 2)), (n - 1) / (n * (n - 2)), (n - 1) / (n - 2)
            effects[(team, p, variable)] = (own * r + other * c - mean * m,
                                            own * c + other * r - mean * m)
    return effects, means, scores


def main():
    ratings_path, persons_path, folder = sys.argv[1:4]
    ratings = read(ratings_path)
    variables = [name for name in ratings[0] if name not in ("team", "rater", "target")]
    effects, means, scores = reference_effects(ratings, variables)
    ages = {(row["team"], row["name"]): row["age"] for row in read(persons_path)}
    faults = []

    person_rows = read(folder + "/person_effects.csv")
    joined = {}
    for row in person_rows:
        key = (row["group"], row["person"])
        if key not in ages:
            faults.append(f"person_effects: {key} joins no person of {persons_path}")
            continue
        joined[(row["group"], row["person"], row["variable"])] = row
        actor, partner = effects[(row["group"], row["person"], row["variable"])]
        if abs(float(row["actor_effect"]) - actor) > TOLERANCE or \
                abs(float(row["partner_effect"]) - partner) > TOLERANCE:
            faults.append(f"person_effects: {key} {row['variable']}: {row['actor_effect']}, "
                          f"{row['partner_effect']}; the formulas give {actor}, {partner}")
    if len(joined) != len(effects):
        faults.append(f"person_effects: {len(joined)} rows join, {len(effects)} expected")

    dyad_rows = read(folder + "/dyad_effects.csv")
    dyads = 0
    for row in dyad_rows:
        team, variable = row["group"], row["variable"]
        actor = joined.get((team, row["actor"], variable))
        partner = joined.get((team, row["partner"], variable))
        score = scores[(team, variable)].get((row["actor"], row["partner"]))
        if actor is None or partner is None or score is None:
            faults.append(f"dyad_effects: {team} {row['actor']} -> {row['partner']} joins nothing")
            continue
        expected = score - float(actor["actor_effect"]) - float(partner["partner_effect"]) - \
            means[(team, variable)]
        if float(row["score"]) != score or abs(float(row["relationship_effect"]) - expected) > TOLERANCE:
            faults.append(f"dyad_effects: {team} {row['actor']} -> {row['partner']} {variable}: "
                          f"{row['score']}, {row['relationship_effect']}; expected {score}, {expected}")
        dyads += 1
    if dyads != sum(len(cells) for cells in scores.values()):
        faults.append(f"dyad_effects: {dyads} rows join")

    for fault in faults:
        print(fault)
    print(f"joined {len({(g, p) for g, p, _ in joined})} persons, {dyads} dyads")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

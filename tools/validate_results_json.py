#!/usr/bin/env python3
"""Checks KOLVAN result documents (kolvan --json FILE) against their JSON Schema.

Usage: validate_results_json.py [--schema SCHEMA] FILE...

Exit status 0 when every file is valid, 1 when one is not (each fault is
listed with its place in the document), 2 when python3-jsonschema is missing.
"""
import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_SCHEMA = os.path.join(HERE, "..", "docs", "kolvan-results.schema.json")


def missing_ratings_faults(document):
    """What the schema cannot say of a group's missing_ratings: the cells are a square with the
    diagonal on the diagonal, a removed person's row and column hold only removed cells, the
    imputed cells are counted, and the group's size is the persons kept."""
    for p, problem in enumerate(document.get("problems", [])):
        for g, group in enumerate(problem.get("groups", [])):
            record = group.get("missing_ratings")
            if not isinstance(record, dict):
                continue
            place = f"$.problems[{p}].groups[{g}].missing_ratings"
            cells = record.get("cells", [])
            n = len(cells)
            if any(len(row) != n for row in cells):
                yield f"{place}.cells: not a square of {n} rows"
                continue
            if any((row[j] == "-") != (i == j) for i, row in enumerate(cells) for j in range(n)):
                yield f"{place}.cells: '-' stands exactly on the diagonal"
            removed = [i for i, row in enumerate(cells)
                       if all(row[j] == "r" for j in range(n) if j != i)]
            for i in range(n):
                for j in range(n):
                    if i != j and (cells[i][j] == "r") != (i in removed or j in removed):
                        yield f"{place}.cells[{i}]: cell {j} is 'r' exactly when the rater or " \
                              "the target is removed"
            imputed = sum(row.count("i") for row in cells)
            if imputed != record.get("imputed_cells"):
                yield f"{place}.imputed_cells: {record.get('imputed_cells')}, the cells hold {imputed}"
            if len(removed) != len(record.get("removed_persons", [])):
                yield f"{place}.removed_persons: {len(record.get('removed_persons', []))} " \
                      f"persons, the cells remove {len(removed)}"
            if group.get("size") != n - len(removed):
                yield f"$.problems[{p}].groups[{g}].size: {group.get('size')}, the cells keep " \
                      f"{n - len(removed)}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--schema", default=DEFAULT_SCHEMA)
    parser.add_argument("files", nargs="+")
    arguments = parser.parse_args()
    try:
        import jsonschema
    except ImportError:
        print("validate_results_json: python3-jsonschema is not installed", file=sys.stderr)
        return 2
    with open(arguments.schema, encoding="utf-8") as stream:
        schema = json.load(stream)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    faults = 0
    for name in arguments.files:
        with open(name, encoding="utf-8") as stream:
            document = json.load(stream)
        for error in sorted(validator.iter_errors(document), key=lambda e: list(e.path)):
            print(f"{name}: {error.json_path}: {error.message}", file=sys.stderr)
            faults += 1
        for fault in missing_ratings_faults(document):
            print(f"{name}: {fault}", file=sys.stderr)
            faults += 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

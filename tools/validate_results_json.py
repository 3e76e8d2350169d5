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
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""The player's folder as packaging/release-files.txt lists it.

Usage: tools/release_manifest.py [ORIGIN ...]   prints the names of the files of these origins
                                                (all files without one), one a line
"""
import os
import sys

MANIFEST = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "packaging",
                        "release-files.txt")


def rows(path=MANIFEST):
    """Every file of the manifest, in its order, as (name, origin, target)."""
    found = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            fields = line.split("#", 1)[0].split()
            if not fields:
                continue
            if len(fields) != 3:
                raise ValueError(f"{path}:{number}: want name, origin and target: {line.strip()}")
            found.append(tuple(fields))
    return found


def names(*origins, path=MANIFEST):
    """The names of the files of these origins (all files without one), in the manifest's order."""
    return [name for name, origin, _ in rows(path) if not origins or origin in origins]


if __name__ == "__main__":
    print("\n".join(names(*sys.argv[1:])))

"""Arrows downward only: fails when a file of the core or of the music library includes from a
room above it.

Each checked folder names the rooms its includes may come from. An include is looked up as the
compiler would find it in this tree: beside the including file, then at the top of each room it may
use. One that is found there must lie in one of those rooms; one that is not is looked for anywhere
in the tree, and found elsewhere (the launcher, the tools, the tests, headless/) it is refused.
Includes found nowhere in the tree are the system's or the build's and are left alone.

Usage: check_includes.py [TREE]   (the repository by default)
"""

import os
import re
import sys
from pathlib import Path

# (folder, the rooms its includes may come from, rooms among those it must not use). The game's own
# front ends live under game/ and use the Windows layer (windows/) and the music library's header;
# the library uses no game. Inside the core, the play field and the game's files use neither the
# scenes nor a front end.
ABOVE_THE_RULES = ("game/scenes", "game/shell", "game/sdl", "game/web")
RULES = [
    ("game", ("game", "kbgm32", "windows"), ()),
    ("game/files", ("game", "kbgm32", "windows"), ABOVE_THE_RULES),
    ("game/playfield", ("game", "kbgm32", "windows"), ABOVE_THE_RULES),
    ("kbgm32", ("kbgm32", "windows"), ()),
]
SOURCE_SUFFIXES = (".h", ".cpp", ".c", ".rc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def tree_files(tree):
    """Every file of the tree as a path relative to it, build folders and hidden ones left out."""
    found = []
    for folder, subfolders, names in os.walk(tree):
        relative = Path(folder).relative_to(tree)
        subfolders[:] = [
            name for name in subfolders
            if not name.startswith(".") and not (relative == Path(".") and name.startswith("build"))
        ]
        found.extend(relative / name for name in names)
    return found


def inside(path, rooms):
    return any(path.parts[:len(Path(room).parts)] == Path(room).parts for room in rooms)


def resolve(tree, source, name, quoted, rooms):
    """Where the compiler would find the include, relative to the tree, or None."""
    bases = ([source.parent] if quoted else []) + [Path(room) for room in rooms]
    for base in bases:
        candidate = Path(os.path.normpath(base / name))
        if candidate.parts[:1] == ("..",):
            continue
        if (tree / candidate).is_file():
            return candidate
    return None


def elsewhere(all_files, name):
    """The tree's files that an include of `name` could mean, found through any include folder."""
    wanted = Path(os.path.normpath(name)).parts
    return [path for path in all_files if path.parts[-len(wanted):] == wanted]


def check(tree):
    """The refused includes, as readable lines."""
    tree = Path(tree)
    all_files = tree_files(tree)
    problems = []
    for folder, rooms, never in RULES:
        for source in sorted(p for p in all_files if inside(p, [folder])):
            if source.suffix not in SOURCE_SUFFIXES:
                continue
            lines = (tree / source).read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, start=1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                quoted, name = match.group(1) == '"', match.group(2)
                found = resolve(tree, source, name, quoted, rooms)
                if found is not None:
                    outside = [found]
                else:
                    outside = elsewhere(all_files, name)
                outside = [p for p in outside if not inside(p, rooms) or inside(p, never)]
                if outside:
                    allowed = ", ".join(r + "/" for r in rooms)
                    if never:
                        allowed += " (not " + ", ".join(r + "/" for r in never) + ")"
                    problems.append(f"{source}:{number}: includes {name} from {outside[0]}; "
                                    f"files under {folder}/ include only from {allowed}")
    return problems


def main(argv):
    tree = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent
    problems = check(tree)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"include check: {len(problems)} include(s) run the wrong way", file=sys.stderr)
        return 1
    print("include check: every include of game/ and kbgm32/ runs downward")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

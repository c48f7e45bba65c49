#!/usr/bin/python3
"""The README's pictures, for tools/refresh-docs-pictures.sh (Debian's python3 with python3-pil).
The screenshots are read with the end-to-end tests' own screen checks (tests/e2e/screen_check.py).

  docs_pictures.py chain ASSETS DIFFICULTY SHOT...
        of play screenshots, the one with the most of a chain going off: balloons bursting and
        pins flying, the most pieces on the board breaking ties. Prints that shot's path, its
        bursts, flying pins and pieces; exit code 1 when no shot shows a burst or a flying pin
  docs_pictures.py plan ASSETS DIFFICULTY SHOT FULL
        where to drop the coming trio (the next pieces of the play screenshot SHOT): while the
        board holds fewer than FULL pieces, as low as it goes with none of its pins landing on a
        balloon of their own colour, so the board fills; then where the most of them do. Prints
        the bursts that gives, then the keys that shift the trio there from where it is dealt
  docs_pictures.py small SHOT OUT
        SHOT as a small PNG for the README: its colours in a palette of at most 256 (the game's
        pictures have few, so this rarely changes a pixel), compressed as far as PIL goes
"""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "e2e"))
from screen_check import (  # noqa: E402
    COLUMNS, LAST_ROW, NEXT_XS, NEXT_Y, PLAY_BACKGROUNDS, SPAWN_CELLS, Assets, Image, identify, load,
    read_board)

POP = 2  # a balloon bursting, as the board draws it


def is_flying_pin(code):
    return code > 16


def chain(assets_folder, difficulty, *shots):
    assets = Assets(assets_folder)
    background = assets.background(PLAY_BACKGROUNDS[int(difficulty)])
    best, best_key, seen = None, None, set()
    for shot in shots:
        picture = load(shot)
        pixels = picture.tobytes()
        if pixels in seen:
            continue  # the board stood still between two screenshots
        seen.add(pixels)
        cells, unknown = read_board(assets, picture, background)
        if unknown:
            continue  # not a play screen with its board, or caught while it was being drawn
        codes = list(cells.values())
        pops = codes.count(POP)
        flying = sum(1 for code in codes if is_flying_pin(code))
        if pops + flying == 0:
            continue
        key = (pops + flying, len(codes))
        if best_key is None or key > best_key:
            best, best_key = (shot, pops, flying, len(codes)), key
    if best is None:
        print(f"no burst and no flying pin in {len(shots)} shots")
        return 1
    print("%s %d bursts, %d flying pins, %d pieces" % best)
    return 0


def is_pin(code):
    return -4 <= code <= -1


def strikes(pin, balloon):
    """A resting pin of colour k is -k, the balloon of that colour -(k + 4)."""
    return is_pin(pin) and balloon == pin - 4


def choose_shift(cells, trio, full):
    """(bursts, shift) for dropping the flat trio (codes left to right) onto the board CELLS
    ({(column, row): code}) shifted by SHIFT columns from where it is dealt: while the board holds
    fewer than FULL pieces the fewest bursts, then the most; among equals the lowest landing,
    then the leftmost."""
    tops = {}  # each column's top piece and its row; LAST_ROW + 1 for an empty column
    for column in range(COLUMNS):
        rows = [row for (c, row) in cells if c == column]
        top = min(rows, default=LAST_ROW + 1)
        tops[column] = (cells.get((column, top)), top)
    first = SPAWN_CELLS[0][0]
    best = None
    for shift in range(-first, COLUMNS - 3 - first + 1):
        columns = [first + shift + i for i in range(3)]
        bursts = sum(1 for code, column in zip(trio, columns)
                     if code is not None and strikes(code, tops[column][0]))
        low = sum(tops[column][1] for column in columns)
        key = (bursts, low) if len(cells) >= full else (-bursts, low)
        if best is None or key > best[0]:
            best = (key, bursts, shift)
    return best[1], best[2]


def plan(assets_folder, difficulty, shot_path, full):
    assets = Assets(assets_folder)
    background = assets.background(PLAY_BACKGROUNDS[int(difficulty)])
    shot = load(shot_path)
    cells, _ = read_board(assets, shot, background)
    trio = [identify(assets, shot, background, x, NEXT_Y) for x in NEXT_XS]
    bursts, shift = choose_shift(cells, trio, int(full))
    keys = ["Left"] * -shift if shift < 0 else ["Right"] * shift
    print(bursts, *keys)
    return 0


def small(shot, out):
    picture = Image.open(shot).convert("RGB")
    colours = picture.getcolors(1 << 24)
    count = len(colours)
    if count <= 256:
        # Exact: a palette of every colour the picture has.
        palette = Image.new("P", (1, 1))
        palette.putpalette([channel for _, colour in colours for channel in colour])
        picture = picture.quantize(palette=palette, dither=Image.Dither.NONE)
    else:
        picture = picture.quantize(colors=256, method=Image.Quantize.MEDIANCUT,
                                   dither=Image.Dither.NONE)
    picture.save(out, optimize=True)
    print(f"{out}: {count} colours, {Path(out).stat().st_size // 1024} KiB")
    return 0


def main(argv):
    commands = {"chain": chain, "plan": plan, "small": small}
    if len(argv) < 2 or argv[1] not in commands:
        print(__doc__)
        return 2
    return commands[argv[1]](*argv[2:])


if __name__ == "__main__":
    sys.exit(main(sys.argv))

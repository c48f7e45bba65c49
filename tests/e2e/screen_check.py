#!/usr/bin/python3
"""Checks of the game's screenshots for the end-to-end suites, against the pictures the build
made (Debian's python3 with python3-pil).

The game draws on a 16-bit display: its pictures reach the screen as 5-6-5 colours widened again
by repeating their top bits, so a screenshot must equal the built picture, so converted, wherever
no text box or tile covers it. Texts stand in boxes of their background colour, 8 pixels a byte
wide and 16 high; tiles are 40x40 from the sprite sheet, where black is transparent.

  screen_check.py opening SHOT ASSETS SELECTED
        the opening screen: the background, the five texts, and the label of SELECTED
        (0 hard, 1 normal, 2 easy) red while the other two are black
  screen_check.py play SHOT ASSETS DIFFICULTY paused|running [BOARD_JSON [RELATION...]]
        the play screen of that difficulty: background, texts, the next pieces, and either the key
        help (paused, no board) or a board of known tiles; the pieces seen are written to
        BOARD_JSON, and with a RELATION the board must also stand so to an earlier one:
    spawn BEFORE_JSON
        it shows what BEFORE showed on the board, and a trio in the spawn cells made of the
        pieces BEFORE showed as next
    move BEFORE_JSON MOVE MIN_FALL MAX_FALL
        the trio of BEFORE (the pieces above row 10) moved by MOVE (none, left, right,
        left-wall: left as far as it goes on an empty row, clockwise, counterclockwise, floor:
        down onto the bottom row) and then fell MIN_FALL to MAX_FALL rows; every other piece
        stayed. MAX_FALL "timed" allows as many rows as the difficulty's falls that can come
        between BEFORE's screenshot and this one (their times from the SHOT.ms files of e2e_shot)
  screen_check.py most-falls DIFFICULTY FROM_MS TO_MS [FROM_MS TO_MS...]
        how many rows the trio can fall by itself while the game runs in these spans of time
  screen_check.py balloons SHOT_A SHOT_B
        two opening screenshots differ, and only where the balloons rise
  screen_check.py same-texts SHOT_A SHOT_B SCREEN
        the text boxes of SCREEN (opening or paused) are drawn alike in both screenshots
  screen_check.py changed SHOT_A SHOT_B LEAST
        at least LEAST pixels differ between the two screenshots (a character typed has shown,
        not only a blinking caret)
  screen_check.py grid SHOT ASSETS BACKGROUND X Y TEXT INK PAPER
        TEXT (as the game has it, in code page 932) drawn at (X, Y) over the picture BACKGROUND
        stands on the grid: what it changed on the screen lies within its box, 8 pixels a byte
        wide and 16 high, and reaches every edge of the box where the picture differs from the
        paper there; every character that is not a blank has ink in its own cells. INK and PAPER
        are black, white, red or blue
Exit code 0 when the check holds; 1 with the reasons on standard output when not.
"""

import json
import sys
from pathlib import Path

from PIL import Image, ImageChops

WIDTH, HEIGHT = 640, 480
TILE = 40
# Wine copies 16-bit surfaces to the 24-bit screen exactly; a little room for rounding anyway.
TOLERANCE = 2

BLACK, RED, BLUE, WHITE = (0, 0, 0), (255, 0, 0), (0, 0, 255), (255, 255, 255)

# The opening screen: (x, y, bytes of code page 932 text) of its texts, all on blue.
OPENING_KEY_HELP = (240, 460, 53)
OPENING_CREDIT = (460, 220)
OPENING_LABELS = {2: (200, 280, 34), 1: (200, 320, 26), 0: (200, 360, 18)}  # by difficulty
# The balloons rise in these columns only; everything else of the opening stands still.
BALLOON_XS = (150, 20, 200, 400, 370, 220)
# Columns of the labels that no balloon ever crosses: where their colour is judged.
LABEL_CLEAR_COLUMNS = (260, 370)

# The play screen: texts in black on white.
PLAY_TEXTS = [(370, 20, 4), (370, 100, 4), (370, 200, 8)]  # "next", "得点", "消した数"
NUMBER_RIGHT = 450
NUMBER_YS = (130, 230)  # score, balloons popped
HELP_LINES = [(120, 230 + 20 * i, length) for i, length in enumerate((23, 13, 15, 12, 9))]
NEXT_XS = (370, 410, 450)
NEXT_Y = 40
PLAY_BACKGROUNDS = {0: "bcri.bmp", 1: "bgiya.bmp", 2: "bfune.bmp"}
# The fall interval at the start of a game, in ms.
FALL_INTERVALS = {0: 500, 1: 1000, 2: 2000}
COLUMNS, FIRST_ROW, LAST_ROW = 8, 1, 11
SPAWN_CELLS = [(3, 1), (4, 1), (5, 1)]


def tile_source(code):
    """Top-left corner of a code's tile on the sprite sheet, or None when it has none."""
    if code == 1:
        return (0, 0)
    if code == 2:
        return (40, 0)
    if -4 <= code <= -1:
        return (40 * (-code - 1), 40)
    if -8 <= code <= -5:
        return (40 * (-code - 5), 360)
    direction, colour = code & ~15, code & 15
    if 16 <= direction <= 112 and 1 <= colour <= 4 and code > 0:
        return (40 * (colour - 1), 80 + 40 * (direction // 16 - 1))
    return None


TILE_CODES = [c for c in range(-8, 117) if c != 0 and tile_source(c) is not None]


def widen(bits):
    """Table of one channel through `bits` bits and back, the top bits repeated below."""
    shift = 8 - bits
    return [((v >> shift) << shift) | ((v >> shift) >> (bits - shift)) for v in range(256)]


TABLE_565 = widen(5) + widen(6) + widen(5)


def as_displayed(picture):
    return picture.convert("RGB").point(TABLE_565)


def cell_xy(column, row):
    return 20 + TILE * column, 20 + TILE * (row - 1)


def text_box(x, y, length):
    return (x, y, min(WIDTH, x + 8 * length), min(HEIGHT, y + 16))


def number_box(y, value=0):
    length = len(str(value))
    return text_box(NUMBER_RIGHT - 8 * length, y, length)


class Assets:
    def __init__(self, folder):
        self.folder = Path(folder)
        sheet = as_displayed(Image.open(self.folder / "fhsprite.bmp"))
        self.tiles = {}
        for code in TILE_CODES:
            sx, sy = tile_source(code)
            tile = sheet.crop((sx, sy, sx + TILE, sy + TILE))
            # Transparent where the 16-bit value is 0.
            mask = tile.point(lambda v: 255 if v else 0).convert("L").point(lambda v: 255 if v else 0)
            self.tiles[code] = (tile, mask)

    def background(self, name):
        return as_displayed(Image.open(self.folder / name))


class Check:
    def __init__(self):
        self.problems = []

    def fail(self, text):
        self.problems.append(text)

    def finish(self, passed_text):
        if self.problems:
            for problem in self.problems:
                print(problem)
            return 1
        print(passed_text)
        return 0


def most_falls(spans, interval):
    """The most falls that can come in these spans (from, to) of running time: one at any moment,
    and then one every interval, which the game's timer may end up to a tenth early."""
    return sum(int((end - start + interval / 10) // interval) + 1
               for start, end in spans if end >= start)


def shot_time(shot_path):
    """(start, end) in ms of the screenshot SHOT, from the SHOT.ms file e2e_shot writes beside it;
    None when there is none."""
    times = Path(f"{shot_path}.ms")
    if not times.exists():
        return None
    start, end = (float(v) for v in times.read_text().split())
    return start, end


def load(path):
    shot = Image.open(path).convert("RGB")
    if shot.size != (WIDTH, HEIGHT):
        shot = shot.crop((0, 0, WIDTH, HEIGHT))
    return shot


def alike(a, b, tolerance=TOLERANCE):
    return max(high for _, high in ImageChops.difference(a, b).getextrema()) <= tolerance


def colours(shot, box):
    return {colour: count for count, colour in shot.crop(box).getcolors(WIDTH * HEIGHT)}


def near(colour, wanted):
    return all(abs(a - b) <= TOLERANCE for a, b in zip(colour, wanted))


def check_text(check, shot, box, ink, paper, what, columns=None):
    """Only ink and paper inside the box, and some of each: a text drawn in its box."""
    parts = [box]
    if columns is not None:
        parts = [(max(box[0], columns[0]), box[1], min(box[2], columns[1]), box[3])]
    found = {}
    for part in parts:
        if part[2] <= part[0]:
            continue
        for colour, count in colours(shot, part).items():
            found[colour] = found.get(colour, 0) + count
    inks = sum(count for colour, count in found.items() if near(colour, ink))
    papers = sum(count for colour, count in found.items() if near(colour, paper))
    others = {c: n for c, n in found.items() if not near(c, ink) and not near(c, paper)}
    if others:
        shown = ", ".join(f"{c}x{n}" for c, n in sorted(others.items(), key=lambda i: -i[1])[:4])
        check.fail(f"{what}: colours other than ink {ink} and paper {paper} in {box}: {shown}")
    if inks < 20:
        check.fail(f"{what}: hardly any ink {ink} in {box} ({inks} pixels): no text drawn")
    if papers < 20:
        check.fail(f"{what}: no paper {paper} in {box}: the text box is missing")


def outside_matches(check, shot, expected, covered, what):
    """The screenshot equals the expected picture everywhere outside the covered boxes."""
    mask = Image.new("L", (WIDTH, HEIGHT), 255)
    for box in covered:
        mask.paste(0, box)
    difference = ImageChops.difference(shot, expected).convert("L").point(
        lambda v: 255 if v > TOLERANCE else 0)
    difference = ImageChops.multiply(difference, mask)
    box = difference.getbbox()
    if box is not None:
        count = sum(1 for v in difference.getdata() if v)
        check.fail(f"{what}: {count} pixels differ from the picture, within {box}")


def identify(assets, shot, background, x, y):
    """The code whose tile, drawn over the background at (x, y), gives the screenshot there;
    0 when the background shows unchanged, None when nothing fits."""
    box = (x, y, x + TILE, y + TILE)
    seen = shot.crop(box)
    under = background.crop(box)
    if alike(seen, under):
        return 0
    for code, (tile, mask) in assets.tiles.items():
        drawn = under.copy()
        drawn.paste(tile, (0, 0), mask)
        if alike(seen, drawn):
            return code
    return None


def opening(shot_path, assets_folder, selected):
    check = Check()
    assets = Assets(assets_folder)
    shot = load(shot_path)
    background = assets.background("bopening.bmp")
    credit = text_box(*OPENING_CREDIT, 16)
    boxes = [text_box(*OPENING_KEY_HELP), (credit[0], credit[1], WIDTH, credit[3])]
    boxes += [text_box(*label) for label in OPENING_LABELS.values()]
    columns = [(x, 0, x + TILE, HEIGHT) for x in BALLOON_XS]
    outside_matches(check, shot, background, boxes + columns, "opening background")
    for difficulty, label in OPENING_LABELS.items():
        ink = RED if difficulty == selected else BLACK
        check_text(check, shot, text_box(*label), ink, BLUE, f"label of difficulty {difficulty}",
                   columns=LABEL_CLEAR_COLUMNS)
    check_text(check, shot, text_box(*OPENING_KEY_HELP), BLACK, BLUE, "key help",
               columns=(440, 640))
    check_text(check, shot, (credit[0], credit[1], WIDTH, credit[3]), BLACK, BLUE, "credit line")
    names = {0: "上級", 1: "中級", 2: "初級"}
    return check.finish(f"opening screen, {names[selected]} selected in red")


def read_board(assets, shot, background):
    cells, unknown = {}, []
    for column in range(COLUMNS):
        for row in range(FIRST_ROW, LAST_ROW + 1):
            code = identify(assets, shot, background, *cell_xy(column, row))
            if code is None:
                unknown.append((column, row))
            elif code:
                cells[(column, row)] = code
    return cells, unknown


def play(shot_path, assets_folder, difficulty, state, board_out=None, relation_args=()):
    check = Check()
    assets = Assets(assets_folder)
    shot = load(shot_path)
    background = assets.background(PLAY_BACKGROUNDS[difficulty])
    expected = background.copy()
    covered = [text_box(*text) for text in PLAY_TEXTS] + [number_box(y) for y in NUMBER_YS]
    for box in covered:
        check_text(check, shot, box, BLACK, WHITE, f"text at {box[:2]}")

    next_codes = []
    for x in NEXT_XS:
        code = identify(assets, shot, background, x, NEXT_Y)
        if code is None or not (-8 <= code <= -1 or code == 1):
            check.fail(f"next piece at ({x}, {NEXT_Y}): no piece tile there (found {code})")
        else:
            tile, mask = assets.tiles[code]
            expected.paste(tile, (x, NEXT_Y), mask)
        next_codes.append(code)

    cells = {}
    if state == "paused":
        for x, y, length in HELP_LINES:
            box = text_box(x, y, length)
            check_text(check, shot, box, BLACK, WHITE, f"key help line at y {y}")
            covered.append(box)
    else:
        cells, unknown = read_board(assets, shot, background)
        for column, row in unknown:
            check.fail(f"cell ({column}, {row}): neither background nor any tile")
            covered.append((*cell_xy(column, row), *[v + TILE for v in cell_xy(column, row)]))
        for (column, row), code in cells.items():
            tile, mask = assets.tiles[code]
            expected.paste(tile, cell_xy(column, row), mask)
    outside_matches(check, shot, expected, covered, f"play screen ({state})")
    taken = shot_time(shot_path)
    if board_out:
        Path(board_out).write_text(json.dumps(
            {"next": next_codes, "cells": [[c, r, code] for (c, r), code in sorted(cells.items())],
             "shot_ms": taken}))
    related = relation(check, cells, list(relation_args), FALL_INTERVALS[difficulty], taken)
    return check.finish(f"play screen of difficulty {difficulty}, {state}; next {next_codes}; "
                        f"board {describe(cells)}{related}")


def load_board(path):
    data = json.loads(Path(path).read_text())
    return data["next"], {(c, r): code for c, r, code in data["cells"]}


def timed_falls(before_path, interval, taken):
    """The most falls from the start of BEFORE's screenshot to the end of this one."""
    before = json.loads(Path(before_path).read_text()).get("shot_ms")
    if before is None or taken is None:
        raise ValueError("no screenshot times to measure the falls by")
    return most_falls([(before[0], taken[1])], interval)


def spawn(check, before_path, cells):
    next_codes, resting = load_board(before_path)
    wanted = dict(resting)
    wanted.update({cell: code for cell, code in zip(SPAWN_CELLS, next_codes)})
    if cells != wanted:
        check.fail(f"the board shows {describe(cells)}, wanted the coming pieces {next_codes} in "
                   f"the spawn cells beside what lay there: {describe(wanted)}")
        return ""
    return "; the trio spawned from the pieces shown as next"


def describe(cells):
    return " ".join(f"({c},{r})={code}" for (c, r), code in sorted(cells.items())) or "nothing"


def moved(trio, move):
    """Where the trio's pieces go for a move, by the rules of the keys."""
    if move == "none":
        return dict(trio)
    if move in ("left", "right"):
        step = -1 if move == "left" else 1
        return {(c + step, r): code for (c, r), code in trio.items()}
    if move == "left-wall":
        step = -min(c for c, _ in trio)
        return {(c + step, r): code for (c, r), code in trio.items()}
    if move == "floor":
        drop = LAST_ROW - max(r for _, r in trio)
        return {(c, r + drop): code for (c, r), code in trio.items()}
    # A turn about the middle piece: the one between the other two.
    cs = sorted(c for c, _ in trio)
    rs = sorted(r for _, r in trio)
    mc, mr = cs[1], rs[1]
    result = {}
    for (c, r), code in trio.items():
        dx, dy = c - mc, r - mr
        # Screen rows count downwards: a clockwise quarter turn takes left to above.
        nx, ny = (-dy, dx) if move == "clockwise" else (dy, -dx)
        result[(mc + nx, mr + ny)] = code
    return result


def move(check, before_path, after, move_name, min_fall, max_fall):
    _, before = load_board(before_path)
    trio = {cell: code for cell, code in before.items() if cell[1] <= LAST_ROW - 2}
    resting = {cell: code for cell, code in before.items() if cell not in trio}
    if len(trio) != 3:
        check.fail(f"no falling trio before the move: {describe(before)}")
        return ""
    target = moved(trio, move_name)
    for fall in range(min_fall, max_fall + 1):
        wanted = dict(resting)
        wanted.update({(c, r + fall): code for (c, r), code in target.items() if r + fall >= 1})
        if after == wanted:
            return (f"; {move_name}, then {fall} row(s) of fall ({min_fall} to {max_fall} "
                    f"allowed), from {describe(before)}")
    check.fail(f"{move_name} from {describe(before)} gave {describe(after)}; wanted "
               f"{describe(target)} with {min_fall} to {max_fall} rows of fall, the rest unmoved")
    return ""


def relation(check, cells, args, interval=None, taken=None):
    if not args:
        return ""
    if args[0] == "spawn" and len(args) == 2:
        return spawn(check, args[1], cells)
    if args[0] == "move" and len(args) == 5:
        if args[4] == "timed":
            most = timed_falls(args[1], interval, taken)
        else:
            most = int(args[4])
        return move(check, args[1], cells, args[2], int(args[3]), most)
    check.fail(f"unknown relation {args}")
    return ""


def balloons(path_a, path_b):
    check = Check()
    a, b = load(path_a), load(path_b)
    columns = Image.new("L", (WIDTH, HEIGHT), 0)
    for x in BALLOON_XS:
        columns.paste(255, (x, 0, x + TILE, HEIGHT))
    changed = ImageChops.difference(a, b).convert("L").point(lambda v: 255 if v > TOLERANCE else 0)
    if changed.getbbox() is None:
        check.fail("the two opening screenshots are the same: nothing rises")
    stray = ImageChops.multiply(changed, ImageChops.invert(columns)).getbbox()
    if stray is not None:
        check.fail(f"the screen changed outside the balloons' columns, within {stray}")
    # The green balloon starts in view at x 20, far from the others.
    if changed.crop((20, 0, 60, HEIGHT)).getbbox() is None:
        check.fail("the green balloon at x 20 did not move")
    return check.finish(f"balloons moved, within {changed.getbbox()}")


def same_texts(path_a, path_b, screen):
    check = Check()
    a, b = load(path_a), load(path_b)
    if screen == "opening":
        boxes = [text_box(*OPENING_KEY_HELP)] + [text_box(*label)
                                                 for label in OPENING_LABELS.values()]
        # Balloons may cross the texts: compare the columns they never reach.
        boxes = [(max(x0, 260), y0, min(x1, 370), y1) for x0, y0, x1, y1 in boxes]
    else:
        boxes = [text_box(*line) for line in HELP_LINES] + [text_box(*t) for t in PLAY_TEXTS]
    for box in boxes:
        if not alike(a.crop(box), b.crop(box)):
            check.fail(f"text box {box} differs between {Path(path_a).name} and "
                       f"{Path(path_b).name}")
    return check.finish(f"{len(boxes)} text boxes of the {screen} screen drawn alike")


def changed(path_a, path_b, least):
    check = Check()
    difference = ImageChops.difference(load(path_a), load(path_b)).convert("L").point(
        lambda v: 255 if v > TOLERANCE else 0)
    count = sum(1 for v in difference.getdata() if v)
    if count < least:
        check.fail(f"{count} pixels changed, fewer than {least}")
    return check.finish(f"{count} pixels changed, within {difference.getbbox()}")


COLOUR_NAMES = {"black": BLACK, "white": WHITE, "red": RED, "blue": BLUE}


def grid(shot_path, assets_folder, background_name, x, y, text, ink_name, paper_name):
    check = Check()
    shot = load(shot_path)
    background = Assets(assets_folder).background(background_name)
    ink, paper = COLOUR_NAMES[ink_name], COLOUR_NAMES[paper_name]
    encoded = text.encode("cp932")
    box = text_box(x, y, len(encoded))
    # What the text changed on the screen, looked for a cell's width left and right of its box
    # and 3 pixels above and below (the key help's lines are 4 pixels apart).
    window = (max(0, box[0] - 8), max(0, box[1] - 3), min(WIDTH, box[2] + 8),
              min(HEIGHT, box[3] + 3))
    changed = ImageChops.difference(shot.crop(window), background.crop(window)).convert(
        "L").point(lambda v: 255 if v > TOLERANCE else 0).getbbox()
    if changed is None:
        check.fail(f"nothing drawn around the box {box}")
        return check.finish("")
    drawn = (changed[0] + window[0], changed[1] + window[1], changed[2] + window[0],
             changed[3] + window[1])
    shown = f"x {drawn[0]}..{drawn[2] - 1}, y {drawn[1]}..{drawn[3] - 1}"
    wanted = f"x {box[0]}..{box[2] - 1}, y {box[1]}..{box[3] - 1}"
    if not (box[0] <= drawn[0] and box[1] <= drawn[1] and drawn[2] <= box[2]
            and drawn[3] <= box[3]):
        check.fail(f"{text!r}: drawn over {shown}, beyond its box {wanted}")
    # Each edge of the box must be reached where the picture under that edge is not the paper.
    edges = {"left": ((box[0], box[1], box[0] + 1, box[3]), drawn[0] == box[0]),
             "right": ((box[2] - 1, box[1], box[2], box[3]), drawn[2] == box[2]),
             "top": ((box[0], box[1], box[2], box[1] + 1), drawn[1] == box[1]),
             "bottom": ((box[0], box[3] - 1, box[2], box[3]), drawn[3] == box[3])}
    measured = []
    for name, (edge, reached) in edges.items():
        if all(near(colour, paper) for colour in colours(background, edge)):
            continue  # paper on paper: this edge cannot be seen
        measured.append(name)
        if not reached:
            check.fail(f"{text!r}: drawn over {shown}; its box {wanted} ends short on the {name}")
    column = box[0]
    for character in text:
        width = 8 * len(character.encode("cp932"))
        cell = (column, box[1], column + width, box[3])
        inked = sum(n for colour, n in colours(shot, cell).items() if near(colour, ink))
        if not character.isspace() and inked == 0:
            check.fail(f"{text!r}: no ink in the cell {cell} of {character!r}: off the grid")
        column += width
    edges_seen = ", ".join(measured) or "no edge visible"
    return check.finish(f"{text!r} drawn over {shown} (box {wanted}; {edges_seen} measured)")


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    command, args = argv[1], argv[2:]
    if command == "opening" and len(args) == 3:
        return opening(args[0], args[1], int(args[2]))
    if command == "play" and len(args) >= 4:
        return play(args[0], args[1], int(args[2]), args[3], args[4] if len(args) > 4 else None,
                    args[5:])
    if command == "balloons" and len(args) == 2:
        return balloons(*args)
    if command == "same-texts" and len(args) == 3:
        return same_texts(*args)
    if command == "changed" and len(args) == 3:
        return changed(args[0], args[1], int(args[2]))
    if command == "most-falls" and len(args) >= 3 and len(args) % 2 == 1:
        times = [float(v) for v in args[1:]]
        print(most_falls(list(zip(times[::2], times[1::2])), FALL_INTERVALS[int(args[0])]))
        return 0
    if command == "grid" and len(args) == 8:
        return grid(args[0], args[1], args[2], int(args[3]), int(args[4]), *args[5:])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))

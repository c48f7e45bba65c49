#!/usr/bin/python3
"""Checks of the native program's screenshots and files for tests/sdl/game_e2e.sh (Debian's
python3 with python3-pil). The screens are judged with the Windows tests' own checks
(tests/e2e/screen_check.py); these add what the native program must show beyond them.

  native_check.py same-picture SHOT_NATIVE SHOT_WINDOWS opening|paused
        the two screenshots are identical pixel for pixel outside what moves or is dealt at
        random: the rising balloons' columns on the opening, the next pieces on the paused screen
  native_check.py is-ranking SHOT ASSETS
        the ranking background shows everywhere outside the rows' texts
  native_check.py ranking SHOT ASSETS RANK_FILE RED_ROW
        the rows of the file drawn, row RED_ROW in red and the others in white
  native_check.py craft RANK_FILE ROWS_JSON / decode RANK_FILE
  native_check.py entered BEFORE AFTER NAME
        row 0 of AFTER is a new entry of NAME made now, the rows of BEFORE moved down one, and
        AFTER is exactly the bytes the game's stored form gives for its rows
  native_check.py scaled SHOT_SCALED SHOT_1X FACTOR
        the scaled screenshot is the 640x480 one with every pixel made FACTOR x FACTOR; a larger
        window shows it centred on black
  native_check.py fitted SHOT SHOT_1X
        a window smaller than 640x480 shows all of the picture, scaled down to fit and centred:
        the two agree when both are reduced to blocks of 8 x 8 pixels (a cropped picture does not)
  native_check.py icon XPROP_ICON PNG
        the window's _NET_WM_ICON (xprop's 32c numbers: width, height, ARGB pixels) is the PNG
  native_check.py name-entry SHOT ASSETS none|message [BYTES]
        the name entry: its picture outside the plate and the strip, a white field, the version
        line in white on the strip, and a message in yellow under the buttons or none; with
        BYTES, the name in the field is that many bytes long (8 pixels each)
  native_check.py message-line SHOT LINE
        line LINE (from 1) of the name entry's messages holds text in yellow (50 pixels or more)
Exit code 0 when the check holds; 1 with the reasons on standard output when not.
"""

import json
import re
import sys
import time
from pathlib import Path

# The screen checks shared by both programs; the ranking file's format, the Wine tests'.
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "e2e"))
from screen_check import (  # noqa: E402
    BALLOON_XS, HEIGHT, NEXT_XS, NEXT_Y, RED, TILE, WHITE, WIDTH, Check, Image, ImageChops,
    as_displayed, colours, load, near, outside_matches, text_box)
from ranking_file import ROWS, encode  # noqa: E402
from ranking_file import decode as decode_bytes  # noqa: E402

COLUMNS_X = (64, 198, 480, 577)
BLACK = (0, 0, 0)


def craft(path, rows_json):
    Path(path).write_bytes(encode(json.loads(rows_json)))
    return 0


def moving_parts(screen):
    if screen == "opening":
        return [(x, 0, x + TILE, HEIGHT) for x in BALLOON_XS]
    if screen == "paused":
        return [(x, NEXT_Y, x + TILE, NEXT_Y + TILE) for x in NEXT_XS]
    raise SystemExit(f"unknown screen {screen}")


def same_picture(native_path, windows_path, screen):
    check = Check()
    native, windows = load(native_path), load(windows_path)
    mask = Image.new("L", (WIDTH, HEIGHT), 255)
    for box in moving_parts(screen):
        mask.paste(0, box)
    difference = ImageChops.difference(native, windows).convert("L").point(
        lambda v: 255 if v else 0)
    difference = ImageChops.multiply(difference, mask)
    if difference.getbbox() is not None:
        count = sum(1 for v in difference.getdata() if v)
        check.fail(f"{count} pixels differ from the Windows build's, within {difference.getbbox()}")
    return check.finish(f"identical to the Windows build's {screen} screen outside "
                        f"{len(moving_parts(screen))} moving parts")


def row_boxes():
    return [(60, 90 + 40 * i, 640, 106 + 40 * i) for i in range(ROWS)]


def is_ranking(shot_path, assets):
    check = Check()
    background = as_displayed(Image.open(f"{assets}/brank.bmp"))
    outside_matches(check, load(shot_path), background, row_boxes(), "ranking background")
    return check.finish("the ranking screen shows")


def ranking(shot_path, assets, rank_file, red_row):
    check = Check()
    shot = load(shot_path)
    background = as_displayed(Image.open(f"{assets}/brank.bmp"))
    rows = decode_bytes(Path(rank_file).read_bytes())
    covered = []
    for i, row in enumerate(rows):
        ink = RED if i == int(red_row) else WHITE
        for x, text in zip(COLUMNS_X, row):
            length = len(text.encode("cp932"))
            if not length:
                continue
            box = text_box(x, 90 + 40 * i, length)
            covered.append(box)
            found = colours(shot, box)
            inks = sum(n for c, n in found.items() if near(c, ink))
            others = {c: n for c, n in found.items() if not near(c, ink) and not near(c, BLACK)}
            if others or inks < 6 * (box[2] - box[0]) // 8:
                check.fail(f"row {i} {text!r}: not drawn in {ink} on black ({inks} ink pixels, "
                           f"others {sorted(others.items(), key=lambda e: -e[1])[:3]})")
    outside_matches(check, shot, background, covered, "ranking background")
    return check.finish(f"rows drawn as in the file, row {red_row} red")


def entered(before_path, after_path, name):
    check = Check()
    after_bytes = Path(after_path).read_bytes()
    before, after = decode_bytes(Path(before_path).read_bytes()), decode_bytes(after_bytes)
    new = after[0]
    if new[0] != name:
        check.fail(f"row 0 name {new[0]!r}, wanted {name!r}")
    if not re.fullmatch(r"\w{3} \w{3} \d\d \d\d:\d\d:\d\d \d{4}", new[1]):
        check.fail(f"row 0 date {new[1]!r} is not of the form Www Mmm dd hh:mm:ss yyyy")
    elif abs(time.mktime(time.strptime(new[1], "%a %b %d %H:%M:%S %Y")) - time.time()) > 600:
        check.fail(f"row 0 date {new[1]!r} is not now")
    for what, text in (("score", new[2]), ("count", new[3])):
        if not re.fullmatch(r"0|[1-9][0-9]*", text):
            check.fail(f"row 0 {what} {text!r} is not a decimal number")
    if after[1:] != before[:9]:
        check.fail("the other rows did not move down by one")
    if after_bytes != encode(after):
        check.fail("the file is not byte for byte the stored form of its rows")
    return check.finish(f"row 0 now {new}; the old rows moved down; {len(after_bytes)} bytes in "
                        "the stored form")


def scaled(big_path, small_path, factor):
    check = Check()
    factor = int(factor)
    big = Image.open(big_path).convert("RGB")
    small = load(small_path)
    wanted = small.resize((WIDTH * factor, HEIGHT * factor), Image.NEAREST)
    left, top = (big.width - wanted.width) // 2, (big.height - wanted.height) // 2
    if left < 0 or top < 0:
        check.fail(f"the screenshot is {big.size}, smaller than {wanted.size}")
    else:
        framed = Image.new("RGB", big.size, BLACK)
        framed.paste(wanted, (left, top))
        difference = ImageChops.difference(big, framed).getbbox()
        if difference is not None:
            check.fail(f"differs from the 640x480 picture scaled {factor}x at ({left}, {top}) "
                       f"on black within {difference}")
    return check.finish(f"the 640x480 picture, every pixel {factor}x{factor}, at ({left}, {top})")


def fitted(shot_path, small_path):
    check = Check()
    shot = Image.open(shot_path).convert("RGB")
    small = load(small_path)
    scale = min(shot.width / WIDTH, shot.height / HEIGHT)
    size = (round(WIDTH * scale), round(HEIGHT * scale))
    wanted = Image.new("RGB", shot.size, BLACK)
    wanted.paste(small.resize(size, Image.NEAREST),
                 ((shot.width - size[0]) // 2, (shot.height - size[1]) // 2))
    blocks = (shot.width // 8, shot.height // 8)
    ours = shot.resize(blocks, Image.BOX).getdata()
    theirs = wanted.resize(blocks, Image.BOX).getdata()
    worst = max(abs(a - b) for p, q in zip(ours, theirs) for a, b in zip(p, q))
    if worst > 48:
        check.fail(f"a block of 8 x 8 pixels differs by {worst} levels from the picture "
                   f"scaled to {size} in {shot.size}")
    return check.finish(f"the whole picture at {size} in {shot.size}, blocks within {worst} levels")


def icon(xprop_path, png_path):
    check = Check()
    numbers = [int(n) for n in re.findall(r"\d+", Path(xprop_path).read_text().split("=", 1)[-1])]
    picture = Image.open(png_path).convert("RGBA")
    if numbers[:2] != [picture.width, picture.height]:
        check.fail(f"the icon is {numbers[:2]}, the PNG {picture.size}")
    else:
        pixels = numbers[2:2 + picture.width * picture.height]
        shown = [((v >> 16) & 255, (v >> 8) & 255, v & 255, v >> 24) for v in pixels]
        # Where a pixel is wholly transparent its colour does not matter.
        differ = sum(1 for p, q in zip(shown, picture.getdata())
                     if p[3] != q[3] or (q[3] > 0 and p[:3] != q[:3]))
        if differ or len(pixels) != picture.width * picture.height:
            check.fail(f"{differ} of {len(pixels)} pixels differ from {png_path}")
    return check.finish(f"{picture.width}x{picture.height}, every pixel as in the PNG")


# The name entry (game/sdl/name_entry/logic/name_entry_layout.h): the plate and the strip kerimo2
# draws on, the field, the message lines and the version line.
ENTRY_PLATE = (96, 192, 544, 426)
ENTRY_STRIP = (0, 437, 640, 480)
ENTRY_FIELD_TEXT = (128, 238, 512, 254)
ENTRY_MESSAGES = (120, 336, 536, 400)
ENTRY_VERSION = (16, 452, 288, 468)
LINE_HEIGHT = 16
YELLOW = (255, 255, 0)


def name_entry(shot_path, assets, message, length=""):
    check = Check()
    shot = load(shot_path)
    background = as_displayed(Image.open(f"{assets}/bname.bmp"))
    outside_matches(check, shot, background, [ENTRY_PLATE, ENTRY_STRIP], "name entry picture")
    field = colours(shot, ENTRY_FIELD_TEXT)
    if sum(n for c, n in field.items() if near(c, WHITE)) < 0.5 * sum(field.values()):
        check.fail("no white field where the name goes")
    version = sum(n for c, n in colours(shot, ENTRY_VERSION).items() if near(c, WHITE))
    if version < 200:
        check.fail(f"the version line is not drawn in white ({version} pixels)")
    yellow = sum(n for c, n in colours(shot, ENTRY_MESSAGES).items() if near(c, YELLOW))
    if message == "none" and yellow:
        check.fail(f"a message shows ({yellow} yellow pixels under the buttons)")
    if message == "message" and yellow < 100:
        check.fail(f"no message under the buttons ({yellow} yellow pixels)")
    if length:
        # The name's last ink, or the caret just after it, ends within its last cell.
        left, top, right, bottom = ENTRY_FIELD_TEXT
        inked = [x for x in range(left, right)
                 if any(not near(shot.getpixel((x, y)), WHITE) for y in range(top, bottom))]
        end = left + 8 * int(length)
        if not inked or not end - 8 < max(inked) <= end + 3:
            check.fail(f"the field's text ends at x {max(inked) if inked else None}, wanted "
                       f"{length} bytes, ending by x {end}")
    return check.finish(f"the name entry, {'no message' if message == 'none' else 'a message'}"
                        + (f", {length} bytes in the field" if length else ""))


def message_line(shot_path, line):
    left, top, right, _ = ENTRY_MESSAGES
    top += LINE_HEIGHT * (int(line) - 1)
    shot = load(shot_path)
    yellow = sum(n for c, n in colours(shot, (left, top, right, top + LINE_HEIGHT)).items()
                 if c == YELLOW)
    print(f"{yellow} yellow pixels on line {line} of the messages")
    return 0 if yellow >= 50 else 1


def main(argv):
    command, args = argv[1], argv[2:]
    commands = {"same-picture": same_picture, "is-ranking": is_ranking, "ranking": ranking,
                "craft": craft, "entered": entered, "scaled": scaled, "fitted": fitted,
                "icon": icon, "name-entry": name_entry, "message-line": message_line}
    if command == "decode":
        print(json.dumps(decode_bytes(Path(args[0]).read_bytes()), ensure_ascii=False))
        return 0
    if command not in commands:
        print(__doc__)
        return 2
    return commands[command](*args)


if __name__ == "__main__":
    sys.exit(main(sys.argv))

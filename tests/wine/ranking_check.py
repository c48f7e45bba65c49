#!/usr/bin/python3
"""Checks of the rankings for the Wine tests: the ranking files on disk, the ranking screen in a
screenshot (against the built background "brank.bmp") and the sound Wine played into a WAV file.

  ranking_check.py craft FILE ROWS_JSON|below-any
                                              writes a ranking file of these rows (lists of four
                                              texts; missing rows empty), or of ten rows that
                                              score -1, below any game
  ranking_check.py decode FILE                prints the file's rows as JSON
  ranking_check.py is-ranking SHOT ASSETS     the ranking background shows outside the rows
  ranking_check.py screen SHOT ASSETS ROWS_JSON RED_ROW
                                              the screen shows these rows, row RED_ROW in red
                                              (-1: none) and every other in white
  ranking_check.py name-in-red SHOT NAME      row 0's name box holds NAME's ink in red on black
  ranking_check.py entered BEFORE AFTER NAME  row 0 of AFTER is a new entry of NAME made now; the
                                              rows of BEFORE moved down by one
  ranking_check.py entered-today FILE NAME    row 0 holds NAME and today's date
  ranking_check.py sound WAV silence|sound [REFERENCE_WAV]
                                              nothing above silence was played; or something was,
                                              for at least as long as REFERENCE
Exit code 0 when the check holds; 1 with the reasons on standard output when not.
"""

import json
import re
import sys
import time
import wave
from array import array
from pathlib import Path

# The screen checks and the ranking file both programs share.
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "e2e"))
import ranking_file  # noqa: E402
from screen_check import (  # noqa: E402
    BLACK, RED, WHITE, Check, Image, as_displayed, colours, load, near, outside_matches, text_box)

COLUMNS_X = (64, 198, 480, 577)  # name, date, score, popped
DATE_FORMAT = "%a %b %d %H:%M:%S %Y"


def row_y(row):
    return 90 + 40 * row


def row_boxes():
    return [(60, row_y(i), 640, row_y(i) + 16) for i in range(ranking_file.ROWS)]


def background(assets):
    return as_displayed(Image.open(f"{assets}/brank.bmp"))


def is_ranking(shot_path, assets):
    """The ranking background shows everywhere outside the rows' texts."""
    check = Check()
    outside_matches(check, load(shot_path), background(assets), row_boxes(), "ranking background")
    return check.finish("the ranking screen shows")


def drawn_text(check, shot, box, ink, what):
    """Only ink and black in the text's box, and ink enough for its characters (a short text
    such as "-1" has few ink pixels)."""
    found = colours(shot, box)
    inks = sum(n for c, n in found.items() if near(c, ink))
    papers = sum(n for c, n in found.items() if near(c, BLACK))
    others = {c: n for c, n in found.items() if not near(c, ink) and not near(c, BLACK)}
    if others:
        check.fail(f"{what}: colours other than ink {ink} and black in {box}: "
                   f"{sorted(others.items(), key=lambda i: -i[1])[:4]}")
    if inks < 6 * (box[2] - box[0]) // 8:
        check.fail(f"{what}: hardly any ink {ink} in {box} ({inks} pixels)")
    if papers < 20:
        check.fail(f"{what}: no black box in {box}")
    return inks


def screen(shot_path, assets, rows, red_row):
    """The ranking screen shows these rows, row RED_ROW in red and every other in white; an
    empty text leaves the background as it is."""
    check = Check()
    shot = load(shot_path)
    covered = []
    for i, row in enumerate(rows):
        ink = RED if i == red_row else WHITE
        for x, text in zip(COLUMNS_X, row):
            length = len(text.encode("cp932"))
            if length:
                box = text_box(x, row_y(i), length)
                covered.append(box)
                drawn_text(check, shot, box, ink, f"row {i} text {text!r}")
    outside_matches(check, shot, background(assets), covered, "ranking background")
    colour = "none" if red_row < 0 else f"row {red_row} red"
    return check.finish(f"{sum(1 for r in rows if any(r))} rows drawn as in the file ({colour})")


def name_in_red(shot_path, name):
    """Row 0's name box holds red ink on black and nothing else."""
    check = Check()
    box = text_box(COLUMNS_X[0], row_y(0), len(name.encode("cp932")))
    reds = drawn_text(check, load(shot_path), box, RED, f"row 0 name {name!r}")
    return check.finish(f"{name!r} in red in row 0 ({reds} red pixels)")


def entered(before_path, after_path, name, now=None):
    """Row 0 of AFTER is a new entry of NAME made now; the rows of BEFORE moved down by one."""
    check = Check()
    now = time.time() if now is None else now
    before, after = ranking_file.read(before_path), ranking_file.read(after_path)
    new = after[0]
    if new[0] != name:
        check.fail(f"row 0 name {new[0]!r}, wanted {name!r}")
    if not re.fullmatch(r"(Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct"
                        r"|Nov|Dec) \d\d \d\d:\d\d:\d\d \d{4}", new[1]):
        check.fail(f"row 0 date {new[1]!r} is not of the form Www Mmm dd hh:mm:ss yyyy")
    else:
        stamp = time.mktime(time.strptime(new[1], DATE_FORMAT))
        if abs(stamp - now) > 600:
            check.fail(f"row 0 date {new[1]!r} is not now ({time.asctime(time.localtime(now))})")
    for what, text in (("score", new[2]), ("count", new[3])):
        if not re.fullmatch(r"0|[1-9][0-9]*", text):
            check.fail(f"row 0 {what} text {text!r} is not a decimal number")
    if after[1:] != before[:9]:
        check.fail(f"the other rows did not move down by one: {after[1:]} after {before[:9]}")
    with open(after_path, "rb") as file:
        if len(file.read()) != ranking_file.SIZE:
            check.fail(f"the file is not {ranking_file.SIZE} bytes long")
    return check.finish(f"row 0 now {new}; the old rows moved down")


def entered_today(path, name, today=None):
    """Row 0 holds NAME and a date of today (year, month, day as time.localtime gives them)."""
    check = Check()
    today = time.localtime()[:3] if today is None else today
    row = ranking_file.read(path)[0]
    if row[0] != name:
        check.fail(f"row 0 name {row[0]!r}, wanted {name!r}")
    try:
        day = time.strptime(row[1], DATE_FORMAT)
        if (day.tm_year, day.tm_mon, day.tm_mday) != tuple(today):
            check.fail(f"row 0 date {row[1]!r} is not today ({today})")
    except ValueError:
        check.fail(f"row 0 date {row[1]!r} is not of the form Www Mmm dd hh:mm:ss yyyy")
    return check.finish(f"row 0: {row}")


def sound(path, wanted, reference=None):
    """WANTED 'sound': the WAV file holds samples above silence, and lasts at least as long as
    the REFERENCE sound; 'silence': nothing above silence was played, or nothing at all."""
    try:
        with wave.open(path) as w:
            frames = w.readframes(w.getnframes())
            width, seconds = w.getsampwidth(), w.getnframes() / w.getframerate()
    except (OSError, EOFError, wave.Error) as error:
        print(f"no sound output at all ({error})")
        return 0 if wanted == "silence" else 1
    if width == 2:
        loud = sum(1 for s in array("h", frames[: len(frames) // 2 * 2]) if abs(s) > 64)
    else:
        loud = sum(1 for b in frames if abs(b - 128) > 1)
    said = f"{loud} samples above silence in {seconds:.2f} s of sound output"
    if wanted == "silence":
        print(said)
        return 0 if loud == 0 else 1
    if reference is not None:
        with wave.open(reference) as w:
            least = w.getnframes() / w.getframerate()
        said += f" (the clap lasts {least:.2f} s)"
        if seconds < 0.9 * least:
            loud = 0
    print(said)
    return 0 if loud > 0 else 1


def main(argv):
    command, args = (argv[1], argv[2:]) if len(argv) > 1 else ("", [])
    if command == "craft" and len(args) == 2:
        rows = ranking_file.BELOW_ANY if args[1] == "below-any" else json.loads(args[1])
        ranking_file.write(args[0], rows)
        return 0
    if command == "decode" and len(args) == 1:
        print(json.dumps(ranking_file.read(args[0]), ensure_ascii=False))
        return 0
    if command == "is-ranking" and len(args) == 2:
        return is_ranking(*args)
    if command == "screen" and len(args) == 4:
        return screen(args[0], args[1], json.loads(args[2]), int(args[3]))
    if command == "name-in-red" and len(args) == 2:
        return name_in_red(*args)
    if command == "entered" and len(args) == 3:
        return entered(*args)
    if command == "entered-today" and len(args) == 2:
        return entered_today(*args)
    if command == "sound" and len(args) in (2, 3):
        return sound(*args)
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))

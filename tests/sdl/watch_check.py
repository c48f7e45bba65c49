#!/usr/bin/python3
"""Checks of the screenshots of tests/sdl/watch_e2e.sh: a replay watched and the opening's demo
(Debian's python3 with python3-pil; the play screen's geometry from tests/e2e/screen_check.py).

  watch_check.py record FOLDER WINDOW STOP
        grabs the window (its id, at 640x480) as fast as it goes until the file STOP exists,
        keeping each picture that differs from the one before, with how many grabs saw it, as
        FOLDER/NNNNN-COUNT.png: what the window showed, frame by frame
  watch_check.py last-board FOLDER OUT
        of the recorded frames, the last one of the play screen before the first one of the
        ranking, seen by two grabs at least (so never a frame caught half drawn), saved as OUT
  watch_check.py same-board SHOT_A SHOT_B
        the board area of the two screenshots is the same pixel for pixel
  watch_check.py mark SHOT
        the mark over the play screen stands in its box: red ink on white paper
  watch_check.py no-mark SHOT
        no red ink in the mark's box
Exit code 0 when the check holds; 1 with the reasons on standard output when not.
"""

import subprocess
import sys
import time
from pathlib import Path

from PIL import ImageGrab

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "e2e"))
from screen_check import (  # noqa: E402
    PLAY_TEXTS, RED, WHITE, WIDTH, ImageChops, load, near, text_box)

BOARD = (20, 20, 340, 460)  # the board's eight columns and eleven rows
MARK = text_box(370, 300, 24)  # the mark's text, in the game's 8 x 16 cells


def window_box(window):
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True,
                          check=True).stdout
    values = {}
    for line in info.splitlines():
        name, _, value = line.strip().partition(":")
        values[name] = value.strip()
    x = int(values["Absolute upper-left X"])
    y = int(values["Absolute upper-left Y"])
    return (x, y, x + 640, y + 480)


def record(folder, window, stop):
    Path(folder).mkdir(parents=True, exist_ok=True)
    box = window_box(window)
    frames, previous, last, count = [], None, None, 0
    while not Path(stop).exists():
        picture = ImageGrab.grab(bbox=box, xdisplay=None)
        data = picture.tobytes()
        if data == last:
            count += 1
            continue
        if last is not None:
            frames.append((previous, count))
        previous, last, count = picture, data, 1
        time.sleep(0.005)
    if last is not None:
        frames.append((previous, count))
    for index, (picture, seen) in enumerate(frames):
        picture.save(Path(folder) / f"{index:05d}-{seen}.png")
    print(f"{len(frames)} frames")
    return 0


def is_play(shot):
    """The play screen's 'next' label in black on white (the ranking has none there)."""
    box = text_box(*PLAY_TEXTS[0])
    found = {colour for _, colour in shot.crop(box).getcolors(WIDTH * 16)}
    return any(near(c, WHITE) for c in found) and any(near(c, (0, 0, 0)) for c in found)


def last_board(folder, out):
    frames = sorted(Path(folder).glob("*.png"))
    chosen = None
    for path in frames:
        shot = load(path)
        if not is_play(shot):
            if chosen is not None:
                break
            continue
        if int(path.stem.split("-")[1]) >= 2:
            chosen = path
    if chosen is None:
        print(f"no steady play frame among {len(frames)}")
        return 1
    load(chosen).save(out)
    print(f"the game's last board: {chosen.name}")
    return 0


def same_board(path_a, path_b):
    a, b = load(path_a).crop(BOARD), load(path_b).crop(BOARD)
    difference = ImageChops.difference(a, b).getbbox()
    if difference is not None:
        print(f"the boards differ within {difference} of the board area")
        return 1
    print("the board areas are the same pixel for pixel")
    return 0


def mark(path, wanted):
    found = {colour: n for n, colour in load(path).crop(MARK).getcolors(WIDTH * 16)}
    red = sum(n for colour, n in found.items() if near(colour, RED))
    white = sum(n for colour, n in found.items() if near(colour, WHITE))
    if wanted and (red < 20 or white < 20):
        print(f"no mark: {red} red and {white} white pixels in {MARK}")
        return 1
    if not wanted and red > 0:
        print(f"a mark: {red} red pixels in {MARK}")
        return 1
    print(f"{red} red and {white} white pixels in the mark's box")
    return 0


def main(argv):
    command, args = (argv[1], argv[2:]) if len(argv) > 1 else ("", [])
    if command == "record" and len(args) == 3:
        return record(*args)
    if command == "last-board" and len(args) == 2:
        return last_board(*args)
    if command == "same-board" and len(args) == 2:
        return same_board(*args)
    if command == "mark" and len(args) == 1:
        return mark(args[0], True)
    if command == "no-mark" and len(args) == 1:
        return mark(args[0], False)
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))

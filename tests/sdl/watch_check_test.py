"""Tests of the screenshot checks of watching a replay and of the demo, on pictures drawn here: play
frames (the 'next' label black on white) and ranking frames, boards and the mark's box."""

import contextlib
import io
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

from PIL import Image, ImageDraw

sys.path.insert(0, str(Path(__file__).resolve().parent))
import watch_check as wc  # noqa: E402
from screen_check import PLAY_TEXTS, RED, WHITE, text_box  # noqa: E402


def picture(play=True, board_dot=None, mark=None):
    """A 640x480 frame: the play screen's label when play, a dot on the board, a mark's colours."""
    shot = Image.new("RGB", (640, 480), (0, 0, 60))
    draw = ImageDraw.Draw(shot)
    if play:
        box = text_box(*PLAY_TEXTS[0])
        draw.rectangle((box[0], box[1], box[2] - 1, box[3] - 1), fill=WHITE)
        draw.rectangle((box[0] + 2, box[1] + 4, box[0] + 8, box[1] + 10), fill=(0, 0, 0))
    if board_dot is not None:
        draw.point(board_dot, fill=(250, 250, 0))
    if mark is not None:
        x0, y0, x1, y1 = wc.MARK
        draw.rectangle((x0, y0, x1 - 1, y1 - 1), fill=WHITE if "white" in mark else (0, 0, 60))
        if "red" in mark:
            draw.rectangle((x0 + 4, y0 + 4, x0 + 40, y0 + 12), fill=RED)
    return shot


class WatchCheckTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.folder)

    def save(self, shot, name):
        path = self.folder / name
        shot.save(path)
        return path

    def quietly(self, function, *args):
        with contextlib.redirect_stdout(io.StringIO()):
            return function(*args)

    def test_last_board_is_the_last_steady_play_frame_before_the_ranking(self):
        frames = self.folder / "frames"
        frames.mkdir()
        # (name, play screen, board dot): the steady frame 00002 is the last board; 00003 was
        # seen once (perhaps half drawn); the ranking follows, then play again (a later game).
        for name, play, dot in [("00000-5", True, (30, 30)), ("00001-1", True, (40, 40)),
                                ("00002-3", True, (50, 50)), ("00003-1", True, (60, 60)),
                                ("00004-9", False, None), ("00005-4", True, (70, 70))]:
            picture(play, dot).save(frames / f"{name}.png")
        out = self.folder / "last.png"
        self.assertEqual(self.quietly(wc.last_board, frames, out), 0)
        self.assertEqual(Image.open(out).convert("RGB").getpixel((50, 50)), (250, 250, 0))
        empty = self.folder / "none"
        empty.mkdir()
        picture(False).save(empty / "00000-3.png")
        self.assertEqual(self.quietly(wc.last_board, empty, out), 1)

    def test_same_board_looks_only_at_the_board_area(self):
        a = self.save(picture(board_dot=(100, 100)), "a.png")
        cases = [("the same", picture(board_dot=(100, 100)), 0),
                 ("a cell changed", picture(board_dot=(101, 100)), 1),
                 ("the score panel changed", picture(board_dot=(100, 100), mark="red white"), 0)]
        for what, other, code in cases:
            with self.subTest(what):
                b = self.save(other, "b.png")
                self.assertEqual(self.quietly(wc.same_board, a, b), code)

    def test_the_mark_is_red_ink_on_white_paper(self):
        cases = [("red on white", "red white", 0, 1), ("no mark", None, 1, 0),
                 ("white only", "white", 1, 0), ("red without paper", "red", 1, 1)]
        for what, mark, marked, unmarked in cases:
            with self.subTest(what):
                shot = self.save(picture(mark=mark), "m.png")
                self.assertEqual(self.quietly(wc.mark, shot, True), marked)
                self.assertEqual(self.quietly(wc.mark, shot, False), unmarked)


if __name__ == "__main__":
    unittest.main()

"""Tests of the README pictures' choices: where the picture script drops a trio, and that a
picture of few colours is kept exactly."""

import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import docs_pictures as dp  # noqa: E402
from PIL import Image  # noqa: E402

RED_PIN, GREEN_PIN, BLUE_PIN, PURPLE_PIN = -1, -2, -3, -4
RED_BALLOON, GREEN_BALLOON, BLUE_BALLOON, PURPLE_BALLOON = -5, -6, -7, -8


class ChooseShiftTest(unittest.TestCase):
    def test_bursts_are_sought_once_the_board_is_full_enough(self):
        cases = [  # (name, board, trio, full, (bursts, shift))
            ("a red pin over the red balloon in column 1",
             {(1, 11): RED_BALLOON}, [RED_PIN, GREEN_BALLOON, BLUE_PIN], 0, (1, -2)),
            ("the middle piece finds its balloon too",
             {(6, 11): BLUE_BALLOON}, [GREEN_BALLOON, BLUE_PIN, RED_BALLOON], 0, (1, 2)),
            ("two strikes beat one",
             {(0, 11): RED_BALLOON, (5, 11): RED_BALLOON, (7, 11): PURPLE_BALLOON},
             [RED_PIN, GREEN_BALLOON, PURPLE_PIN], 0, (2, 2)),
            ("another colour strikes nothing: the lowest landing, leftmost",
             {(1, 11): BLUE_BALLOON}, [RED_PIN, RED_PIN, RED_PIN], 0, (0, -1)),
            ("a balloon falls on a pin without a burst",
             {(0, 11): RED_PIN}, [RED_BALLOON, GREEN_PIN, BLUE_PIN], 0, (0, -2)),
            ("only the top of a column counts",
             {(1, 11): RED_BALLOON, (1, 10): GREEN_PIN}, [RED_PIN, GREEN_PIN, BLUE_PIN], 0,
             (0, -1)),
            ("while the board fills, a strike is avoided",
             {(1, 11): RED_BALLOON}, [RED_PIN, GREEN_BALLOON, BLUE_PIN], 99, (0, -1)),
            ("while the board fills, the lowest landing",
             {(c, 11): GREEN_PIN for c in range(6)}, [BLUE_PIN, RED_PIN, BLUE_PIN], 99, (0, 2)),
        ]
        for name, board, trio, full, wanted in cases:
            with self.subTest(name):
                self.assertEqual(dp.choose_shift(board, trio, full), wanted)


class SmallTest(unittest.TestCase):
    def test_few_colours_are_kept_exactly_and_many_fit_a_palette(self):
        with tempfile.TemporaryDirectory() as folder:
            for count in (3, 256, 300):
                with self.subTest(colours=count):
                    def colour(i):
                        return (i % 256, (i * 7) % 256, 255 - i % 256)

                    # Squares of COUNT colours on the first of them.
                    picture = Image.new("RGB", (640, 480), colour(0))
                    for i in range(count):
                        picture.paste(colour(i), ((i % 32) * 20, (i // 32) * 16,
                                                  (i % 32) * 20 + 20, (i // 32) * 16 + 16))
                    shot, out = Path(folder) / "shot.png", Path(folder) / "out.png"
                    picture.save(shot)
                    dp.small(shot, out)
                    kept = Image.open(out)
                    self.assertEqual(kept.mode, "P")
                    if count <= 256:
                        self.assertEqual(list(kept.convert("RGB").getdata()),
                                         list(picture.getdata()))
                    else:
                        self.assertLessEqual(len(kept.convert("RGB").getcolors(1 << 24)), 256)


if __name__ == "__main__":
    unittest.main()

"""Tests of the screenshot checks' rules that need no screenshot: where the keys take a trio, how
many rows it may fall in a time, and how a move is judged against an earlier board."""

import io
import json
import tempfile
import unittest
from contextlib import redirect_stdout
from pathlib import Path

import screen_check as sc


class Recorder(sc.Check):
    def finish(self, passed_text):
        return not self.problems


def board_file(folder, cells, shot_ms=None):
    path = Path(folder) / f"board{len(list(Path(folder).iterdir()))}.json"
    path.write_text(json.dumps({"next": [1, 1, 1], "shot_ms": shot_ms,
                                "cells": [[c, r, code] for (c, r), code in cells.items()]}))
    return str(path)


# A trio lying flat in row 2, columns 3 to 5, and one piece resting on the floor.
TRIO = {(3, 2): -1, (4, 2): -2, (5, 2): -3}
RESTING = {(0, 11): -4}


class MovedTest(unittest.TestCase):
    def test_each_key_takes_the_trio_where_the_rules_say(self):
        cases = [
            ("none", TRIO),
            ("left", {(2, 2): -1, (3, 2): -2, (4, 2): -3}),
            ("right", {(4, 2): -1, (5, 2): -2, (6, 2): -3}),
            ("left-wall", {(0, 2): -1, (1, 2): -2, (2, 2): -3}),
            ("floor", {(3, 11): -1, (4, 11): -2, (5, 11): -3}),
            # About the middle piece: clockwise takes the left one above it.
            ("clockwise", {(4, 1): -1, (4, 2): -2, (4, 3): -3}),
            ("counterclockwise", {(4, 3): -1, (4, 2): -2, (4, 1): -3}),
        ]
        for move, wanted in cases:
            with self.subTest(move=move):
                self.assertEqual(sc.moved(TRIO, move), wanted)


class MostFallsTest(unittest.TestCase):
    def test_falls_by_the_time_that_passed(self):
        cases = [  # (spans, interval, most falls)
            ([(0, 400)], 2000, 1),  # a key and a quick screenshot: one fall may come between
            ([(0, 1700)], 2000, 1),
            ([(0, 1850)], 2000, 2),  # the timer may end a tenth early
            ([(0, 4500)], 2000, 3),  # a loaded machine took 4.5 s between the screenshots
            ([(0, 400)], 500, 1),
            ([(0, 1000)], 500, 3),
            ([(0, 400), (8400, 8800)], 2000, 2),  # before and after the game stood still
            ([(100, 0)], 2000, 0),
        ]
        for spans, interval, wanted in cases:
            with self.subTest(spans=spans, interval=interval):
                self.assertEqual(sc.most_falls(spans, interval), wanted)


class MoveRelationTest(unittest.TestCase):
    def judge(self, after, move, least, most, before_ms=(0, 50), taken=(400, 450)):
        with tempfile.TemporaryDirectory() as folder:
            before = board_file(folder, {**TRIO, **RESTING}, list(before_ms))
            check = Recorder()
            sc.relation(check, after, ["move", before, move, str(least), str(most)], 2000, taken)
            return not check.problems

    def test_a_right_move_with_no_fall_or_one_row_holds(self):
        right = {(4, 2): -1, (5, 2): -2, (6, 2): -3}
        self.assertTrue(self.judge({**right, **RESTING}, "right", 0, 1))
        fallen = {(c, r + 1): code for (c, r), code in right.items()}
        self.assertTrue(self.judge({**fallen, **RESTING}, "right", 0, 1))

    def test_a_wrong_move_fails_even_with_time_for_falls(self):
        left = {(2, 2): -1, (3, 2): -2, (4, 2): -3}
        self.assertFalse(self.judge({**left, **RESTING}, "right", 0, "timed", taken=(6000, 6050)))
        self.assertFalse(self.judge({**TRIO, **RESTING}, "right", 0, "timed"))

    def test_timed_allows_the_falls_of_the_time_between_the_screenshots(self):
        right = {(4, 2): -1, (5, 2): -2, (6, 2): -3}
        two_rows = {(c, r + 2): code for (c, r), code in right.items()}
        # 0.45 s between the screenshots: one fall at most, two rows is a fault.
        self.assertFalse(self.judge({**two_rows, **RESTING}, "right", 0, "timed"))
        # 2.5 s on a loaded machine: two falls may have come.
        self.assertTrue(self.judge({**two_rows, **RESTING}, "right", 0, "timed",
                                   taken=(2500, 2550)))

    def test_a_resting_piece_that_moved_fails(self):
        moved_rest = {(1, 11): -4}
        self.assertFalse(self.judge({**TRIO, **moved_rest}, "none", 0, 1))


class ChangedTest(unittest.TestCase):
    def test_a_caret_is_not_a_character(self):
        with tempfile.TemporaryDirectory() as folder:
            paths = [str(Path(folder) / f"{name}.png") for name in ("empty", "caret", "glyph")]
            empty = sc.Image.new("RGB", (sc.WIDTH, sc.HEIGHT), sc.WHITE)
            empty.save(paths[0])
            caret = empty.copy()
            caret.paste(sc.BLACK, (100, 100, 101, 113))
            caret.save(paths[1])
            glyph = empty.copy()
            glyph.paste(sc.BLACK, (100, 100, 110, 104))
            glyph.paste(sc.BLACK, (104, 100, 106, 113))
            glyph.save(paths[2])
            with redirect_stdout(io.StringIO()):
                self.assertEqual(sc.changed(paths[0], paths[1], 30), 1)
                self.assertEqual(sc.changed(paths[0], paths[2], 30), 0)
                self.assertEqual(sc.changed(paths[0], paths[0], 1), 1)


if __name__ == "__main__":
    unittest.main()

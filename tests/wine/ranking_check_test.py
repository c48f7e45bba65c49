"""Tests of the ranking file reader and writer and of the ranking file and sound checks."""

import io
import tempfile
import time
import unittest
import wave
from array import array
from contextlib import redirect_stdout
from pathlib import Path

import ranking_check
import ranking_file

FULL_ROWS = [["ABCDEFGHIJKLMNOP", "Mon Jan 05 07:08:09 2026", "123456789", "12345"],
             ["ケリモⅡ", "Tue Feb 10 10:00:00 2026", "4200", "77"],
             ["", "Wed Mar 11 11:11:11 2026", "0", "0"],
             ["Minus", "Thu Apr 02 02:02:02 2026", "-5", "1"]]


def quietly(function, *args):
    with redirect_stdout(io.StringIO()):
        return function(*args)


class RankingFileTest(unittest.TestCase):
    def test_stored_form(self):
        data = ranking_file.encode([["A", "", "", ""]])
        self.assertEqual(len(data), 590)
        # "A" (0x41) shifted down by 0x80, then the name's zero padding shifted as well.
        self.assertEqual(data[0], 0xC1)
        self.assertEqual(data[1:16], bytes([0x80] * 15))
        # The second row's name follows the first one's 16 bytes; every field is stored apart.
        self.assertEqual(data[16], 0x80)
        self.assertEqual(data[160], 0x80)  # the first date, empty

    def test_rows_come_back_as_written(self):
        data = ranking_file.encode(FULL_ROWS)
        rows = ranking_file.decode(data)
        self.assertEqual(rows[:4], FULL_ROWS)
        self.assertEqual(rows[4:], [["", "", "", ""]] * 6)

    def test_a_text_is_cut_to_its_width(self):
        rows = ranking_file.decode(ranking_file.encode([["N" * 20, "", "1234567890", ""]]))
        self.assertEqual(rows[0], ["N" * 16, "", "123456789", ""])

    def test_below_any_scores_minus_one_in_every_row(self):
        rows = ranking_file.decode(ranking_file.encode(ranking_file.BELOW_ANY))
        self.assertEqual({tuple(row) for row in rows}, {("", "", "-1", "")})


class EnteredTest(unittest.TestCase):
    def files(self, before_rows, after_rows):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        before, after = Path(folder.name) / "before.pod", Path(folder.name) / "after.pod"
        ranking_file.write(before, before_rows)
        ranking_file.write(after, after_rows)
        return str(before), str(after)

    def test_a_new_row_zero_with_the_old_rows_moved_down(self):
        now = time.time()
        stamp = time.strftime(ranking_check.DATE_FORMAT, time.localtime(now))
        new = ["Tester", stamp, "120", "4"]
        before, after = self.files(FULL_ROWS, [new] + FULL_ROWS)
        self.assertEqual(quietly(ranking_check.entered, before, after, "Tester", now), 0)
        self.assertEqual(quietly(ranking_check.entered_today, after, "Tester",
                                 time.localtime(now)[:3]), 0)

    def test_faults_of_the_entry(self):
        now = time.time()
        stamp = time.strftime(ranking_check.DATE_FORMAT, time.localtime(now))
        old = time.strftime(ranking_check.DATE_FORMAT, time.localtime(now - 3 * 86400))
        cases = [
            ("another name", [["Other", stamp, "120", "4"]] + FULL_ROWS),
            ("an old date", [["Tester", old, "120", "4"]] + FULL_ROWS),
            ("a score that is no number", [["Tester", stamp, "1x", "4"]] + FULL_ROWS),
            ("the old rows not moved", [["Tester", stamp, "120", "4"]] + FULL_ROWS[1:]),
        ]
        for fault, after_rows in cases:
            with self.subTest(fault=fault):
                before, after = self.files(FULL_ROWS, after_rows)
                self.assertEqual(quietly(ranking_check.entered, before, after, "Tester", now), 1)
        before, after = self.files(FULL_ROWS, cases[1][1])
        self.assertEqual(quietly(ranking_check.entered_today, after, "Tester",
                                 time.localtime(now)[:3]), 1)


class SoundTest(unittest.TestCase):
    def wav(self, samples, rate=22050):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        path = str(Path(folder.name) / f"{len(samples)}.wav")
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(rate)
            w.writeframes(array("h", samples).tobytes())
        return path

    def test_silence_and_sound(self):
        silent, loud = self.wav([0, 10, -10] * 1000), self.wav([0, 3000, -3000] * 1000)
        clap = self.wav([0, 3000] * 800)
        short = self.wav([3000] * 100)
        cases = [(silent, "silence", None, 0), (loud, "silence", None, 1),
                 (silent, "sound", None, 1), (loud, "sound", clap, 0), (short, "sound", clap, 1),
                 ("no such file.wav", "silence", None, 0), ("no such file.wav", "sound", None, 1)]
        for path, wanted, reference, status in cases:
            with self.subTest(path=Path(path).name, wanted=wanted, reference=reference):
                self.assertEqual(quietly(ranking_check.sound, path, wanted, reference), status)


if __name__ == "__main__":
    unittest.main()

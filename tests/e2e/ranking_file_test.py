"""Tests of the reader and writer of the game's ranking files, on bytes spelt out by hand."""

import contextlib
import io
import shutil
import tempfile
import unittest
from pathlib import Path

import ranking_file as rf


def stored(text):
    """TEXT's code page 932 bytes shifted down by 0x80, as the game stores them."""
    return bytes((b - 0x80) % 256 for b in text.encode("cp932"))


class RankingFileTest(unittest.TestCase):
    def test_fields_are_stored_column_by_column_in_their_widths(self):
        data = rf.encode([("太郎", "Thu Dec 17 01:02:03 2026", "1200", "34")])
        self.assertEqual(len(data), 590)
        cases = [  # (name, offset, bytes wanted there)
            ("row 0's name, padded with shifted zeros", 0, stored("太郎") + b"\x80" * 12),
            ("row 1's name is empty", 16, b"\x80" * 16),
            ("row 0's date after the ten names", 160, stored("Thu Dec 17 01:02:03 2026")),
            ("row 0's score after the ten dates", 160 + 290, stored("1200") + b"\x80" * 5),
            ("row 0's count after the ten scores", 450 + 90, stored("34") + b"\x80" * 3),
        ]
        for name, at, wanted in cases:
            with self.subTest(name):
                self.assertEqual(data[at:at + len(wanted)], wanted)

    def test_decode_reads_each_text_to_its_first_zero_and_cuts_long_names(self):
        rows = [("ケリモ", "a date", "7", "1"), ("", "", "-1", "")]
        self.assertEqual(rf.decode(rf.encode(rows))[:3],
                         [list(rows[0]), list(rows[1]), ["", "", "", ""]])
        long_name = rf.encode([("x" * 20, "", "", "")])
        self.assertEqual((len(long_name), rf.decode(long_name)[0][0]), (590, "x" * 16))

    def test_row_tells_the_first_row_of_a_name(self):
        folder = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, folder)
        rf.write(folder / "syo.pod", [("a", "", "9", ""), ("b", "", "8", ""), ("b", "", "7", "")])
        cases = [("a", 0, "0\n"), ("b", 0, "1\n"), ("c", 1, "")]  # (name, exit code, output)
        for name, code, out in cases:
            with self.subTest(name):
                with contextlib.redirect_stdout(io.StringIO()) as printed, \
                        contextlib.redirect_stderr(io.StringIO()):
                    got = rf.main(["ranking_file.py", "row", str(folder / "syo.pod"), name])
                self.assertEqual((got, printed.getvalue()), (code, out))

    def test_score_tells_a_rows_score_text(self):
        folder = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, folder)
        rf.write(folder / "tyuu.pod", [("a", "", "9", "1"), ("b", "", "-1", "2")])
        cases = [("0", 0, "9\n"), ("1", 0, "-1\n"), ("2", 0, "\n"), ("10", 2, None)]
        for row, code, out in cases:
            with self.subTest(row):
                with contextlib.redirect_stdout(io.StringIO()) as printed:
                    got = rf.main(["ranking_file.py", "score", str(folder / "tyuu.pod"), row])
                self.assertEqual(got, code)
                if out is not None:
                    self.assertEqual(printed.getvalue(), out)


if __name__ == "__main__":
    unittest.main()

"""Tests of the checks of kerimo2's data folder files: krm.ini's name and fresh ranking files."""

import contextlib
import io
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import data_folder_check as dc  # noqa: E402


class DataFolderTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.folder)

    def run_check(self, *args):
        with contextlib.redirect_stdout(io.StringIO()) as out:
            code = dc.main(["data_folder_check.py", *args])
        return code, out.getvalue()

    def test_krm_ini_holds_the_name_in_code_page_932_in_17_bytes(self):
        cases = [  # (name, the file's bytes, the name asked for, exit code)
            ("a plain name", b"Tester" + bytes(11), "Tester", 0),
            ("a Japanese name", "ケリモ太郎".encode("cp932") + bytes(7), "ケリモ太郎", 0),
            ("the name in UTF-8", "ケリモ".encode("utf-8").ljust(17, b"\0"), "ケリモ", 1),
            ("without its padding", b"Tester", "Tester", 1),
            ("padded too far", b"Tester" + bytes(12), "Tester", 1),
            ("another name", b"Tester" + bytes(11), "Teste", 1),
        ]
        for name, data, player, code in cases:
            with self.subTest(name):
                (self.folder / "krm.ini").write_bytes(data)
                got, out = self.run_check("krm-ini", str(self.folder / "krm.ini"), player)
                self.assertEqual(got, code)
                self.assertEqual(out, f"{data}\n")

    def test_fresh_ranking_files_are_ten_empty_rows(self):
        empty = bytes([0x80]) * 590
        cases = [  # (name, syo.pod's bytes, exit code)
            ("both empty", empty, 0),
            ("zero bytes unshifted", bytes(590), 1),
            ("one row entered", b"\xc0" + empty[1:], 1),
            ("one byte short", empty[1:], 1),
        ]
        for name, syo, code in cases:
            with self.subTest(name):
                (self.folder / "zyou.pod").write_bytes(empty)
                (self.folder / "syo.pod").write_bytes(syo)
                got, out = self.run_check("empty-rankings", str(self.folder), "zyou.pod",
                                          "syo.pod")
                self.assertEqual(got, code)
                self.assertEqual(out, "zyou.pod and syo.pod: 590 bytes of empty rows\n" if code
                                 == 0 else "syo.pod is not 590 empty bytes\n")


if __name__ == "__main__":
    unittest.main()

"""Tests of the package checks: a faulty file list or metainfo is caught, a right one passes."""

import shutil
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import package_check as pc  # noqa: E402

METAINFO = "usr/share/metainfo/org.example.kerimo2.metainfo.xml"


def listing(changes=(), dropped=()):
    """A package's file list as the test writes it, with CHANGES (path: "MODE OWNER") applied."""
    lines = {"usr/": "drwxr-xr-x root/root", "usr/games/": "drwxr-xr-x root/root",
             "usr/games/kerimo2": "-rwxr-xr-x root/root",
             pc.DATA + "ipag.ttf": "lrwxrwxrwx root/root",
             METAINFO: "-rw-r--r-- root/root"}
    for path in list(pc.wanted_files()):
        lines.setdefault(path, "-rw-r--r-- root/root")
    lines.update(dict(changes))
    return [f"{lines[path]} {path} 0 0\n" for path in lines if path not in dropped]


class FilesTest(unittest.TestCase):
    def test_faults_in_the_list_are_each_caught(self):
        cases = [  # (name, changes, dropped, a problem wanted, or None)
            ("the right list", {}, (), None),
            ("the program not executable", {"usr/games/kerimo2": "-rw-r--r-- root/root"}, (),
             "usr/games/kerimo2 is -rw-r--r--, wanted -rwxr-xr-x"),
            ("a data file executable", {pc.DATA + "bcri.bmp": "-rwxr-xr-x root/root"}, (),
             "bcri.bmp is -rwxr-xr-x"),
            ("the font copied in, not a link", {pc.DATA + "ipag.ttf": "-rw-r--r-- root/root"},
             (), "ipag.ttf is -rw-r--r--, wanted lrwxrwxrwx"),
            ("a file owned by the builder", {pc.DATA + "Clap.wav": "-rw-r--r-- me/me"}, (),
             "Clap.wav owned by me/me"),
            ("a directory writable by its group", {"usr/games/": "drwxrwxr-x root/root"}, (),
             "usr/games/ is drwxrwxr-x"),
            ("an icon missing", {}, ("usr/share/icons/hicolor/48x48/apps/kerimo2.png",),
             "48x48/apps/kerimo2.png is missing"),
            ("a stray file", {"usr/share/games/kerimo2/core": "-rw-r--r-- root/root"}, (),
             "usr/share/games/kerimo2/core is not expected"),
            ("no metainfo", {}, (METAINFO,), "0 metainfo files"),
            ("two metainfo files",
             {"usr/share/metainfo/other.metainfo.xml": "-rw-r--r-- root/root"}, (),
             "2 metainfo files"),
        ]
        for name, changes, dropped, wanted in cases:
            with self.subTest(name):
                problems, _ = pc.file_problems(listing(changes, dropped))
                if wanted is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertTrue(any(wanted in p for p in problems), problems)


class MetainfoTest(unittest.TestCase):
    def metainfo(self, name="org.example.kerimo2.metainfo.xml", cid="org.example.kerimo2",
                 launchable="kerimo2.desktop", binary="kerimo2", releases=("1.2", "1.1")):
        folder = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, folder)
        path = folder / name
        versions = "".join(f'<release version="{v}"/>' for v in releases)
        path.write_text(f"<component><id>{cid}</id>"
                        f'<launchable type="desktop-id">{launchable}</launchable>'
                        f"<provides><binary>{binary}</binary></provides>"
                        f"<releases>{versions}</releases></component>", encoding="utf-8")
        return str(path)

    def test_each_fault_is_told(self):
        cases = [  # (name, metainfo's fields, version, a problem wanted, or None)
            ("the right file", {}, "1.2", None),
            ("named apart from its id", {"name": "kerimo2.metainfo.xml"}, "1.2",
             "file kerimo2.metainfo.xml for id org.example.kerimo2"),
            ("another desktop entry", {"launchable": "other.desktop"}, "1.2",
             "launchable other.desktop"),
            ("another program", {"binary": "kerimo"}, "1.2", "no binary kerimo2 provided"),
            ("the package's version not the newest release", {}, "1.1",
             "releases ['1.2', '1.1'], the package is 1.1"),
            ("no release", {"releases": ()}, "1.2", "releases [], the package is 1.2"),
        ]
        for name, fields, version, wanted in cases:
            with self.subTest(name):
                problems, _ = pc.metainfo_problems(self.metainfo(**fields), version)
                self.assertEqual(problems, [] if wanted is None else [wanted])

    def test_exit_codes(self):
        self.assertEqual(pc.main(["package_check.py", "metainfo", self.metainfo(), "1.2"]), 0)
        self.assertEqual(pc.main(["package_check.py", "metainfo", self.metainfo(), "1.3"]), 1)
        self.assertEqual(pc.main(["package_check.py", "files"]), 2)


if __name__ == "__main__":
    unittest.main()

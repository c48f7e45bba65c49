"""Tests of the release archive's packer (tools/release_archive.py) and of its judge
(release_archive_check.py), on a made-up release folder: the packer gives a fresh archive of a
played folder, and each fault of an archive is told."""

import contextlib
import io
import os
import shutil
import sys
import tempfile
import unittest
import zipfile
from pathlib import Path

here = Path(__file__).resolve().parent
sys.path.insert(0, str(here))
sys.path.insert(0, str(here.parent / "tools"))
import release_archive  # noqa: E402
import release_archive_check as check  # noqa: E402
import release_manifest  # noqa: E402

FRESH_POD = b"\x80" * 590
PE = b"MZ" + bytes(0x3A) + (0x40).to_bytes(4, "little") + b"PE\0\0"
LICENCE = ("IPAフォントライセンスv1.0\nIPA Font License Agreement v1.0\n"
           "must attach a copy of this Agreement\n")


def right_content(name):
    """The bytes of NAME in a player's folder, just enough for the judge."""
    if name.endswith((".exe", ".dll")):
        return PE
    if name.endswith(".mid"):
        return b"MThd" + bytes(10)
    if name.endswith(".pod"):
        return FRESH_POD
    if name == "ipag.ttf":
        return b"\0\1\0\0" + "IPAGothic".encode("utf-16-be")
    if name.startswith("IPA_Font_License"):
        return LICENCE.encode("utf-8")
    if name == "README.txt":
        return "pelbo.exe を開く。ipag.ttf\n".encode("utf-8")
    return b"data"


class ReleaseArchiveTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.folder)

    def archive(self, files):
        """A zip of FILES {path in the archive: bytes}."""
        path = self.folder / "test.zip"
        with zipfile.ZipFile(path, "w") as z:
            for name, data in files.items():
                z.writestr(name, data)
        return str(path)

    def test_the_judge_tells_each_fault(self):
        right = {f"kerimo2/{n}": right_content(n) for n in release_manifest.names()}
        cases = [  # (name, changes {path: bytes or None to drop}, a problem wanted, or None)
            ("the player's folder", {}, None),
            ("a played ranking file", {"kerimo2/syo.pod": b"\xb1" + FRESH_POD[1:]},
             "syo.pod: 590 bytes, not 590 stored zero bytes"),
            ("a name file", {"kerimo2/krm.ini": b"player"}, "files ["),
            ("a file missing", {"kerimo2/Clap.wav": None}, "files ["),
            ("two folders", {"kerimo2/Clap.wav": None, "other/Clap.wav": b"data"},
             "not one folder"),
            ("a program not a PE file", {"kerimo2/toburo.exe": b"MZ" + bytes(100)},
             "toburo.exe is not a PE file"),
            ("music not MIDI", {"kerimo2/music2.mid": b"RIFF"}, "music2.mid is not a MIDI file"),
            ("a read-me without the program", {"kerimo2/README.txt": b"ipag.ttf"},
             "README.txt does not say to run pelbo.exe"),
            ("another font", {"kerimo2/ipag.ttf": b"\0\1\0\0"},
             "ipag.ttf is not the TrueType font IPAGothic"),
            ("the licence cut short", {"kerimo2/IPA_Font_License_Agreement_v1.0.txt":
                                       LICENCE[:40].encode("utf-8")}, "is not the whole IPA"),
        ]
        for name, changes, wanted in cases:
            with self.subTest(name):
                files = dict(right)
                for path, data in changes.items():
                    if data is None:
                        del files[path]
                    else:
                        files[path] = data
                problems = check.problems_of(self.archive(files))
                if wanted is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertTrue(any(wanted in p for p in problems), problems)

    def pack(self, release):
        tool = self.folder / "make_rank_files"
        tool.write_text("#!/usr/bin/python3\nimport sys\nfor n in %r:\n"
                        "    open(sys.argv[1] + '/' + n, 'wb').write(bytes([0x80]) * 590)\n"
                        % (release_manifest.names("ranking"),))
        tool.chmod(0o755)
        readme = self.folder / "README.txt"
        readme.write_text("pelbo.exe を開く。\nipag.ttf\n", encoding="utf-8")
        archive = self.folder / "out.zip"
        with contextlib.redirect_stdout(io.StringIO()), contextlib.redirect_stderr(io.StringIO()):
            code = release_archive.main(["release_archive.py", str(release), str(tool),
                                         str(readme), str(archive)])
        return code, archive

    def test_a_played_release_folder_packs_fresh(self):
        release = self.folder / "release"
        release.mkdir()
        for name in release_manifest.names():
            if name != "README.txt":
                (release / name).write_bytes(right_content(name))
        for name in release_manifest.names("ranking"):
            (release / name).write_bytes(b"\xb1\xb2\xb3" + FRESH_POD[3:])
        (release / "krm.ini").write_bytes(b"player".ljust(17, b"\0"))
        code, archive = self.pack(release)
        self.assertEqual(code, 0)
        self.assertEqual(check.problems_of(str(archive)), [])
        with zipfile.ZipFile(archive) as z:
            self.assertEqual(z.read("kerimo2/README.txt"),
                             "\ufeffpelbo.exe を開く。\r\nipag.ttf\r\n".encode("utf-8"))
        os.remove(release / "KBGM32.dll")
        archive.unlink()
        code, archive = self.pack(release)
        self.assertEqual((code, archive.exists()), (1, False))

    def test_the_manifest_by_origin_and_its_faults(self):
        manifest = self.folder / "files.txt"
        manifest.write_text("# a comment\na.exe built a\n\nb.pod ranking - # fresh\n",
                            encoding="utf-8")
        self.assertEqual(release_manifest.names(path=manifest), ["a.exe", "b.pod"])
        self.assertEqual(release_manifest.names("ranking", path=manifest), ["b.pod"])
        manifest.write_text("a.exe built\n", encoding="utf-8")
        with self.assertRaises(ValueError):
            release_manifest.names(path=manifest)


if __name__ == "__main__":
    unittest.main()

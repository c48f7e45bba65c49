"""Tests of the replay editor the --verify tests tamper with replays by, on small files made here
and on the tests' golden replay (whose layout the editor must share with the game)."""

import contextlib
import io
import shutil
import struct
import sys
import tempfile
import unittest
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import replay_file_edit as edit  # noqa: E402

GOLDEN = Path(__file__).resolve().parent.parent / "replays" / "golden_normal.krp"


def sealed(stream):
    header = bytearray(b"KRPL" + bytes(edit.HEADER_SIZE - 4))
    struct.pack_into("<I", header, edit.STREAM_LENGTH_AT, len(stream))
    data = header + bytes(stream)
    return data + struct.pack("<I", zlib.crc32(data))


def seal_holds(data):
    return struct.unpack("<I", data[-4:])[0] == zlib.crc32(data[:-4])


class ReplayFileEditTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.folder)

    def run_edit(self, *args):
        with contextlib.redirect_stdout(io.StringIO()) as printed:
            code = edit.main(["replay_file_edit.py", *map(str, args)])
        return code, printed.getvalue()

    def test_byte_is_set_and_the_checksum_put_right_or_left(self):
        source = self.folder / "a.krp"
        source.write_bytes(sealed([0x02, 0x88, 0x05]))
        for mode, holds in (("reseal", True), ("keep", False)):
            with self.subTest(mode):
                target = self.folder / f"{mode}.krp"
                self.assertEqual(self.run_edit("byte", source, target, 68, "0x27", mode)[0], 0)
                data = target.read_bytes()
                self.assertEqual(data[68], 0x27)
                self.assertEqual(seal_holds(data), holds)
        self.assertEqual(self.run_edit("byte", source, self.folder / "x", 999, 1, "keep")[0], 1)

    def test_first_key_is_the_first_record_after_the_runs_of_ticks(self):
        cases = [  # (stream, the key's offset in the stream, or None when there is none)
            ([0x03, 0x00, 0x83, 0x05, 0x88, 0x02], 2),
            ([0x88, 0x01], 0),
            ([0x7F, 0x7F], None),
            ([0x00, 0x8B, 0x04], None),  # a late tick, no key
        ]
        for stream, key_at in cases:
            with self.subTest(stream=stream):
                source = self.folder / "s.krp"
                target = self.folder / "t.krp"
                source.write_bytes(sealed(stream))
                code, printed = self.run_edit("first-key", source, target, "0x81")
                if key_at is None:
                    self.assertEqual(code, 1)
                    continue
                self.assertEqual((code, printed), (0, f"{edit.HEADER_SIZE + key_at}\n"))
                data = target.read_bytes()
                self.assertEqual(data[edit.HEADER_SIZE + key_at], 0x81)
                self.assertTrue(seal_holds(data))

    def test_the_golden_replay_has_the_layout_the_editor_knows(self):
        data = GOLDEN.read_bytes()
        stream_length = struct.unpack_from("<I", data, edit.STREAM_LENGTH_AT)[0]
        self.assertEqual(edit.HEADER_SIZE + stream_length + 4, len(data))
        self.assertTrue(seal_holds(data))
        self.assertIsNotNone(edit.first_key_offset(bytearray(data)))


if __name__ == "__main__":
    unittest.main()

"""Tests of the checks of kerimo2's sound recordings, on recordings written by the test."""

import array
import contextlib
import io
import shutil
import sys
import tempfile
import unittest
import wave
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import recording_check as rc  # noqa: E402

RATE = 44100


def frames(seconds, level):
    """SECONDS of two channels at LEVEL, a slight wave so that the samples are not all alike."""
    count = int(seconds * RATE)
    if not level:
        return [0.0] * (2 * count)  # the disk driver's silence: zero bytes, never -0.0
    return [level * (1 + (i % 7) / 10) * (-1) ** (i // 2) for i in range(2 * count)]


class RecordingTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.folder)

    def recording(self, name, *parts):
        """A recording of PARTS, each (seconds, level), one after the other."""
        path = self.folder / name
        samples = array.array("f")
        for seconds, level in parts:
            samples.extend(frames(seconds, level))
        path.write_bytes(samples.tobytes())
        return str(path)

    def clap_wav(self, seconds):
        path = self.folder / "clap.wav"
        with wave.open(str(path), "wb") as clap:
            clap.setnchannels(1)
            clap.setsampwidth(2)
            clap.setframerate(22050)
            clap.writeframes(bytes(2 * int(seconds * 22050)))
        return str(path)

    def test_same_sound_from_each_first_sound_over_the_seconds_asked(self):
        piece = [(0.5, 0.2), (0.5, 0.4)]
        cases = [  # (name, looped, twice, seconds, None or the reason told)
            ("alike after silences of their own", [(0.3, 0)] + piece, [(0.1, 0)] + piece, 1.0,
             None),
            ("a difference after the seconds asked does not count", piece + [(0.2, 0.1)],
             piece + [(0.2, 0.3)], 1.0, None),
            ("apart at the join", piece + [(0.5, 0.1)], piece + [(0.5, 0.3)], 1.5,
             "they differ from 1.0000 s on"),
            ("shorter than asked", piece, piece, 2.0,
             "only 1.0 s of both recordings, wanted 2.0 s"),
        ]
        for name, looped, twice, seconds, wanted in cases:
            with self.subTest(name):
                a, b = self.recording("a.f32", *looped), self.recording("b.f32", *twice)
                with contextlib.redirect_stdout(io.StringIO()):
                    if wanted is None:
                        self.assertEqual(rc.same_sound(a, b, str(seconds)), 0)
                    else:
                        with self.assertRaises(SystemExit) as caught:
                            rc.same_sound(a, b, str(seconds))
                        self.assertEqual(caught.exception.code, wanted)

    def test_the_recordings_are_compared_frame_by_frame(self):
        # The same samples one channel out of step: the channels swapped, which is heard.
        sound = frames(0.2, 0.3)
        looped, twice = self.folder / "looped.f32", self.folder / "twice.f32"
        looped.write_bytes(array.array("f", [0.0] * 3 + sound).tobytes())
        twice.write_bytes(array.array("f", [0.0] * 2 + sound).tobytes())
        with self.assertRaises(SystemExit) as caught:
            rc.same_sound(str(looped), str(twice), "0.1")
        self.assertEqual(caught.exception.code, "they differ from 0.0000 s on")

    def test_a_silent_recording_is_told(self):
        silent = self.recording("silent.f32", (0.2, 0))
        with self.assertRaises(SystemExit) as caught:
            rc.same_sound(silent, silent, "0.1")
        self.assertIn("no sound at all", caught.exception.code)

    def test_clap_sound_and_no_more_than_twice_the_clap(self):
        clap = self.clap_wav(0.1)
        cases = [  # (name, recording, exit code)
            ("the clap once", [(1.0, 0), (0.1, 0.5), (1.0, 0)], 0),
            ("nearly twice its length", [(0.19, 0.5)], 0),
            ("silence", [(1.0, 0)], 1),
            ("the clap in noise below the silence's level", [(0.1, 0.5), (0.5, 0.005)], 0),
            ("more than a clap: music", [(0.3, 0.5)], 1),
        ]
        for name, parts, code in cases:
            with self.subTest(name):
                with contextlib.redirect_stdout(io.StringIO()):
                    self.assertEqual(rc.clap(self.recording("r.f32", *parts), clap), code)

    def test_wait_counts_the_sound_from_its_first_sound_on(self):
        cases = [  # (name, recording, seconds waited for, held)
            ("enough after the start-up's silence", [(1.0, 0), (0.6, 0.2)], 0.5, True),
            ("the silence does not count", [(1.0, 0), (0.3, 0.2)], 0.5, False),
            ("no sound", [(1.0, 0)], 0.1, False),
        ]
        for name, parts, seconds, held in cases:
            with self.subTest(name):
                path = self.recording("w.f32", *parts)
                self.assertEqual(rc.wait_sound(path, str(seconds), timeout=0.2), held)
        self.assertFalse(rc.wait_sound(str(self.folder / "none.f32"), "0.1", timeout=0.1))

    def test_figure_tells_the_length_and_the_sounding_part(self):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            rc.figure(self.recording("f.f32", (1.0, 0), (0.5, 0.2), (0.5, 0.0005)))
        self.assertEqual(out.getvalue(), "2.0 s rendered, 0.5 s of it sounding\n")


if __name__ == "__main__":
    unittest.main()

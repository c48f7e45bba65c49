#!/usr/bin/env python3
"""The loop check must pass a loop cut right from a two-pass render and catch the ways a cut goes
wrong: a block short, from the wrong place, without the notes ringing in from the pass before, or
a compressed loop whose seam does not follow the render."""

import math
import random
import unittest

from check_loop import expected_frames, loop_problems, piece_microseconds
from smf_reader import read_midi

# Found through the path check_render sets: the build's own MIDI writer, one folder up.
import check_render  # noqa: F401
from smf_writer import header_chunk, track_chunk, variable_length

CHANNELS = 2
PASS = 9600  # frames of one pass of the little piece
BLOCK = 64
# (onset in the pass, frequency in cycles per frame, decay in frames): the last note rings on
# well past the end of its pass, into the next. Each sounds at most RING frames, as a voice of the
# synthesizer ends.
NOTES = [(300, 0.011, 900.0), (2500, 0.017, 1500.0), (6100, 0.007, 1200.0), (8800, 0.013, 2000.0)]
RING = 3000


def two_passes():
    """The little piece played twice in a row, with the last notes' tail after the second."""
    total = 2 * PASS + 6000
    left = [0.0] * total
    right = [0.0] * total
    for start in (0, PASS):
        for onset, frequency, decay in NOTES:
            for i in range(min(RING, total - start - onset)):
                value = 12000.0 * math.exp(-i / decay) * math.sin(2 * math.pi * frequency * i)
                left[start + onset + i] += value
                right[start + onset + i] += 0.5 * value
    out = []
    for a, b in zip(left, right):
        out += [int(round(a)), int(round(b))]
    return out


def cut(samples, start, stop):
    return samples[start * CHANNELS : stop * CHANNELS]


class LoopCheck(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.twice = two_passes()

    def problems(self, loop, tolerance_db=None):
        return loop_problems(loop, self.twice, CHANNELS, PASS, tolerance_db)

    def test_the_second_pass_is_a_seamless_loop(self):
        self.assertEqual(self.problems(cut(self.twice, PASS, 2 * PASS)), [])

    def test_faulty_cuts_are_caught(self):
        cases = [
            ("a block short", PASS, 2 * PASS - BLOCK, ["lasts", "click"]),
            ("a block late at both ends", PASS + BLOCK, 2 * PASS + BLOCK, ["click"]),
            ("a sample early at both ends", PASS - 1, 2 * PASS - 1, ["click"]),
            ("the first pass, without the tails ringing in", 0, PASS, ["click"]),
        ]
        for name, start, stop, said in cases:
            with self.subTest(name):
                problems = " ".join(self.problems(cut(self.twice, start, stop)))
                for word in said:
                    self.assertIn(word, problems)

    def test_a_compressed_loop_is_judged_by_level(self):
        noise = random.Random(3)
        loop = cut(self.twice, PASS, 2 * PASS)
        # Coding noise some 30 dB below the music passes; the same noise on a cut a block short
        # does not.
        noisy = [v + int(noise.gauss(0.0, 150.0)) for v in loop]
        self.assertEqual(self.problems(noisy, -12.0), [])
        short = noisy[: -BLOCK * CHANNELS]
        self.assertTrue(any("click" in p for p in self.problems(short, -12.0)))
        # Held to the uncompressed rule, the coding noise itself is a fault.
        self.assertTrue(self.problems(noisy))


def midi_with_tempos(tempos, end_tick, division=480):
    """A one-track file: tempo changes at (tick, microseconds per quarter), a note, the end."""
    body = bytearray()
    now = 0
    events = [(tick, b"\xff\x51\x03" + tempo.to_bytes(3, "big")) for tick, tempo in tempos]
    events += [(0, b"\x90\x3c\x40"), (end_tick, b"\x80\x3c\x00"), (end_tick, b"\xff\x2f\x00")]
    for tick, data in sorted(events, key=lambda e: (e[0], e[1][0] == 0xFF and e[1][1] == 0x2F)):
        body += variable_length(tick - now) + data
        now = tick
    return read_midi(header_chunk(1, division) + track_chunk(bytes(body)))


class PieceLength(unittest.TestCase):
    def test_lengths_from_the_tempo_map(self):
        cases = [
            # (tempo changes, end tick, microseconds, frames at 48 kHz)
            ([], 960, 1000000, 48000),
            ([(0, 681818)], 51840, 73636344, 3534528),  # cut to whole milliseconds
            ([(0, 500000), (960, 250000)], 1440, 1250000, 60000),
            ([(0, 500000), (1440, 250000)], 1440, 1500000, 72000),  # a change at the very end
        ]
        for tempos, end, microseconds, frames in cases:
            with self.subTest(tempos=tempos, end=end):
                length = piece_microseconds(midi_with_tempos(tempos, end))
                self.assertEqual(length, microseconds)
                self.assertEqual(expected_frames(length), frames)


if __name__ == "__main__":
    unittest.main()

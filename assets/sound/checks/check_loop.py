#!/usr/bin/env python3
"""Checks a piece's loop for the browser against the piece and against the render it was cut
from: the loop lasts exactly one pass of the piece in samples (before and after compression, and
as the page is told), and its end running into its start sounds as the two-pass render running
from its first pass into its second, so that looping it gives no click.

    check_loop.py MIDI TWICE_WAV LOOP_WAV OGG LENGTH_JSON"""

import json
import math
import os
import subprocess
import sys
import tempfile
from fractions import Fraction

from smf_reader import MidiError, read_midi_file
from wav_reader import WavError, read_wav_file

RATE = 48000
SEAM_FRAMES = 4096  # either side of the join
# The uncompressed loop is the render's own samples: its seam must match to the last bits.
SEAM_TOLERANCE = 2
# After compression, the seam must still follow the render closely: a loop cut a block off sounds
# some 5 dB away from it, Vorbis at 64 kbit/s some 18 dB below it.
COMPRESSED_SEAM_DB = -12.0


def piece_microseconds(midi):
    """The piece's length from its own tempo map: the end of its longest track."""
    tempos = []
    end = 0
    for track in midi.tracks:
        for event in track:
            end = max(end, event.tick)
            if event.status == 0xFF and event.meta == 0x51 and len(event.data) == 3:
                tempos.append((event.tick, int.from_bytes(event.data, "big")))
    tempos.sort()
    length = Fraction(0)
    at, tempo = 0, 500000
    for tick, change in tempos:
        if tick >= end:
            break
        length += Fraction((tick - at) * tempo, midi.division)
        at, tempo = tick, change
    return length + Fraction((end - at) * tempo, midi.division)


def expected_frames(microseconds, rate=RATE):
    """A pass as the renderer's player times it: the length cut to whole milliseconds."""
    return int(microseconds // 1000) * rate // 1000


def frames(samples, channels, start, stop):
    return samples[start * channels : stop * channels]


def seam_difference(loop, twice, channels, length, width=SEAM_FRAMES):
    """The loop's last `width` frames and its first `width`, played in a row, against the render
    around the end of its first pass (`length` frames in): the largest sample difference and
    the difference's level against the render's there, in dB."""
    loop_frames = len(loop) // channels
    joined = list(frames(loop, channels, loop_frames - width, loop_frames))
    joined += frames(loop, channels, 0, width)
    reference = frames(twice, channels, length - width, length + width)
    if len(reference) != len(joined):
        return math.inf, math.inf
    largest = max(abs(a - b) for a, b in zip(joined, reference))
    error = sum((a - b) ** 2 for a, b in zip(joined, reference))
    power = sum(b * b for b in reference)
    if error == 0:
        return 0, -math.inf
    return largest, 10.0 * math.log10(error / max(power, 1))


def loop_problems(loop, twice, channels, length, tolerance_db=None):
    """What is wrong with `loop` (interleaved samples) as the loop of a piece of `length` frames
    cut from `twice`; with tolerance_db, the seam is judged by level (for a compressed loop)."""
    problems = []
    loop_frames = len(loop) // channels
    if loop_frames != length:
        problems.append(f"the loop lasts {loop_frames} samples, the piece {length}")
    largest, level = seam_difference(loop, twice, channels, length)
    if tolerance_db is None:
        if largest > SEAM_TOLERANCE:
            problems.append(f"the seam differs from the render's continuation by up to {largest} "
                            f"({level:.1f} dB): a click")
    elif level > tolerance_db:
        problems.append(f"the seam differs from the render's continuation at {level:.1f} dB "
                        f"(at most {tolerance_db:.1f}): a click")
    return problems


def decode(ogg_path):
    with tempfile.TemporaryDirectory() as work:
        wav_path = os.path.join(work, "decoded.wav")
        result = subprocess.run(["oggdec", "-Q", "-o", wav_path, ogg_path], capture_output=True,
                                text=True, check=False)
        if result.returncode != 0:
            raise WavError(f"oggdec failed on {ogg_path}: {result.stderr.strip()}")
        return read_wav_file(wav_path)


def main(argv):
    if len(argv) != 6:
        print(__doc__)
        return 2
    midi_path, twice_path, loop_path, ogg_path, json_path = argv[1:]
    try:
        length = expected_frames(piece_microseconds(read_midi_file(midi_path)))
        twice = read_wav_file(twice_path)
        loop = read_wav_file(loop_path)
        decoded = decode(ogg_path)
        with open(json_path, encoding="utf-8") as handle:
            told = json.load(handle)
    except (OSError, MidiError, WavError, ValueError) as error:
        print(f"{loop_path}: {error}")
        return 1
    problems = []
    for name, wav in (("render", twice), ("loop", loop), ("compressed loop", decoded)):
        if wav.rate != RATE or wav.channels != twice.channels:
            problems.append(f"the {name} is {wav.channels} channels at {wav.rate} Hz")
    if told.get("frames") != length or told.get("rate") != RATE:
        problems.append(f"the page is told {told.get('frames')} samples at {told.get('rate')} Hz")
    if not problems:
        problems += loop_problems(loop.samples, twice.samples, twice.channels, length)
        problems += [f"compressed: {p}" for p in
                     loop_problems(decoded.samples, twice.samples, twice.channels, length,
                                   COMPRESSED_SEAM_DB)]
    _, level = seam_difference(decoded.samples, twice.samples, twice.channels, length)
    print(f"{ogg_path}: the piece {length} samples at {RATE} Hz, the loop {loop.frames()}, "
          f"compressed {decoded.frames()} in {os.path.getsize(ogg_path)} bytes; "
          f"seam {seam_difference(loop.samples, twice.samples, twice.channels, length)[0]} "
          f"from the render uncompressed, {level:.1f} dB compressed")
    for problem in problems:
        print(f"  problem: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

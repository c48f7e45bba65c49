#!/usr/bin/env python3
"""The sound checks must catch what they claim to catch: each one is shown a small file with
one fault, and a sound file without faults that it must pass."""

import array
import math
import random
import struct
import unittest

from check_clap import clap_problems
from check_midi import gather, music_problems
from check_render import render_problems, seam_problems
from smf_reader import MidiError, read_midi
from wav_reader import Wav, read_wav

# Found through the path check_render sets: the build's own MIDI writer, one folder up.
from smf_writer import header_chunk, track_chunk, variable_length

RATE = 44100


def wav_bytes(samples, rate=RATE, channels=1, bits=16, format_tag=1):
    width = bits // 8
    if bits == 16:
        body = struct.pack(f"<{len(samples)}h", *samples)
    else:
        body = bytes(128 + v // 256 for v in samples)
    fmt = struct.pack("<HHIIHH", format_tag, channels, rate, rate * channels * width,
                      channels * width, bits)
    chunks = b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(body))
    chunks += body
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks


def burst(seconds=0.2, peak=0.6, decay_s=0.02, hit_s=0.0, centre_hz=1500.0, grain=0.3):
    """A clap-like burst: a grainy ring near `centre_hz`, dying away after `hit_s`."""
    noise = random.Random(7)
    count = int(seconds * RATE)
    out = []
    for i in range(count):
        t = i / RATE
        level = 0.0 if t < hit_s else math.exp(-(t - hit_s) / decay_s)
        tone = math.sin(2 * math.pi * centre_hz * t) * (1.0 - grain * noise.random())
        out.append(level * tone)
    return [round(v * peak * 32767) for v in out]


class ClapCheck(unittest.TestCase):
    def problems(self, data):
        return " | ".join(clap_problems(read_wav(data)))

    def test_a_clean_short_burst_passes(self):
        self.assertEqual(self.problems(wav_bytes(burst())), "")

    def test_each_fault_is_named(self):
        tail_cut = burst(decay_s=1.0)
        cases = [
            ("too long", wav_bytes(burst(seconds=0.8)), "under 0.5 s"),
            ("clipped", wav_bytes([max(-32768, min(32767, v * 3)) for v in burst()]),
             "full scale"),
            ("silent", wav_bytes([0] * 8000), "too quiet"),
            ("8-bit", wav_bytes(burst(), bits=8), "16-bit PCM"),
            ("odd rate", wav_bytes(burst(), rate=32000), "rate 32000"),
            ("late hit", wav_bytes(burst(hit_s=0.15)), "hits at once"),
            ("cut off", wav_bytes(tail_cut), "click"),
            ("harsh", wav_bytes(burst(centre_hz=9000.0)), "harsh"),
            ("dull", wav_bytes(burst(centre_hz=150.0, grain=0.0)), "dull"),
        ]
        for name, data, wanted in cases:
            with self.subTest(name):
                self.assertIn(wanted, self.problems(data))

    def test_a_file_that_is_no_wave_is_refused(self):
        with self.assertRaises(Exception):
            read_wav(b"RIFX" + bytes(40))


def track(events, end=None):
    """events: (tick, bytes); written in tick order with an end-of-track event."""
    body = bytearray()
    now = 0
    for tick, data in sorted(events, key=lambda e: e[0]):
        body += variable_length(tick - now) + data
        now = tick
    if end is not False:
        body += variable_length((end if end is not None else now) - now) + b"\xff\x2f\x00"
    return track_chunk(body)


def midi(tracks, division=480):
    return header_chunk(len(tracks), division) + b"".join(tracks)


def conductor(end, bpm=120):
    tempo = round(60_000_000 / bpm).to_bytes(3, "big")
    return track([(0, b"\xff\x58\x04\x04\x02\x18\x08"), (0, b"\xff\x59\x02\x00\x00"),
                  (0, b"\xff\x51\x03" + tempo)], end)


def melody(channel, keys, step=480, program=0, release=None, start=0):
    """One note per step on `channel`, each released at the next step (or after `release`)."""
    events = [] if program is None else [(0, bytes([0xC0 | channel, program]))]
    for index, key in enumerate(keys):
        on = start + index * step
        events.append((on, bytes([0x90 | channel, key, 90])))
        events.append((on + (release or step), bytes([0x80 | channel, key, 64])))
    return events


C_MAJOR = [60, 62, 64, 65, 67, 69, 71, 72]
BARS = 32
BAR = 4 * 480
LENGTH = BARS * BAR  # 64 s at 120 bpm


def song(end=LENGTH, bpm=120, channels=(0, 1, 2), programs=True, keys=None, cut=0,
         hanging=False):
    """A plain C major loop: a quarter-note line on each channel through the whole length."""
    tracks = [conductor(end, bpm)]
    count = LENGTH // 480 - cut
    for channel in channels:
        line = keys or C_MAJOR
        events = melody(channel, [line[i % len(line)] for i in range(count)],
                        program=4 * channel if programs else None)
        if hanging and channel == channels[0]:
            events.pop()  # the last release
        tracks.append(track(events, end))
    return midi(tracks)


class MusicCheck(unittest.TestCase):
    def problems(self, data):
        return " | ".join(music_problems(gather(read_midi(data))))

    def test_a_plain_loop_passes(self):
        self.assertEqual(self.problems(song()), "")

    def test_each_fault_is_named(self):
        cases = [
            ("note never released", song(hanging=True), "never released"),
            ("end inside a bar", song(end=LENGTH + 480), "inside a bar"),
            ("under a minute", song(bpm=150), "want at least 60 s"),
            ("two channels", song(channels=(0, 9)), "notes on 2 channel(s)"),
            ("no programs", song(programs=False), "before any General MIDI program"),
            ("silence at the seam", song(cut=3), "silence where the end meets the start"),
            ("no key", song(keys=[60, 61, 63, 66, 68, 70]), "outside the key"),
        ]
        for name, data, wanted in cases:
            with self.subTest(name):
                self.assertIn(wanted, self.problems(data))

    def test_a_key_struck_twice_without_release_is_named(self):
        overlap = [(0, b"\xc0\x00"), (0, b"\x90\x3c\x50"), (480, b"\x90\x3c\x50"),
                   (960, b"\x80\x3c\x40"), (1440, b"\x80\x3c\x40")]
        found = self.problems(midi([conductor(LENGTH), track(overlap, LENGTH)]))
        self.assertIn("struck again at tick 480", found)
        self.assertIn("released at tick 1440 without being struck", found)

    def test_running_status_reads_like_full_status(self):
        full = track([(0, b"\xc0\x05"), (0, b"\x90\x3c\x50"), (480, b"\x90\x3c\x00"),
                      (480, b"\x90\x3e\x50"), (960, b"\x80\x3e\x40")])
        body = (b"\x00\xc0\x05\x00\x90\x3c\x50\x83\x60\x3c\x00\x00\x3e\x50"
                b"\x83\x60\x80\x3e\x40\x00\xff\x2f\x00")
        running = b"MTrk" + struct.pack(">I", len(body)) + body
        notes_full = gather(read_midi(midi([full]))).notes
        notes_running = gather(read_midi(midi([running]))).notes
        self.assertEqual(notes_running, notes_full)
        self.assertEqual(notes_full, [(0, 480, 0, 60), (480, 960, 0, 62)])

    def test_broken_files_are_refused(self):
        good = track(melody(0, [60]))
        cases = [
            ("no header", b"RIFF" + bytes(20)),
            ("track cut short", midi([good])[:-5]),
            ("no end of track", midi([track(melody(0, [60]), end=False)])),
            ("data byte without status", midi([b"MTrk\x00\x00\x00\x04\x00\x3c\x50\x00"])),
        ]
        for name, data in cases:
            with self.subTest(name), self.assertRaises(MidiError):
                read_midi(data)


def rendered(levels_db, rate=8000):
    """A rendered file made of half-second windows at the given levels (None: silence)."""
    samples = array.array("h")
    size = rate // 2
    for level in levels_db:
        amplitude = 0 if level is None else 32768 * 10 ** (level / 20) * math.sqrt(2)
        samples.extend(round(amplitude * math.sin(2 * math.pi * 440 * i / rate))
                       for i in range(size))
    return Wav(1, 1, rate, 16, samples)


class RenderCheck(unittest.TestCase):
    def test_a_steady_render_with_a_short_ring_passes(self):
        wav = rendered([-24] * 40 + [-40, -60, None])
        self.assertEqual(render_problems(wav, 20.0), [])
        self.assertEqual(seam_problems(rendered([-24] * 80), 20.0), [])

    def test_each_fault_is_named(self):
        cases = [
            ("cut short", rendered([-24] * 30), 20.0, "renders to 15.0 s"),
            ("silent stretch", rendered([-24] * 10 + [None] * 4 + [-24] * 26), 20.0,
             "silent windows at 5.0"),
            ("stops early", rendered([-24] * 30 + [None] * 12), 20.0, "sound stops at 15.0"),
            ("rings on", rendered([-24] * 48), 20.0, "sound stops at 24.0"),
            ("barely audible", rendered([-50] * 40), 20.0, "barely audible"),
        ]
        for name, wav, seconds, wanted in cases:
            with self.subTest(name):
                self.assertIn(wanted, " | ".join(render_problems(wav, seconds)))

    def test_a_gap_or_a_jump_at_the_join_is_named(self):
        gap = rendered([-24] * 39 + [None, None] + [-24] * 39)
        self.assertIn("nearly silent before", " | ".join(seam_problems(gap, 20.0)))
        jump = rendered([-24] * 40 + [-6] * 40)
        self.assertIn("jumps", " | ".join(seam_problems(jump, 20.0)))


if __name__ == "__main__":
    unittest.main()

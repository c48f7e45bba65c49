#!/usr/bin/env python3
"""Synthesises the clap heard at every balloon burst and writes it as a 16-bit PCM WAV.

A hand clap is a few sharp bursts of air noise a few milliseconds apart (the palms do not meet
all at once), each dying away within milliseconds, the last one the strongest, followed by a
short ring of the room. The noise is shaped to the hollow mid-range of cupped palms, with the
highs rolled off so that a long chain of claps does not grate. Seeded noise makes every build
produce the same file.
"""

import math
import random
import struct
import sys
import wave

RATE = 44100
LENGTH_S = 0.21
PEAK = 0.70  # about -3 dB below full scale, with room for the player's mixer
SEED = 20011

# (start in ms, relative level, decay time constant in ms): three quick flams, then the clap.
BURSTS = [(0.0, 0.50, 2.6), (6.5, 0.68, 2.8), (13.5, 0.80, 3.2), (21.0, 1.00, 17.0)]
ROOM = (18.0, 0.14, 38.0)  # the ring of the room: later, quieter, longer
FADE_MS = 18.0


class Biquad:
    """Second-order filter after the widely used audio-EQ cookbook formulas."""

    def __init__(self, kind, frequency, q):
        w0 = 2.0 * math.pi * frequency / RATE
        alpha = math.sin(w0) / (2.0 * q)
        cos_w0 = math.cos(w0)
        if kind == "bandpass":
            b = (alpha, 0.0, -alpha)
        elif kind == "lowpass":
            b = ((1 - cos_w0) / 2, 1 - cos_w0, (1 - cos_w0) / 2)
        else:  # highpass
            b = ((1 + cos_w0) / 2, -(1 + cos_w0), (1 + cos_w0) / 2)
        a0 = 1.0 + alpha
        self.b = [value / a0 for value in b]
        self.a = [-2.0 * cos_w0 / a0, (1.0 - alpha) / a0]

    def run(self, samples):
        x1 = x2 = y1 = y2 = 0.0
        out = []
        b0, b1, b2 = self.b
        a1, a2 = self.a
        for x in samples:
            y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, x, y1, y
            out.append(y)
        return out


def envelope(count, start_ms, level, decay_ms):
    """A burst: silent before its start, up in a fraction of a millisecond, then dying away."""
    start = start_ms * RATE / 1000.0
    attack = 0.25 * RATE / 1000.0
    decay = decay_ms * RATE / 1000.0
    out = []
    for i in range(count):
        t = i - start
        if t < 0:
            out.append(0.0)
        elif t < attack:
            out.append(level * t / attack)
        else:
            out.append(level * math.exp(-(t - attack) / decay))
    return out


def clap():
    count = int(LENGTH_S * RATE)
    noise = random.Random(SEED)
    body = [noise.uniform(-1.0, 1.0) for _ in range(count)]
    # Cupped palms: a broad resonance near 1.1 kHz with some bite around 2.4 kHz.
    low_band = Biquad("bandpass", 1100.0, 0.9).run(body)
    high_band = Biquad("bandpass", 2400.0, 1.4).run(body)
    shaped = [0.75 * lo + 0.45 * hi for lo, hi in zip(low_band, high_band)]
    hits = [0.0] * count
    for start, level, decay in BURSTS:
        for i, gain in enumerate(envelope(count, start, level, decay)):
            hits[i] += gain * shaped[i]
    # The room rings darker than the hands: its own noise, filtered lower.
    air = [noise.uniform(-1.0, 1.0) for _ in range(count)]
    air = Biquad("bandpass", 800.0, 0.7).run(air)
    for i, gain in enumerate(envelope(count, *ROOM)):
        hits[i] += gain * air[i]
    hits = Biquad("highpass", 250.0, 0.7).run(hits)
    hits = Biquad("lowpass", 6500.0, 0.7).run(hits)
    fade = int(FADE_MS * RATE / 1000.0)
    for i in range(fade):
        hits[count - fade + i] *= 0.5 * (1.0 + math.cos(math.pi * (i + 1) / fade))
    loudest = max(abs(value) for value in hits)
    return [value * PEAK / loudest for value in hits]


def write_wav(path, samples):
    frames = b"".join(struct.pack("<h", round(value * 32767)) for value in samples)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: clap_synth.py OUTPUT.wav")
    write_wav(sys.argv[1], clap())

#!/usr/bin/env python3
"""Checks the clap file: the PCM format the wave player takes, a short crisp sound, and levels
that stay clear of full scale however often it plays."""

import math
import sys

from wav_reader import WavError, read_wav_file

FULL_SCALE = 32768.0
RATES = (22050, 44100)


def decibels(value):
    return 20.0 * math.log10(max(value, 1e-9) / FULL_SCALE)


def rms(values):
    return math.sqrt(sum(v * v for v in values) / len(values)) if values else 0.0


def clap_problems(wav):
    """Everything wrong with a clap, as sentences; empty when it is fine."""
    problems = []
    if wav.format_tag != 1 or wav.bits != 16:
        return [f"want 16-bit PCM, got format {wav.format_tag} with {wav.bits} bits"]
    if wav.channels not in (1, 2):
        problems.append(f"{wav.channels} channels (want mono or stereo)")
    if wav.rate not in RATES:
        problems.append(f"rate {wav.rate} Hz (want 22050 or 44100)")
    if not 0.05 <= wav.seconds() < 0.5:
        problems.append(f"lasts {wav.seconds():.3f} s (want a short clap, under 0.5 s)")
    samples = wav.mono()
    if not samples:
        return problems + ["no samples"]
    peak = max(abs(v) for v in wav.samples)
    if decibels(peak) > -1.0:
        problems.append(f"peak {decibels(peak):.1f} dBFS: too close to full scale")
    if decibels(peak) < -12.0:
        problems.append(f"peak {decibels(peak):.1f} dBFS: too quiet (or silent)")
    loudest_at = max(range(len(samples)), key=lambda i: abs(samples[i])) / wav.rate
    if loudest_at > 0.08:
        problems.append(f"loudest at {loudest_at * 1000:.0f} ms: a clap hits at once")
    first = samples[: max(1, int(0.005 * wav.rate))]
    if peak and rms(first) < peak * 0.01:
        problems.append("the first 5 ms are silent: the clap would lag the burst")
    tail = samples[-max(1, int(0.01 * wav.rate)):]
    if peak and rms(tail) > peak * 0.01:
        problems.append("still sounding in its last 10 ms: it would end in a click")
    if abs(sum(samples) / len(samples)) > FULL_SCALE * 0.01:
        problems.append("a DC offset above 1 % of full scale")
    # The ratio of the slope's level to the level estimates where the sound's energy lies.
    slope = [b - a for a, b in zip(samples, samples[1:])]
    level = rms(samples)
    if level:
        centre = wav.rate / (2.0 * math.pi) * rms(slope) / level
        if centre < 700.0:
            problems.append(f"energy centred near {centre:.0f} Hz: dull, a thud more than a clap")
        elif centre > 4500.0:
            problems.append(f"energy centred near {centre:.0f} Hz: harsh, a hiss more than a clap")
    return problems


def main(path):
    try:
        wav = read_wav_file(path)
    except (OSError, WavError) as error:
        print(f"{path}: {error}")
        return 1
    problems = clap_problems(wav)
    peak = max((abs(v) for v in wav.samples), default=0)
    print(f"{path}: {wav.channels} ch, {wav.rate} Hz, {wav.bits} bit, {wav.seconds():.3f} s, "
          f"peak {decibels(peak):.1f} dBFS")
    for problem in problems:
        print(f"  problem: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: check_clap.py Clap.wav")
    sys.exit(main(sys.argv[1]))

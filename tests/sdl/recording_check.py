#!/usr/bin/python3
"""Checks of kerimo2's sound recordings made by SDL's disk audio driver: raw 32-bit float
samples, two channels interleaved, 44100 frames a second (Debian's python3 alone).

  recording_check.py wait-sound RECORDING SECONDS
        waits (60 s at most) until the growing RECORDING holds SECONDS of sound from its first
        sound on; exits 0 either way, the caller stops the program
  recording_check.py same-sound LOOPED TWICE SECONDS
        from each recording's first sound on, the two are identical sample for sample over
        SECONDS (both passes of a piece and the join between them)
  recording_check.py clap RECORDING CLAP_WAV
        the recording holds sound, and no more of it than twice the clap's length
  recording_check.py figure RECORDING
        prints how much the recording holds and how much of it sounds (for the measurements)
Exit code 0 when the check holds; 1 with the reason when not.
"""

import array
import os
import sys
import time
import wave

RATE = 44100
CHANNELS = 2
SAMPLE_BYTES = 4


def samples(path):
    with open(path, "rb") as recording:
        return array.array("f", recording.read())


def first_sound(data):
    """The index of the first sample not silent, or None."""
    return next((i for i, s in enumerate(data) if s != 0.0), None)


def sound(path):
    """The recording from its first frame with sound on."""
    data = samples(path)
    first = first_sound(data)
    if first is None:
        sys.exit(path + ": no sound at all")
    return data[first - first % CHANNELS:]


def wait_sound(path, seconds, timeout=60, pause=0.02):
    """Waits until the file at PATH holds SECONDS of sound from its first sound on; True if so."""
    wanted = int(float(seconds) * RATE * CHANNELS * SAMPLE_BYTES)
    first, scanned, deadline = None, 0, time.time() + timeout
    while time.time() < deadline:
        size = os.path.getsize(path) if os.path.exists(path) else 0
        size -= size % SAMPLE_BYTES
        if first is None and size > scanned:
            with open(path, "rb") as f:
                f.seek(scanned)
                chunk = f.read(size - scanned)
            rest = chunk.lstrip(bytes(1))
            if rest:
                first = scanned + (len(chunk) - len(rest)) // SAMPLE_BYTES * SAMPLE_BYTES
            scanned = size
        if first is not None and size >= first + wanted:
            return True
        time.sleep(pause)
    return False


def same_sound(looped_path, twice_path, seconds):
    looped, twice = sound(looped_path), sound(twice_path)
    frames = min(len(looped), len(twice)) // CHANNELS
    wanted = int(float(seconds) * RATE)
    if frames < wanted:
        sys.exit("only %.1f s of both recordings, wanted %.1f s" % (frames / RATE, wanted / RATE))
    # Both passes and the join; what follows is the end of the recording, where the program stops.
    if looped[:CHANNELS * wanted] != twice[:CHANNELS * wanted]:
        i = next(i for i in range(CHANNELS * wanted) if looped[i] != twice[i])
        sys.exit("they differ from %.4f s on" % (i / CHANNELS / RATE))
    print("identical over %.1f s: both passes and the join at %.1f s"
          % (wanted / RATE, wanted / 2 / RATE))
    return 0


def clap(path, clap_wav):
    loud = sum(1 for s in samples(path)[::CHANNELS] if abs(s) > 0.01) / RATE
    with wave.open(clap_wav) as clap_file:
        length = clap_file.getnframes() / clap_file.getframerate()
    print("%.2f s of sound above silence; the clap lasts %.2f s" % (loud, length))
    return 0 if 0 < loud <= 2 * length else 1


def figure(path):
    data = samples(path)
    loud = sum(1 for x in data[::CHANNELS] if abs(x) > 1e-3)
    print("%.1f s rendered, %.1f s of it sounding" % (len(data) / CHANNELS / RATE, loud / RATE))
    return 0


def wait(path, seconds):
    # A recording that falls short is told by the check that reads it.
    wait_sound(path, seconds)
    return 0


def main(argv):
    commands = {"wait-sound": (wait, 2),
                "same-sound": (same_sound, 3), "clap": (clap, 2), "figure": (figure, 1)}
    if len(argv) < 2 or argv[1] not in commands or len(argv) - 2 != commands[argv[1]][1]:
        print(__doc__)
        return 2
    return commands[argv[1]][0](*argv[2:])


if __name__ == "__main__":
    sys.exit(main(sys.argv))

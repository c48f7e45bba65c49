#!/usr/bin/env python3
"""Renders a music file with timidity and listens to the result: it must sound for the length
its tempo map gives, without silent stretches or clipping, and when played twice in a row the
join must carry on at the level around it, the way the game's player loops it."""

import math
import os
import statistics
import subprocess
import sys

from check_midi import gather
from smf_reader import MidiError, read_midi_file
from wav_reader import WavError, read_wav_file

# The build's own file writer, one folder up, writes the doubled file.
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from smf_writer import header_chunk, track_chunk, variable_length  # noqa: E402

RATE = 22050
WINDOW_S = 0.5
SILENT_DB = -55.0
END_TOLERANCE_S = 1.5  # the last notes and the reverb ring out a little past the end


def encode_track(events):
    body = bytearray()
    now = 0
    for event in events:
        body += variable_length(event.tick - now)
        now = event.tick
        if event.status == 0xFF:
            body += bytes([0xFF, event.meta]) + variable_length(len(event.data)) + event.data
        elif event.status in (0xF0, 0xF7):
            body += bytes([event.status]) + variable_length(len(event.data)) + event.data
        else:
            body += bytes([event.status]) + event.data
    return track_chunk(body)


def twice_in_a_row(midi, end_tick):
    """The file's events, then all of them again from its end: what a looping player plays."""
    tracks = []
    for track in midi.tracks:
        body = [e for e in track if not (e.status == 0xFF and e.meta == 0x2F)]
        again = [type(e)(e.tick + end_tick, e.status, e.data, e.meta) for e in body]
        end = type(track[-1])(2 * end_tick, 0xFF, b"", 0x2F)
        tracks.append(encode_track(body + again + [end]))
    return header_chunk(len(tracks), midi.division) + b"".join(tracks)


def render(midi_path, wav_path):
    result = subprocess.run(["timidity", "-Ow", "--output-mono", "-s", str(RATE), "-o", wav_path,
                             midi_path], capture_output=True, text=True, check=False)
    if result.returncode != 0:
        raise WavError(f"timidity failed: {result.stderr.strip() or result.stdout.strip()}")
    return read_wav_file(wav_path)


def window_levels(wav):
    samples = wav.mono()
    size = int(WINDOW_S * wav.rate)
    levels = []
    for start in range(0, len(samples) - size + 1, size):
        chunk = samples[start : start + size]
        power = sum(v * v for v in chunk) / size
        levels.append(20.0 * math.log10(max(math.sqrt(power), 1e-3) / 32768.0))
    return levels


def audible_end(levels, typical):
    """Where the music stops: the end of the last window within 20 dB of the typical level."""
    loud = [i for i, level in enumerate(levels) if level >= typical - 20.0]
    return (loud[-1] + 1) * WINDOW_S if loud else 0.0


def render_problems(wav, seconds):
    problems = []
    levels = window_levels(wav)
    playing = levels[: int(seconds / WINDOW_S)]
    if not playing:
        return ["nothing rendered"]
    if wav.seconds() < seconds - 0.3:
        problems.append(f"renders to {wav.seconds():.1f} s, the score says {seconds:.1f} s")
    end = audible_end(levels, statistics.median(playing))
    if abs(end - seconds) > END_TOLERANCE_S:
        problems.append(f"the sound stops at {end:.1f} s, the score ends at {seconds:.1f} s")
    silent = [i * WINDOW_S for i, level in enumerate(playing) if level < SILENT_DB]
    if silent:
        shown = ", ".join(f"{t:.1f}" for t in silent[:6])
        problems.append(f"silent windows at {shown} s while the music should play")
    if statistics.median(playing) < -40.0:
        problems.append(f"median level {statistics.median(playing):.1f} dBFS: barely audible")
    clipped = sum(1 for v in wav.samples if abs(v) >= 32767)
    if clipped > len(wav.samples) * 0.0005:
        problems.append(f"{clipped} samples at full scale: the render clips")
    return problems


def seam_problems(wav, seconds):
    """The half seconds either side of the join sound, at a level close to each other."""
    levels = window_levels(wav)
    join = round(seconds / WINDOW_S)
    if join + 1 >= len(levels):
        return ["the twice-played render stops at the join"]
    typical = statistics.median(levels[:join])
    before, after = levels[join - 1], levels[join]
    problems = []
    for name, level in (("before", before), ("after", after)):
        if level < typical - 15.0:
            problems.append(f"the join is nearly silent {name} it ({level:.1f} dBFS against "
                            f"a typical {typical:.1f})")
    if abs(after - before) > 12.0:
        problems.append(f"the level jumps by {after - before:+.1f} dB at the join")
    return problems


def main(midi_path, work_dir):
    os.makedirs(work_dir, exist_ok=True)
    stem = os.path.splitext(os.path.basename(midi_path))[0]
    try:
        midi = read_midi_file(midi_path)
        music = gather(midi)
        seconds = music.seconds()
        once = render(midi_path, os.path.join(work_dir, f"{stem}.wav"))
        looped_path = os.path.join(work_dir, f"{stem}-twice.mid")
        with open(looped_path, "wb") as handle:
            handle.write(twice_in_a_row(midi, music.end_tick))
        twice = render(looped_path, os.path.join(work_dir, f"{stem}-twice.wav"))
    except (OSError, MidiError, WavError) as error:
        print(f"{midi_path}: {error}")
        return 1
    problems = render_problems(once, seconds)
    problems += [f"played twice: {p}" for p in render_problems(twice, 2 * seconds)]
    problems += seam_problems(twice, seconds)
    levels = window_levels(once)
    print(f"{midi_path}: score {seconds:.1f} s, render {once.seconds():.1f} s, twice "
          f"{twice.seconds():.1f} s, median level {statistics.median(levels):.1f} dBFS")
    for problem in problems:
        print(f"  problem: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: check_render.py music.mid WORK_DIR")
    sys.exit(main(sys.argv[1], sys.argv[2]))

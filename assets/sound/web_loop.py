#!/usr/bin/env python3
"""Makes a piece's loop for the browser: the piece played twice in a row by FluidSynth's command
line with the sound font and settings kerimo2 plays it with, the second pass cut out (so that the
notes still ringing when the first pass ends carry into the loop's start, as they do when kerimo2
loops), compressed as Ogg Vorbis, its length in samples written beside it for the page.

    web_loop.py piece MIDI SOUNDFONT WORK_DIR OGG   the loop of one piece
    web_loop.py index JSON LENGTH_FILE...           the lengths of all loops in one file

FluidSynth's player counts time in whole milliseconds, so a pass lasts the piece's length cut to
whole milliseconds; at 48 kHz that is a whole number of samples and of the synthesizer's 64-sample
blocks, so every pass is rendered exactly alike and the loop has no seam."""

import json
import os
import subprocess
import sys
import wave

CHECKS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "checks")
sys.path.insert(0, CHECKS)
from check_midi import gather  # noqa: E402
from check_render import twice_in_a_row  # noqa: E402
from smf_reader import MidiError, read_midi_file  # noqa: E402

RATE = 48000  # Opus's and most browsers' own rate: the page plays the loop without resampling
BITRATE_KBPS = 64


def pass_frames(milliseconds):
    return milliseconds * RATE // 1000


def piece_milliseconds(midi):
    return int(gather(midi).seconds() * 1000 + 1e-6)


def render(midi_path, sound_font, wav_path):
    # Reverb and chorus off, as kerimo2 plays the music; FluidSynth's default gain, as kerimo2's.
    command = ["fluidsynth", "-q", "-n", "-i", "-F", wav_path, "-r", str(RATE), "-T", "wav",
               "-O", "s16", "-o", "synth.reverb.active=0", "-o", "synth.chorus.active=0",
               sound_font, midi_path]
    result = subprocess.run(command, capture_output=True, text=True, check=False)
    if result.returncode != 0 or not os.path.exists(wav_path):
        raise OSError(f"fluidsynth failed: {result.stderr.strip() or result.stdout.strip()}")


def cut_second_pass(twice_path, loop_path, frames):
    with wave.open(twice_path, "rb") as source:
        if source.getframerate() != RATE or source.getnframes() < 2 * frames:
            raise OSError(f"{twice_path}: {source.getnframes()} frames at "
                          f"{source.getframerate()} Hz, want two passes of {frames} at {RATE}")
        source.setpos(frames)
        body = source.readframes(frames)
        with wave.open(loop_path, "wb") as out:
            out.setnchannels(source.getnchannels())
            out.setsampwidth(source.getsampwidth())
            out.setframerate(RATE)
            out.writeframes(body)


def encode(loop_path, ogg_path):
    result = subprocess.run(["oggenc", "-Q", "-b", str(BITRATE_KBPS), "-o", ogg_path, loop_path],
                            capture_output=True, text=True, check=False)
    if result.returncode != 0:
        raise OSError(f"oggenc failed: {result.stderr.strip()}")


def make_piece(midi_path, sound_font, work_dir, ogg_path):
    os.makedirs(work_dir, exist_ok=True)
    stem = os.path.splitext(os.path.basename(midi_path))[0]
    midi = read_midi_file(midi_path)
    frames = pass_frames(piece_milliseconds(midi))
    twice_midi = os.path.join(work_dir, f"{stem}-twice.mid")
    with open(twice_midi, "wb") as handle:
        handle.write(twice_in_a_row(midi, gather(midi).end_tick))
    twice_wav = os.path.join(work_dir, f"{stem}-twice.wav")
    render(twice_midi, sound_font, twice_wav)
    loop_wav = os.path.join(work_dir, f"{stem}-loop.wav")
    cut_second_pass(twice_wav, loop_wav, frames)
    encode(loop_wav, ogg_path)
    with open(os.path.join(work_dir, f"{stem}-length.json"), "w", encoding="utf-8") as handle:
        json.dump({"piece": stem, "file": os.path.basename(ogg_path), "frames": frames,
                   "rate": RATE}, handle)
    print(f"{stem}: loop of {frames} samples at {RATE} Hz, {os.path.getsize(ogg_path)} bytes")


def make_index(json_path, length_files):
    loops = {}
    for path in length_files:
        with open(path, encoding="utf-8") as handle:
            entry = json.load(handle)
        loops[entry.pop("piece")] = entry
    with open(json_path, "w", encoding="utf-8") as handle:
        json.dump({"loops": loops}, handle, indent=1, sort_keys=True)
        handle.write("\n")


def main(argv):
    try:
        if len(argv) == 6 and argv[1] == "piece":
            make_piece(*argv[2:])
        elif len(argv) >= 4 and argv[1] == "index":
            make_index(argv[2], argv[3:])
        else:
            print(__doc__)
            return 2
    except (OSError, MidiError, ValueError) as error:
        print(f"web_loop: {error}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

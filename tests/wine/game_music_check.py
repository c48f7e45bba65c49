#!/usr/bin/python3
"""Checks of the game's music for tests/wine/game_e2e.sh, from the log of the logging MIDI mapper
(tests/wine/midimap_logger: one line per message, "<ms> open|close|reset|short <hex bytes>").
Times are milliseconds of the same clock as Wine's QueryPerformanceCounter, which the test reads
on its side as Linux's raw monotonic clock.

A stop of the music shows in the log as the output closed or reset, or as "all sound off"
(control change 120); a piece starts with the first notes after such a stop or after the output
was opened.

  game_music_check.py plays LOG SONG FROM_MS TO_MS
        a piece is started after FROM that opens with the first notes of SONG (a .mid file),
        and its notes sound until TO
  game_music_check.py stops LOG AT_MS [SONG]
        the music stops soon after AT; with SONG, the next notes are those SONG opens with, else
        no note sounds any more
Exit code 0 when the check holds; 1 with the reasons on standard output when not.
"""

import sys
from pathlib import Path

# The sound checks' own reader of Standard MIDI Files; no byte code is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "assets" / "sound" / "checks"))
from smf_reader import read_midi_file  # noqa: E402

# From a key press to the game's call: the key travels through the X server, Wine and the
# window's message queue.
REACTION_MS = 500
# Notes of one chord leave the stream together.
CHORD_MS = 20
ENOUGH_NOTES = 3


def read_log(path):
    entries = []
    for line in Path(path).read_text().splitlines():
        parts = line.split()
        if len(parts) < 2:
            continue
        entries.append((float(parts[0]), parts[1], [int(b, 16) for b in parts[2:]]))
    return entries


def is_note_on(entry):
    _, kind, data = entry
    return kind == "short" and len(data) == 3 and data[0] & 0xF0 == 0x90 and data[2] > 0


def is_stop(entry):
    _, kind, data = entry
    if kind in ("open", "close", "reset"):
        return True
    return kind == "short" and len(data) == 3 and data[0] & 0xF0 == 0xB0 and data[1] == 120


def first_chord_of_song(path):
    midi = read_midi_file(path)
    notes = [e for track in midi.tracks for e in track if e.kind == 0x90 and e.data[1] > 0]
    first = min(e.tick for e in notes)
    return sorted((e.channel, e.data[0]) for e in notes if e.tick == first)


def chord_from(entries, index):
    """The (channel, key) of the first notes from entries[index] on."""
    notes = [e for e in entries[index:] if is_note_on(e)]
    if not notes:
        return []
    first = notes[0][0]
    return sorted((e[2][0] & 0x0F, e[2][1]) for e in notes if e[0] - first <= CHORD_MS)


def plays(log, song, start, end):
    problems = []
    entries = read_log(log)
    # The piece wanted begins at the first stop (or opening of the output) after FROM; notes
    # before it belong to the music that played until then.
    began = [i for i, e in enumerate(entries) if is_stop(e) and start <= e[0] <= end]
    if not began:
        problems.append(f"no piece was started between {start:.0f} and {end:.0f} ms")
        return report(problems, "")
    notes = [e for e in entries[began[0]:] if is_note_on(e) and e[0] <= end]
    if len(notes) < ENOUGH_NOTES:
        problems.append(f"only {len(notes)} notes sounded between {start:.0f} and {end:.0f} ms")
    wanted = first_chord_of_song(song)
    got = chord_from(entries, began[0])
    if got != wanted:
        problems.append(f"the piece opens with (channel, key) {got}, {Path(song).name} with "
                        f"{wanted}")
    return report(problems, f"{len(notes)} notes of {Path(song).name} between {start:.0f} and "
                            f"{end:.0f} ms")


def stops(log, at, song=None):
    problems = []
    entries = read_log(log)
    later = [i for i, e in enumerate(entries) if is_stop(e) and e[0] >= at]
    if not later or entries[later[0]][0] - at > REACTION_MS:
        problems.append(f"the music did not stop within {REACTION_MS} ms after {at:.0f} ms")
        return report(problems, "")
    stop = later[0]
    stopped = entries[stop][0]
    if song is None:
        sounding = [e for e in entries[stop:] if is_note_on(e)]
        if sounding:
            problems.append(f"after the stop at {stopped:.0f} ms {len(sounding)} notes sounded")
        return report(problems, f"music stopped {stopped - at:.0f} ms after {at:.0f} ms; nothing "
                                f"sounded afterwards")
    wanted = first_chord_of_song(song)
    got = chord_from(entries, stop)
    if got != wanted:
        problems.append(f"after the stop the next notes are {got}, {Path(song).name} opens with "
                        f"{wanted}")
    return report(problems, f"music stopped {stopped - at:.0f} ms after {at:.0f} ms, then "
                            f"{Path(song).name} started")


def report(problems, passed):
    for problem in problems:
        print(problem)
    if not problems:
        print(passed)
    return 1 if problems else 0


def main(argv):
    args = argv[2:]
    if len(argv) > 1 and argv[1] == "plays" and len(args) == 4:
        return plays(args[0], args[1], float(args[2]), float(args[3]))
    if len(argv) > 1 and argv[1] == "stops" and len(args) in (2, 3):
        return stops(args[0], float(args[1]), args[2] if len(args) == 3 else None)
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))

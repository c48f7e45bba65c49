#!/usr/bin/env python3
"""Checks a music file of the game: it parses, uses General MIDI instruments on at least three
channels, lasts at least a minute by its tempo map, releases every note, stays in its key, and
ends on a bar line with no silence at the seam, so that playing it again from the start loops
without a hitch."""

import sys
from dataclasses import dataclass, field

from smf_reader import MidiError, read_midi_file

DRUM_CHANNEL = 9  # channel 10 as players count
MAJOR_SCALE = {0, 2, 4, 5, 7, 9, 11}
MINOR_SCALE = {0, 2, 3, 5, 7, 8, 10, 11}  # natural minor with the leading note
# Tonic of each key signature (sharps positive), major and minor.
MAJOR_TONICS = {n: (7 * n) % 12 for n in range(-7, 8)}
MINOR_TONICS = {n: (7 * n + 9) % 12 for n in range(-7, 8)}


@dataclass
class Music:
    """What the checks learn about a file."""

    division: int
    end_tick: int = 0
    tempos: list = field(default_factory=list)  # (tick, microseconds per quarter)
    meters: list = field(default_factory=list)  # (tick, beats, unit)
    key: tuple = None  # (sharps, minor)
    programs: dict = field(default_factory=dict)  # channel -> first (tick, program)
    notes: list = field(default_factory=list)  # (start, end, channel, key)
    problems: list = field(default_factory=list)

    def seconds_at(self, tick):
        seconds = 0.0
        at, tempo = 0, 500000
        for change_tick, change in self.tempos:
            if change_tick >= tick:
                break
            seconds += (change_tick - at) * tempo / self.division / 1e6
            at, tempo = change_tick, change
        return seconds + (tick - at) * tempo / self.division / 1e6

    def seconds(self):
        return self.seconds_at(self.end_tick)

    def bar_ticks_at(self, tick):
        beats, unit = 4, 4
        for change_tick, change_beats, change_unit in self.meters:
            if change_tick <= tick:
                beats, unit = change_beats, change_unit
        return self.division * 4 * beats // unit

    def on_bar_line(self, tick):
        """Walks the bars from the start through every change of meter."""
        position = 0
        while position < tick:
            position += self.bar_ticks_at(position)
        return position == tick


def gather(midi):
    music = Music(division=midi.division)
    sounding = {}
    events = sorted(((e.tick, index, e) for index, track in enumerate(midi.tracks)
                     for e in track), key=lambda item: (item[0], item[1]))
    for tick, _, event in events:
        music.end_tick = max(music.end_tick, tick)
        if event.status == 0xFF:
            if event.meta == 0x51 and len(event.data) == 3:
                music.tempos.append((tick, int.from_bytes(event.data, "big")))
            elif event.meta == 0x58 and len(event.data) == 4:
                music.meters.append((tick, event.data[0], 2 ** event.data[1]))
            elif event.meta == 0x59 and len(event.data) == 2:
                music.key = (int.from_bytes(event.data[:1], "big", signed=True), event.data[1])
            continue
        if event.status >= 0xF0:
            continue
        channel, kind = event.channel, event.kind
        if kind == 0xC0:
            music.programs.setdefault(channel, (tick, event.data[0]))
        elif kind == 0x90 and event.data[1] > 0:
            if (channel, event.data[0]) in sounding:
                music.problems.append(f"channel {channel + 1} key {event.data[0]} struck again "
                                      f"at tick {tick} while it still sounds")
            sounding[(channel, event.data[0])] = tick
        elif kind in (0x80, 0x90):
            start = sounding.pop((channel, event.data[0]), None)
            if start is None:
                music.problems.append(f"channel {channel + 1} key {event.data[0]} released at "
                                      f"tick {tick} without being struck")
            else:
                music.notes.append((start, tick, channel, event.data[0]))
    for (channel, key), start in sorted(sounding.items()):
        music.problems.append(f"channel {channel + 1} key {key} struck at tick {start} "
                              "is never released")
    return music


def music_problems(music, shortest_seconds=60.0):
    problems = list(music.problems)
    channels = {note[2] for note in music.notes}
    if len(channels) < 3:
        problems.append(f"notes on {len(channels)} channel(s): want melody, bass and more")
    for channel in sorted(channels - {DRUM_CHANNEL}):
        first_note = min(note[0] for note in music.notes if note[2] == channel)
        if channel not in music.programs or music.programs[channel][0] > first_note:
            problems.append(f"channel {channel + 1} plays before any General MIDI program")
    if not music.tempos:
        problems.append("no tempo: players would fall back to 120 bpm")
    if music.seconds() < shortest_seconds:
        problems.append(f"lasts {music.seconds():.1f} s: want at least {shortest_seconds:g} s")
    if not music.on_bar_line(music.end_tick):
        problems.append(f"ends at tick {music.end_tick}, inside a bar: the loop would limp")
    if music.notes:
        lead_in = min(note[0] for note in music.notes)
        last_release = max(note[1] for note in music.notes)
        gap = lead_in + music.end_tick - last_release
        beat = music.division * 4 // (music.meters[0][2] if music.meters else 4)
        if gap > beat:
            problems.append(f"{gap} ticks of silence where the end meets the start "
                            f"(more than a beat of {beat})")
    problems.extend(key_problems(music))
    return problems


def key_problems(music):
    if music.key is None:
        return ["no key signature"]
    sharps, minor = music.key
    if not -7 <= sharps <= 7:
        return [f"key signature with {sharps} sharps"]
    tonic = (MINOR_TONICS if minor else MAJOR_TONICS)[sharps]
    scale = MINOR_SCALE if minor else MAJOR_SCALE
    pitched = [note[3] for note in music.notes if note[2] != DRUM_CHANNEL]
    outside = [key for key in pitched if (key - tonic) % 12 not in scale]
    if pitched and len(outside) > 0.12 * len(pitched):
        return [f"{len(outside)} of {len(pitched)} notes lie outside the key: a clear key "
                "keeps most notes in its scale"]
    return []


def main(path):
    try:
        music = gather(read_midi_file(path))
    except (OSError, MidiError) as error:
        print(f"{path}: {error}")
        return 1
    problems = music_problems(music)
    channels = sorted({note[2] + 1 for note in music.notes})
    print(f"{path}: {music.seconds():.1f} s, {len(music.notes)} notes on channels {channels}")
    for problem in problems:
        print(f"  problem: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: check_midi.py music.mid")
    sys.exit(main(sys.argv[1]))

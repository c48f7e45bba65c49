#!/usr/bin/env python3
"""Compiles a music score of ours (plain text, see README.md) into a Standard MIDI File.

The score names its tracks with General MIDI instruments, holds its music in named parts whose
lines are bar-checked, and plays the parts in the order of its `play` line. The whole file is made
to loop: every track ends on the same bar line and no note sounds past it.
"""

import itertools
import math
import re
import sys
from dataclasses import dataclass, field

import smf_writer

TICKS_PER_QUARTER = 480
WHOLE = 4 * TICKS_PER_QUARTER

DYNAMICS = {"pp": 40, "p": 54, "mp": 68, "mf": 82, "f": 96, "ff": 110}
ACCENT = 16

# General MIDI percussion keys on channel 10 (the General MIDI level 1 set, keys 35 to 81).
DRUM_KEYS = {
    "kick": 36, "kick2": 35, "stick": 37, "snare": 38, "clap": 39, "snare2": 40,
    "tomfloor": 41, "hat": 42, "tomfloorhigh": 43, "pedalhat": 44, "tomlow": 45, "ohat": 46,
    "tommid": 47, "tomhigh": 50, "crash": 49, "ride": 51, "ridebell": 53, "tamb": 54,
    "splash": 55, "cowbell": 56, "bongohi": 60, "bongolo": 61, "congahi": 63, "congalo": 64,
    "cabasa": 69, "maracas": 70, "claves": 75, "blockhi": 76, "blocklo": 77,
    "mutetriangle": 80, "triangle": 81,
}

NOTE_STEPS = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}

# Sharps (+) or flats (-) of each key signature, for the key signature meta event.
MAJOR_SIGNATURES = {"c": 0, "g": 1, "d": 2, "a": 3, "e": 4, "b": 5, "f#": 6, "c#": 7,
                    "f": -1, "bb": -2, "eb": -3, "ab": -4, "db": -5, "gb": -6, "cb": -7}
MINOR_SIGNATURES = {"a": 0, "e": 1, "b": 2, "f#": 3, "c#": 4, "g#": 5, "d#": 6, "a#": 7,
                    "d": -1, "g": -2, "c": -3, "f": -4, "bb": -5, "eb": -6, "ab": -7}

NOTE_RE = re.compile(r"^([a-g])(##|#|bb|b)?(\d)?$")
DURATION_RE = re.compile(r"^/(\d+)(\.*)$")
REPEAT_END_RE = re.compile(r"^:\|(?:x(\d+))?$")
DYNAMIC_RE = re.compile(r"^!(pp|p|mp|mf|f|ff|v(\d+))$")


class ScoreError(Exception):
    def __init__(self, line, message):
        super().__init__(f"line {line}: {message}" if line else message)
        self.line = line


@dataclass
class Track:
    name: str
    drums: bool
    program: int = 0  # GM program number as printed in the GM table, 1 to 128
    channel: int = 0  # 1 to 16
    volume: int = 100
    pan: int = 64
    reverb: int = 40
    chorus: int = 0
    gate: int = 90  # percent of the written length that a note sounds
    level: str = "mf"
    release: int = 100  # percent of the instrument's own release time


@dataclass
class Part:
    name: str
    line: int
    like: str = ""
    lines: dict = field(default_factory=dict)  # track name -> list of (line, text)


@dataclass
class Score:
    title: str = ""
    tempo: float = 0.0
    meter: tuple = (4, 4)
    key: tuple = ("c", "major")
    tracks: list = field(default_factory=list)
    parts: dict = field(default_factory=dict)
    form: list = field(default_factory=list)

    def bar_ticks(self):
        return WHOLE * self.meter[0] // self.meter[1]

    def track(self, name):
        for track in self.tracks:
            if track.name == name:
                return track
        return None


@dataclass
class Note:
    start: int
    length: int
    key: int
    velocity: int
    tie: bool = False


@dataclass
class Song:
    """A compiled score: absolute ticks from the start, every track ending at `length`."""

    score: Score
    length: int
    notes: dict  # track name -> list of Note

    def seconds(self):
        return self.length / TICKS_PER_QUARTER * 60.0 / self.score.tempo


# --------------------------------------------------------------------------------------------
# Reading the score's lines


def parse_score(text):
    score = Score()
    part = None
    for number, raw in enumerate(text.splitlines(), start=1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("title "):
            match = re.match(r'^title\s+"([^"]*)"', line)
            if not match:
                raise ScoreError(number, 'title wants a quoted text: title "Name"')
            score.title = match.group(1)
            continue
        # Sharps are written with '#', so a comment must be set off by a space: "  # ...".
        line = re.split(r"(?:^|\s)#\s", line, maxsplit=1)[0].strip()
        words = line.split()
        head = re.match(r"[^\s|]+", line).group(0)
        if part is None:
            parse_header(score, head, words, number)
            if head == "part":
                part = start_part(score, words, number)
            continue
        if head == "end":
            part = None
        elif score.track(head):
            part.lines.setdefault(head, []).append((number, line[len(head):]))
        else:
            raise ScoreError(number, f"unknown track '{head}' in part {part.name}")
    if part is not None:
        raise ScoreError(part.line, f"part {part.name} has no 'end'")
    check_header(score)
    return score


def parse_header(score, head, words, number):
    if head == "part":
        return
    if head == "tempo":
        score.tempo = number_word(words, 1, number, 20, 300)
    elif head == "meter":
        match = re.match(r"^(\d+)/(1|2|4|8|16)$", words[1] if len(words) > 1 else "")
        if not match:
            raise ScoreError(number, "meter wants beats/unit, e.g. meter 3/4")
        score.meter = (int(match.group(1)), int(match.group(2)))
    elif head == "key":
        if len(words) != 3 or words[2] not in ("major", "minor"):
            raise ScoreError(number, "key wants a tonic and major or minor, e.g. key Bb major")
        table = MAJOR_SIGNATURES if words[2] == "major" else MINOR_SIGNATURES
        if words[1].lower() not in table:
            raise ScoreError(number, f"no key signature for {words[1]} {words[2]}")
        score.key = (words[1].lower(), words[2])
    elif head == "track":
        score.tracks.append(parse_track(score, words, number))
    elif head == "play":
        for word in words[1:]:
            name, _, times = word.partition("*")
            count = int(times) if times.isdigit() else 1
            if times and not times.isdigit():
                raise ScoreError(number, f"bad repeat count in '{word}'")
            score.form.extend([(name, number)] * count)
    else:
        raise ScoreError(number, f"unknown heading '{head}' (outside a part)")


def number_word(words, index, number, low, high):
    try:
        value = float(words[index])
    except (IndexError, ValueError):
        raise ScoreError(number, f"'{words[0]}' wants a number") from None
    if not low <= value <= high:
        raise ScoreError(number, f"'{words[0]}' must lie between {low} and {high}")
    return value


def parse_track(score, words, number):
    if len(words) < 2 or not re.match(r"^[a-z][a-z0-9_]*$", words[1]):
        raise ScoreError(number, "track wants a lower-case name")
    if score.track(words[1]):
        raise ScoreError(number, f"track '{words[1]}' is named twice")
    track = Track(name=words[1], drums=False)
    settings = words[2:]
    index = 0
    limits = {"program": (1, 128), "channel": (1, 16), "volume": (0, 127), "pan": (0, 127),
              "reverb": (0, 127), "chorus": (0, 127), "gate": (10, 100), "release": (10, 1000)}
    while index < len(settings):
        word = settings[index]
        if word == "drums":
            track.drums = True
            track.channel = 10
            track.gate = 50
            index += 1
        elif word == "level" and index + 1 < len(settings):
            if settings[index + 1] not in DYNAMICS:
                raise ScoreError(number, f"unknown level '{settings[index + 1]}'")
            track.level = settings[index + 1]
            index += 2
        elif word in limits and index + 1 < len(settings):
            value = number_word(settings, index + 1, number, *limits[word])
            setattr(track, word, int(value))
            index += 2
        else:
            raise ScoreError(number, f"unknown track setting '{word}'")
    if not track.drums and track.program == 0:
        raise ScoreError(number, f"track '{track.name}' needs a program (1 to 128) or drums")
    return track


def start_part(score, words, number):
    if len(words) not in (2, 4) or (len(words) == 4 and words[2] != "like"):
        raise ScoreError(number, "part wants a name, optionally 'like' another part")
    if words[1] in score.parts:
        raise ScoreError(number, f"part '{words[1]}' is defined twice")
    part = Part(name=words[1], line=number, like=words[3] if len(words) == 4 else "")
    if part.like and part.like not in score.parts:
        raise ScoreError(number, f"part '{part.like}' must come before '{part.name}'")
    score.parts[part.name] = part
    return part


def check_header(score):
    if not score.tempo:
        raise ScoreError(1, "the score has no tempo")
    if not score.tracks:
        raise ScoreError(1, "the score has no tracks")
    if not score.form:
        raise ScoreError(1, "the score has no play line")
    for name, number in score.form:
        if name not in score.parts:
            raise ScoreError(number, f"play names an unknown part '{name}'")
    used = {}
    next_channel = 1
    for track in score.tracks:
        if track.channel == 0:
            while next_channel in used or next_channel == 10:
                next_channel += 1
            track.channel = next_channel
        if track.channel in used and not (track.drums and score.track(used[track.channel]).drums):
            raise ScoreError(1, f"tracks {used[track.channel]} and {track.name} share a channel")
        used[track.channel] = track.name


# --------------------------------------------------------------------------------------------
# Turning a track's line of a part into notes


def tokenize(lines):
    """Splits the text into (line, token); a chord in brackets stays one token."""
    tokens = []
    for number, text in lines:
        for match in re.finditer(r"\[[^\]]*\]\S*|\S+", text):
            tokens.append((number, match.group(0)))
    return tokens


def expand_repeats(tokens):
    """Unfolds |: ... :| (twice, or :|xN for N times) and % (the bar before, once more).

    A copy starts from the octave, length and loudness that held where the original started, so
    that repeating a passage never shifts its notes.
    """
    out = []
    marks = itertools.count()

    def save(number):
        mark = next(marks)
        out.append((number, ("save", mark)))
        return mark

    first = tokens[0][0] if tokens else 0
    bar_save = save(first)
    bar_start = len(out)
    previous_bar = None
    repeat = None  # (save id, index in out) of an open |:

    def close_bar(number):
        nonlocal previous_bar, bar_save, bar_start
        out.append((number, "|"))
        body = out[bar_start:-1]
        if body:
            previous_bar = (bar_save, body)
        bar_save = save(number)
        bar_start = len(out)

    for number, token in tokens:
        if token == "%":
            if previous_bar is None:
                raise ScoreError(number, "'%' has no bar before it to repeat")
            out.append((number, ("restore", previous_bar[0])))
            out.extend(previous_bar[1])
            continue
        if token == "|:":
            if repeat is not None:
                raise ScoreError(number, "repeats cannot nest")
            close_bar(number)
            repeat = (bar_save, len(out))
            continue
        match = REPEAT_END_RE.match(token)
        if match:
            if repeat is None:
                raise ScoreError(number, "':|' without '|:'")
            times = int(match.group(1) or 2)
            if times < 2:
                raise ScoreError(number, "a repeat plays at least twice")
            close_bar(number)
            section = out[repeat[1]:]
            for _ in range(times - 1):
                out.append((number, ("restore", repeat[0])))
                out.extend(section)
            repeat = None
            bar_save = save(number)
            bar_start = len(out)
            continue
        if token == "|":
            close_bar(number)
            continue
        out.append((number, token))
    if repeat is not None:
        raise ScoreError(tokens[-1][0], "'|:' without ':|'")
    return out


def split_duration(token):
    """Splits 'c5/8.~>' into ('c5', '/8.', tie, accent)."""
    accent = token.endswith(">")
    if accent:
        token = token[:-1]
    tie = token.endswith("~")
    if tie:
        token = token[:-1]
    if token.startswith("["):
        close = token.index("]")
        return token[: close + 1], token[close + 1:], tie, accent
    slash = token.find("/")
    if slash < 0:
        return token, "", tie, accent
    return token[:slash], token[slash:], tie, accent


def duration_ticks(text, number):
    match = DURATION_RE.match(text)
    if not match:
        raise ScoreError(number, f"bad duration '{text}' (write /1 /2 /4 /8 /16, /12 for triplets)")
    divisor = int(match.group(1))
    if divisor == 0 or WHOLE % divisor:
        raise ScoreError(number, f"duration /{divisor} does not fall on the tick grid")
    base = WHOLE // divisor
    ticks = base
    for _ in match.group(2):
        base //= 2
        ticks += base
    return ticks


class Voice:
    """The reading state of one track through one part: time, octave and length carry on."""

    def __init__(self, score, track, part_name):
        self.score = score
        self.track = track
        self.part_name = part_name
        self.time = 0
        self.last_bar = 0
        self.octave = None
        self.length = None
        self.velocity = DYNAMICS[track.level]
        self.notes = []
        self.saved = {}

    def pitch(self, text, number):
        if self.track.drums:
            if text not in DRUM_KEYS:
                raise ScoreError(number, f"unknown drum '{text}'")
            return DRUM_KEYS[text]
        match = NOTE_RE.match(text)
        if not match:
            raise ScoreError(number, f"cannot read note '{text}'")
        letter, accidental, octave = match.groups()
        if octave is not None:
            self.octave = int(octave)
        if self.octave is None:
            raise ScoreError(number, f"'{text}': the first note of a part needs its octave")
        shift = {"#": 1, "##": 2, "b": -1, "bb": -2, None: 0}[accidental]
        key = 12 * (self.octave + 1) + NOTE_STEPS[letter] + shift
        if not 0 <= key <= 127:
            raise ScoreError(number, f"'{text}' lies outside the MIDI range")
        return key

    def bar_line(self, number):
        bar = self.score.bar_ticks()
        if self.time == self.last_bar:
            return  # a line may open with a bar line, and ':| |' is one bar line
        if self.time - self.last_bar != bar:
            beats = (self.time - self.last_bar) / (WHOLE / self.score.meter[1])
            raise ScoreError(number, f"track {self.track.name} in part {self.part_name}: "
                             f"bar holds {beats:g} beats, not {self.score.meter[0]}")
        self.last_bar = self.time

    def read(self, number, token):
        if isinstance(token, tuple):
            kind, mark = token
            if kind == "save":
                self.saved[mark] = (self.octave, self.length, self.velocity)
            else:
                self.octave, self.length, self.velocity = self.saved[mark]
            return
        if token == "|":
            self.bar_line(number)
            return
        match = DYNAMIC_RE.match(token)
        if match:
            level = match.group(1)
            self.velocity = int(match.group(2)) if match.group(2) else DYNAMICS[level]
            if not 1 <= self.velocity <= 127:
                raise ScoreError(number, "a velocity lies between 1 and 127")
            return
        body, duration, tie, accent = split_duration(token)
        if duration:
            self.length = duration_ticks(duration, number)
        if self.length is None:
            raise ScoreError(number, f"'{token}': the first note of a part needs its length")
        if body != "r":
            names = body[1:-1].split() if body.startswith("[") else [body]
            if not names:
                raise ScoreError(number, "an empty chord")
            velocity = min(127, self.velocity + self.metric_weight() + (ACCENT if accent else 0))
            for name in names:
                key = self.pitch(name, number)
                self.notes.append(Note(self.time, self.length, key, velocity, tie))
        elif tie or accent:
            raise ScoreError(number, "a rest cannot be tied or accented")
        self.time += self.length

    def metric_weight(self):
        """The first beat of a bar leans a little, the middle of an even bar a little less."""
        offset = (self.time - self.last_bar) % self.score.bar_ticks()
        if offset == 0:
            return 6
        beats = self.score.meter[0]
        if beats % 2 == 0 and offset == self.score.bar_ticks() // 2:
            return 3
        return 0


def read_part_track(score, track, part, lines):
    voice = Voice(score, track, part.name)
    tokens = expand_repeats(tokenize(lines))
    for number, token in tokens:
        voice.read(number, token)
    if voice.time != voice.last_bar:
        voice.bar_line(tokens[-1][0])
    return voice


def part_lines(score, part):
    lines = {}
    chain = []
    while part is not None:
        chain.append(part)
        part = score.parts.get(part.like) if part.like else None
    for link in reversed(chain):
        lines.update(link.lines)
    return lines


def compile_score(score, times=1):
    """Lays out the parts in the order of the play line (`times` times over) as one Song."""
    notes = {track.name: [] for track in score.tracks}
    read = {}
    for name in {name for name, _ in score.form}:
        part = score.parts[name]
        voices = {}
        for track_name, lines in part_lines(score, part).items():
            voices[track_name] = read_part_track(score, score.track(track_name), part, lines)
        lengths = {voice.time for voice in voices.values()}
        if len(lengths) != 1 or 0 in lengths:
            detail = ", ".join(f"{t} {v.time // score.bar_ticks()}" for t, v in voices.items())
            raise ScoreError(part.line, f"tracks of part {name} differ in bars ({detail})")
        read[name] = (lengths.pop(), voices)
    time = 0
    for _ in range(times):
        for name, _ in score.form:
            length, voices = read[name]
            for track_name, voice in voices.items():
                for note in voice.notes:
                    notes[track_name].append(Note(time + note.start, note.length, note.key,
                                                  note.velocity, note.tie))
            time += length
    for track in score.tracks:
        notes[track.name] = join_ties(score, track, notes[track.name])
    return Song(score=score, length=time, notes=notes)


def join_ties(score, track, notes):
    """Merges each tied note with the note of the same key that starts where it ends."""
    notes.sort(key=lambda n: (n.start, n.key))
    starting = {}
    for note in notes:
        starting.setdefault((note.start, note.key), note)
    joined = []
    absorbed = set()
    for note in notes:
        if id(note) in absorbed:
            continue
        whole = Note(note.start, note.length, note.key, note.velocity)
        current = note
        while current.tie:
            following = starting.get((current.start + current.length, current.key))
            if following is None:
                bar, offset = divmod(current.start, score.bar_ticks())
                beat = offset / (WHOLE // score.meter[1]) + 1
                raise ScoreError(None, f"track {track.name}: the tie in bar {bar + 1} at beat "
                                 f"{beat:g} leads to no note of the same pitch")
            absorbed.add(id(following))
            whole.length += following.length
            current = following
        joined.append(whole)
    return joined


# --------------------------------------------------------------------------------------------
# Writing the Standard MIDI File


def sounding_length(track, note):
    if track.drums:
        return max(1, min(note.length, TICKS_PER_QUARTER // 4) * track.gate // 100)
    return max(TICKS_PER_QUARTER // 16, note.length * track.gate // 100)


def midi_tracks(song):
    score = song.score
    signature = (MAJOR_SIGNATURES if score.key[1] == "major" else MINOR_SIGNATURES)[score.key[0]]
    denominator_power = {1: 0, 2: 1, 4: 2, 8: 3, 16: 4}[score.meter[1]]
    conductor = smf_writer.TrackEvents(score.title or "score")
    conductor.meta(0, 0x58, bytes([score.meter[0], denominator_power, 24, 8]))
    conductor.meta(0, 0x59, bytes([signature & 0xFF, 0 if score.key[1] == "major" else 1]))
    micros = round(60_000_000 / score.tempo)
    conductor.meta(0, 0x51, micros.to_bytes(3, "big"))
    conductor.meta(0, 0x06, b"loopStart")
    conductor.meta(song.length, 0x06, b"loopEnd")
    tracks = [conductor]
    set_up = set()
    for track in score.tracks:
        events = smf_writer.TrackEvents(track.name)
        status = track.channel - 1
        if not track.drums:
            events.channel(0, 0xC0 | status, track.program - 1)
        if track.channel not in set_up:  # drum tracks share channel 10: the first one sets it
            set_up.add(track.channel)
            for controller, value in ((7, track.volume), (10, track.pan), (91, track.reverb),
                                      (93, track.chorus), (11, 127)):
                events.channel(0, 0xB0 | status, controller, value)
            if track.release != 100:
                for controller, value in release_nrpn(track.release):
                    events.channel(0, 0xB0 | status, controller, value)
        for note in song.notes[track.name]:
            end = note.start + min(note.length, sounding_length(track, note))
            events.note(note.start, end, status, note.key, note.velocity)
        tracks.append(events)
    for events in tracks:
        events.end_at(song.length)
    return tracks


def release_nrpn(percent):
    """The controllers that scale a channel's release time to `percent`: a SoundFont NRPN
    (parameter 120/38, the volume envelope's release, in units of 2 timecents around 8192).
    FluidSynth follows it; synthesizers without SoundFonts pass over it. The low byte of the value
    goes first: FluidSynth takes the value when its high byte comes, with the low byte it holds
    then, so that the same value results however often the piece sets it."""
    value = 8192 + round(1200 * math.log2(percent / 100) / 2)
    return ((99, 120), (98, 38), (38, value & 0x7F), (6, value >> 7))


def main(argv):
    import argparse

    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("score")
    parser.add_argument("output")
    parser.add_argument("--times", type=int, default=1,
                        help="write the piece this many times in a row (to hear the loop)")
    args = parser.parse_args(argv)
    try:
        with open(args.score, encoding="utf-8") as handle:
            score = parse_score(handle.read())
        song = compile_score(score, args.times)
    except ScoreError as error:
        print(f"{args.score}: {error}", file=sys.stderr)
        return 1
    smf_writer.write_file(args.output, midi_tracks(song), TICKS_PER_QUARTER)
    bars = song.length // score.bar_ticks()
    print(f"{args.output}: \"{score.title}\", {bars} bars at {score.tempo:g} bpm, "
          f"{song.seconds():.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

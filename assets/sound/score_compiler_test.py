#!/usr/bin/env python3
"""The score language as README.md defines it: pitches, lengths, bars, repeats, ties, parts and
the file that comes out."""

import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "checks"))

import score_compiler  # noqa: E402
import smf_writer  # noqa: E402
from score_compiler import ScoreError, compile_score, parse_score  # noqa: E402
from smf_reader import read_midi_file  # noqa: E402

HEADER = """
title "Test"
tempo 120
meter 4/4
key C major
track lead program 1
track kit drums
"""


def notes_of(body, track="lead", header=HEADER, play="play A"):
    song = compile_score(parse_score(f"{header}\n{body}\n{play}\n"))
    return [(n.start, n.key, n.length) for n in song.notes[track]]


def part(lead, kit=None):
    lines = [f"lead {lead}"] + ([f"kit {kit}"] if kit else [])
    return "part A\n" + "\n".join(lines) + "\nend"


class Notes(unittest.TestCase):
    def test_pitches_lengths_and_what_carries_on(self):
        cases = [
            # octave 4 holds middle C (60); octave and length carry on to the next note
            ("| c4/4 d e f |", [(0, 60, 480), (480, 62, 480), (960, 64, 480), (1440, 65, 480)]),
            ("| f#4/4 bb3 eb5 c##4 |", [(0, 66, 480), (480, 58, 480), (960, 75, 480),
                                        (1440, 62, 480)]),
            # dotted quarter, eighth, triplet eighths, then a rest
            ("| c4/4. d/8 e/12 f g r/4 |", [(0, 60, 720), (720, 62, 240), (960, 64, 160),
                                            (1120, 65, 160), (1280, 67, 160)]),
            ("| [c4 e g]/1 |", [(0, 60, 1920), (0, 64, 1920), (0, 67, 1920)]),
            # a tie joins two notes of one pitch, across the bar line
            ("| r/2 g4/2~ | g4/4 a/2. |", [(960, 67, 1440), (2400, 69, 1440)]),
        ]
        for text, wanted in cases:
            with self.subTest(text):
                self.assertEqual(notes_of(part(text)), wanted)

    def test_repeats_restart_from_the_octave_where_the_passage_began(self):
        # The passage 'b c5 d e' starts in octave 4, carried over from the bar before it. Read
        # on, its 'b' would follow e5 and be b5; a repeat plays it from octave 4 again.
        lead_in = [(0, 64, 480), (480, 65, 480), (960, 67, 480), (1440, 69, 480)]
        passage = [(1920, 71, 480), (2400, 72, 480), (2880, 74, 480), (3360, 76, 480)]
        again = [(t + 1920, k, n) for t, k, n in passage]
        third = [(t + 3840, k, n) for t, k, n in passage]
        cases = [
            ("| e4/4 f g a | b c5 d e | % |", lead_in + passage + again),
            ("| e4/4 f g a |: b c5 d e :|", lead_in + passage + again),
            ("| e4/4 f g a |: b c5 d e :|x3", lead_in + passage + again + third),
        ]
        for text, wanted in cases:
            with self.subTest(text):
                self.assertEqual(notes_of(part(text)), wanted)

    def test_drums_play_general_midi_percussion_keys(self):
        found = notes_of(part("| c4/1 |", "| kick/4 snare hat ohat |"), track="kit")
        self.assertEqual([key for _, key, _ in found], [36, 38, 42, 46])

    def test_loudness_marks_accents_and_the_first_beat(self):
        song = compile_score(parse_score(HEADER + part("| !p c4/4> d !f e f> |") + "\nplay A"))
        # p is 54, f is 96; the first beat leans by 6, the middle of the bar by 3, > adds 16
        self.assertEqual([n.velocity for n in song.notes["lead"]], [76, 54, 99, 112])


class Parts(unittest.TestCase):
    def test_parts_play_in_order_and_a_part_like_another_keeps_its_other_tracks(self):
        body = (part("| c4/1 |", "| kick/1 |")
                + "\npart B like A\nlead | d4/1 |\nend")
        lead = notes_of(body, play="play A B*2")
        kit = notes_of(body, track="kit", play="play A B*2")
        self.assertEqual(lead, [(0, 60, 1920), (1920, 62, 1920), (3840, 62, 1920)])
        self.assertEqual([start for start, _, _ in kit], [0, 1920, 3840])

    def test_mistakes_are_reported_with_their_line(self):
        cases = [
            ("bar too full", part("| c4/2 d/2 e/4 |"), "bar holds 5 beats, not 4"),
            ("bar too short", part("| c4/2 d/4 | e/1 |"), "bar holds 3 beats"),
            ("no octave", part("| c/4 d e f |"), "needs its octave"),
            ("no length", part("| c4 d e f |"), "needs its length"),
            ("not a note", part("| h4/4 d e f |"), "cannot read note 'h4'"),
            ("unknown drum", part("| c4/1 |", "| bongo/1 |"), "unknown drum 'bongo'"),
            ("tie to nothing", part("| c4/2~ d/2 |"), "leads to no note"),
            ("tracks differ", part("| c4/1 |", "| kick/1 | kick/1 |"), "differ in bars"),
            ("unknown track", "part A\nlute | c4/1 |\nend", "unknown track 'lute'"),
            ("open repeat", part("|: c4/1 |"), "'|:' without ':|'"),
        ]
        for name, body, wanted in cases:
            with self.subTest(name), self.assertRaises(ScoreError) as caught:
                notes_of(body)
            self.assertIn(wanted, str(caught.exception))
            if name != "tie to nothing":
                self.assertRegex(str(caught.exception), r"^line \d+:")


class MidiOutput(unittest.TestCase):
    def test_the_file_sets_up_each_channel_and_ends_every_track_on_the_last_bar(self):
        header = HEADER.replace("track lead program 1", "track lead program 74 volume 90")
        score = parse_score(header + part("| c4/2 e/2 | g/1 |", "| kick/2 snare | % |")
                            + "\nplay A")
        song = compile_score(score)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "test.mid")
            smf_writer.write_file(path, score_compiler.midi_tracks(song), 480)
            midi = read_midi_file(path)
        self.assertEqual(len(midi.tracks), 3)
        self.assertEqual({track[-1].tick for track in midi.tracks}, {2 * 1920})
        markers = [e.data for e in midi.tracks[0] if e.status == 0xFF and e.meta == 0x06]
        self.assertEqual(markers, [b"loopStart", b"loopEnd"])
        lead = midi.tracks[1]
        program = [e for e in lead if e.kind == 0xC0]
        self.assertEqual([(e.channel, e.data[0]) for e in program], [(0, 73)])  # flute
        volume = [e.data[1] for e in lead if e.kind == 0xB0 and e.data[0] == 7]
        self.assertEqual(volume, [90])
        ons = [(e.tick, e.data[0]) for e in lead if e.kind == 0x90 and e.data[1]]
        offs = [(e.tick, e.data[0]) for e in lead if e.kind == 0x80]
        self.assertEqual(ons, [(0, 60), (960, 64), (1920, 67)])
        # notes sound for 90 % of their written length unless the track says otherwise
        self.assertEqual(offs, [(864, 60), (1824, 64), (1920 + 1728, 67)])
        kit = midi.tracks[2]
        self.assertTrue(all(e.channel == 9 for e in kit if 0x80 <= e.status < 0xF0))
        # no release setting: no NRPN
        self.assertFalse([e for e in lead if e.kind == 0xB0 and e.data[0] in (98, 99)])

    def test_a_release_setting_scales_the_instruments_release_by_a_soundfont_nrpn(self):
        cases = [(50, 8192 - 600), (200, 8192 + 600), (100 * 2 ** 0.25, 8192 + 150)]
        for percent, wanted in cases:
            with self.subTest(percent):
                self.assertEqual(score_compiler.release_nrpn(percent),
                                 ((99, 120), (98, 38), (38, wanted & 0x7F), (6, wanted >> 7)))
        header = HEADER.replace("track lead program 1", "track lead program 49 release 50")
        song = compile_score(parse_score(header + part("| c4/1 |") + "\nplay A"))
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "test.mid")
            smf_writer.write_file(path, score_compiler.midi_tracks(song), 480)
            lead = read_midi_file(path).tracks[1]
        controllers = [(e.tick, e.data[0], e.data[1]) for e in lead if e.kind == 0xB0]
        self.assertEqual(controllers[-4:], [(0, 99, 120), (0, 98, 38), (0, 38, 40), (0, 6, 59)])
        with self.assertRaises(ScoreError):
            parse_score(HEADER.replace("program 1", "program 1 release 5") + part("| c4/1 |"))


if __name__ == "__main__":
    unittest.main()

"""Tests of the checks of the game's music under Wine, on MIDI mapper logs and a small song
written by the test."""

import contextlib
import io
import shutil
import tempfile
import unittest
from pathlib import Path

import game_music_check as gm


def song_bytes(first_chord):
    """A Standard MIDI File whose first notes, at tick 0, are FIRST_CHORD [(channel, key)], and
    a later note that is no part of it."""
    events = b""
    for channel, key in first_chord:
        events += bytes([0x00, 0x90 | channel, key, 0x64])
    events += bytes([0x60, 0x90, 0x30, 0x64, 0x00, 0xFF, 0x2F, 0x00])
    header = (0).to_bytes(2, "big") + (1).to_bytes(2, "big") + (96).to_bytes(2, "big")
    return (b"MThd" + len(header).to_bytes(4, "big") + header +
            b"MTrk" + len(events).to_bytes(4, "big") + events)


def note(ms, channel, key, velocity=0x64):
    return f"{ms} short {0x90 | channel:02x} {key:02x} {velocity:02x}"


class GameMusicTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.folder)
        self.song = self.folder / "music1.mid"
        self.song.write_bytes(song_bytes([(0, 0x3C), (1, 0x40)]))

    def judge(self, check, lines, *args):
        log = self.folder / "midi.log"
        log.write_text("\n".join(lines) + "\n")
        with contextlib.redirect_stdout(io.StringIO()):
            return check(str(log), *args)

    def test_plays_the_song_from_a_start_after_from(self):
        old = [note(900, 2, 0x50), note(950, 2, 0x51)]
        opened = ["1000 open"]
        chord = [note(1010, 0, 0x3C), note(1015, 1, 0x40)]
        cases = [  # (name, log, exit code)
            ("opened, then the song's chord and more notes", opened + chord + [note(1500, 0, 0x30)],
             0),
            ("a stop by all sound off, then the song", old + ["990 short b0 78 00"] + chord
             + [note(1500, 0, 0x30)], 0),
            ("the old music's notes count for nothing", old + chord + [note(1500, 0, 0x30)], 1),
            ("another piece", opened + [note(1010, 0, 0x3D), note(1015, 1, 0x40),
                                        note(1500, 0, 0x30)], 1),
            ("the chord's notes apart", opened + [note(1010, 0, 0x3C), note(1050, 1, 0x40),
                                                  note(1500, 0, 0x30)], 1),
            ("too few notes before TO", opened + chord + [note(2500, 0, 0x30)], 1),
            ("a note on of velocity 0 is no note", opened + chord
             + [note(1500, 0, 0x30, velocity=0)], 1),
            ("a control change other than all sound off is no stop", old + ["990 short b0 79 00"]
             + chord + [note(1500, 0, 0x30)], 1),
        ]
        for name, lines, code in cases:
            with self.subTest(name):
                self.assertEqual(self.judge(gm.plays, lines, str(self.song), 950, 2000), code)

    def test_stops_soon_after_at(self):
        playing = ["0 open", note(10, 0, 0x3C), note(15, 1, 0x40)]
        cases = [  # (name, log, with the song next, exit code)
            ("reset 200 ms after, silence", playing + ["1200 reset"], False, 0),
            ("closed 600 ms after", playing + ["1600 close"], False, 1),
            ("a note after the stop", playing + ["1200 reset", note(1300, 0, 0x3C)], False, 1),
            ("the song starts again", playing + ["1200 reset", note(1300, 0, 0x3C),
                                                 note(1301, 1, 0x40)], True, 0),
            ("another piece after the stop", playing + ["1200 reset", note(1300, 0, 0x3E)],
             True, 1),
        ]
        for name, lines, then_song, code in cases:
            with self.subTest(name):
                args = (1000, str(self.song)) if then_song else (1000,)
                self.assertEqual(self.judge(gm.stops, lines, *args), code)


if __name__ == "__main__":
    unittest.main()

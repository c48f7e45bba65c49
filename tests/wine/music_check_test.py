"""Tests of the music proof's judge: a probe's steps and a MIDI mapper's log of a right run,
made by the test, pass; each fault the proof is there for is caught."""

import contextlib
import io
import shutil
import tempfile
import unittest
from pathlib import Path

import music_check as mc

# (step, ms before, ms after) of a right run without the game's music.
STEPS = [("open", 0, 1), ("play-loop", 100, 110), ("stop-loop", 3400, 3410),
         ("play-again", 3500, 3510), ("stop-again-playing", 4800, 4810),
         ("play-once", 4900, 4910), ("stop-once", 7000, 7005), ("free", 7100, 7110),
         ("close", 7200, 7210)]


def silence(ms, channels=range(16)):
    """All sound off and all notes off on CHANNELS, as Stop sends them."""
    return [(ms, [0xB0 | c, control, 0]) for c in channels for control in (120, 123)]


def notes(start, count, offs=True):
    """The song's first COUNT notes from START on, each ended by a note on of velocity 0 as the
    song's running status sends it."""
    on = [(start + ms, [0x90, key, 0x64]) for ms, key in mc.expected_notes(count)]
    return on + ([(t + 50, [0x90, m[1], 0]) for t, m in on] if offs else [])


def right_run():
    steps = {name: [before, after] for name, before, after in STEPS}
    shorts = (notes(150, 11) + silence(3405) + notes(3550, 4) + silence(4805) + notes(4950, 4)
              + silence(7105))
    return steps, shorts


class MusicCheckTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.folder)

    def judge(self, steps, shorts, done=True):
        probe, log = self.folder / "probe.txt", self.folder / "midi.log"
        probe.write_text("".join(f"{before} {after} {name} 0\n"
                                 for name, (before, after) in steps.items())
                         + ("DONE\n" if done else ""))
        log.write_text("".join(f"{ms} short {' '.join(f'{b:02x}' for b in message)}\n"
                               for ms, message in sorted(shorts, key=lambda s: s[0])))
        with contextlib.redirect_stdout(io.StringIO()):
            return mc.check_logs(str(probe), str(log), False)

    def test_a_right_run_passes(self):
        self.assertEqual(self.judge(*right_run()), 0)

    def test_each_fault_is_caught(self):
        def late_note(steps, shorts):
            shorts[5] = (shorts[5][0] + 45, shorts[5][1])

        def no_loop(steps, shorts):
            del shorts[4:11]

        def note_after_stop(steps, shorts):
            shorts.append((3450, [0x90, 0x3C, 0x64]))

        def channel_not_silenced(steps, shorts):
            shorts.remove((3405, [0xB9, 120, 0]))

        def slow_stop(steps, shorts):
            steps["stop-loop"][1] = 3460

        def slow_play(steps, shorts):
            steps["play-once"][1] = 5010

        def broken_file_played(steps, shorts):
            shorts.append((50, [0x90, 0x3C, 0x64]))

        def keys_out_of_order(steps, shorts):
            shorts[1], shorts[2] = (shorts[1][0], shorts[2][1]), (shorts[2][0], shorts[1][1])

        def once_looped(steps, shorts):
            shorts += notes(4950 + mc.PASS_MS, 3, offs=False)

        def first_note_late(steps, shorts):
            shorts[:] = [(t + 200, m) if 3500 <= t < 4800 and m[0] == 0x90 else (t, m)
                         for t, m in shorts]

        def sound_after_close(steps, shorts):
            shorts.append((7300, [0xB0, 7, 100]))

        cases = [late_note, no_loop, note_after_stop, channel_not_silenced, slow_stop, slow_play,
                 broken_file_played, keys_out_of_order, once_looped, first_note_late,
                 sound_after_close]
        for fault in cases:
            with self.subTest(fault.__name__):
                steps, shorts = right_run()
                fault(steps, shorts)
                self.assertEqual(self.judge(steps, shorts), 1)

    def test_a_probe_that_did_not_finish_fails(self):
        self.assertEqual(self.judge(*right_run(), done=False), 1)


if __name__ == "__main__":
    unittest.main()

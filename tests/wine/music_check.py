#!/usr/bin/python3
"""The music proof's two halves, for tests/wine/music_test.sh.

  music_check.py songs <folder>             writes the test's own songs into <folder>
  music_check.py check <probe log> <midi log> [--music]
                                            checks what the logging MIDI mapper received against
                                            the steps kbgm_probe.exe took; exit code 1 on failure

The looping song is short so that it loops several times: 96 ticks a quarter, 400 000 us a
quarter, from tick 192 on 200 000 us, so its four notes on ticks 0, 96, 192 and 288 fall at 0,
400, 800 and 1000 ms, and the song ends at tick 384, 1200 ms, where it starts again. It carries
a tempo map over two tracks, running status, system exclusive and text, which must be read and
stepped over.
"""

import sys
from pathlib import Path

NOTES = [(0, 0x3C), (400, 0x3E), (800, 0x40), (1000, 0x41)]  # (ms into a pass, key)
PASS_MS = 1200

# How far a note may land from its time: Wine's stream plays on a millisecond tick count, and
# the machine may be busy (a 25.7 ms outlier was seen while the machine was loaded).
TOLERANCE_MS = 40
# What "at once" means. Stop must return within 50 ms. Play opens the MIDI output, which under
# Wine takes a few handovers between threads: 5 to 20 ms, more on a busy machine. Either call
# waiting for the music would take seconds.
STOP_RETURN_MS = 50
PLAY_RETURN_MS = 100
# How soon the first note must follow Play.
FIRST_NOTE_MS = 100
# A note that the stream had already sent when Stop was called may be logged this much later.
AFTER_STOP_MS = 5


def chunk(kind, body):
    return kind + len(body).to_bytes(4, "big") + bytes(body)


def looping_song():
    tempo = [0x00, 0xFF, 0x51, 0x03, 0x06, 0x1A, 0x80,         # 400 000 us a quarter
             0x00, 0xFF, 0x03, 0x04, *b"Loop",                   # track name
             0x81, 0x40, 0xFF, 0x51, 0x03, 0x03, 0x0D, 0x40,     # tick 192: 200 000 us
             0x00, 0xFF, 0x2F, 0x00]
    notes = [0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7,     # system exclusive
             0x00, 0xC0, 0x0B,                                   # program change
             0x00, 0x90, 0x3C, 0x64, 0x30, 0x3C, 0x00,           # running status from here on
             0x30, 0x3E, 0x64, 0x30, 0x3E, 0x00,
             0x30, 0x40, 0x64, 0x30, 0x40, 0x00,
             0x30, 0x41, 0x64, 0x30, 0x41, 0x00,
             0x30, 0xFF, 0x2F, 0x00]                             # ends at tick 384
    header = (1).to_bytes(2, "big") + (2).to_bytes(2, "big") + (96).to_bytes(2, "big")
    return chunk(b"MThd", header) + chunk(b"MTrk", tempo) + chunk(b"MTrk", notes)


def write_songs(folder):
    folder = Path(folder)
    song = looping_song()
    (folder / "loop.mid").write_bytes(song)
    # The same song cut short in its last track: refused, silent.
    (folder / "broken.mid").write_bytes(song[:-6])


class Steps:
    """The probe's lines: "<ms before> <ms after> <step> <result>"."""

    def __init__(self, path):
        self.steps = {}
        self.done = False
        for line in Path(path).read_text(errors="replace").splitlines():
            words = line.split()
            if words == ["DONE"]:
                self.done = True
            if len(words) == 4 and words[2] not in self.steps:
                try:
                    self.steps[words[2]] = (float(words[0]), float(words[1]), int(words[3]))
                except ValueError:
                    pass

    def before(self, name):
        return self.steps[name][0]

    def after(self, name):
        return self.steps[name][1]

    def took(self, name):
        return self.steps[name][1] - self.steps[name][0]


def read_midi_log(path):
    """[(ms, [status, data1, data2])] of every short message, and the other lines."""
    shorts, others = [], []
    for line in Path(path).read_text(errors="replace").splitlines():
        words = line.split()
        if len(words) == 5 and words[1] == "short":
            shorts.append((float(words[0]), [int(w, 16) for w in words[2:]]))
        elif len(words) >= 2:
            others.append((float(words[0]), words[1]))
    return shorts, others


def note_ons(shorts, start, end):
    return [(t, m[1]) for t, m in shorts
            if start <= t < end and m[0] & 0xF0 == 0x90 and m[2] > 0]


class Check:
    def __init__(self):
        self.failures = []

    def expect(self, ok, what):
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            self.failures.append(what)


def expected_notes(count):
    """The first `count` notes of the looping song: (ms from its start, key)."""
    out = []
    for index in range(count):
        ms, key = NOTES[index % len(NOTES)]
        out.append((index // len(NOTES) * PASS_MS + ms, key))
    return out


def check_song_timing(check, label, notes, play_step, steps, passes_wanted):
    """Notes in order and on time from the first, and the first soon after Play."""
    check.expect(len(notes) > 0, f"{label}: notes arrive")
    if not notes:
        return
    start = notes[0][0]
    check.expect(start - steps.after(play_step) <= FIRST_NOTE_MS,
                 f"{label}: the first note {start - steps.after(play_step):.1f} ms after Play "
                 f"returned (at most {FIRST_NOTE_MS})")
    wanted = expected_notes(len(notes))
    keys = [key for _, key in notes] == [key for _, key in wanted]
    check.expect(keys, f"{label}: keys {[hex(k) for _, k in notes]} follow the song from its start")
    worst = max(abs((t - start) - ms) for (t, _), (ms, _) in zip(notes, wanted))
    check.expect(worst <= TOLERANCE_MS,
                 f"{label}: every note within {TOLERANCE_MS} ms of its time by the tempo map "
                 f"(worst {worst:.1f} ms; times {[round(t - start) for t, _ in notes]})")
    if passes_wanted is not None:
        check.expect(len(notes) == passes_wanted * len(NOTES),
                     f"{label}: {len(notes)} notes, {passes_wanted} pass(es) of "
                     f"{len(NOTES)} wanted")


def check_stop(check, label, shorts, stop_step, next_step, steps):
    took = steps.took(stop_step)
    check.expect(took < STOP_RETURN_MS,
                 f"{label}: Stop returned in {took:.1f} ms (under {STOP_RETURN_MS})")
    late = note_ons(shorts, steps.after(stop_step) + AFTER_STOP_MS, steps.before(next_step))
    check.expect(not late, f"{label}: no note after Stop until the next step ({len(late)} late)")
    silenced = {(m[0] & 0x0F, m[1]) for t, m in shorts
                if steps.before(stop_step) <= t <= steps.after(stop_step) + AFTER_STOP_MS
                and m[0] & 0xF0 == 0xB0 and m[1] in (120, 123)}
    check.expect(len(silenced) == 32,
                 f"{label}: all sound off and all notes off on all 16 channels at Stop "
                 f"({len(silenced)} of 32)")


def check_logs(probe_path, midi_path, with_music):
    steps = Steps(probe_path)
    shorts, _ = read_midi_log(midi_path)
    check = Check()
    check.expect(steps.done, "the probe ran to its end with every call giving the result wanted")
    for name in ("play-loop", "play-again", "play-once"):
        took = steps.took(name)
        check.expect(took < PLAY_RETURN_MS,
                     f"{name}: Play returned in {took:.1f} ms (under {PLAY_RETURN_MS})")

    silent = [m for t, m in shorts if steps.before("open") <= t < steps.before("play-loop")]
    check.expect(not silent, f"a missing and a broken file play nothing ({len(silent)} messages)")

    loop = note_ons(shorts, steps.before("play-loop"), steps.before("stop-loop"))
    # 3.1 s of a 1.2 s song: two whole passes and the first three notes of the third.
    check_song_timing(check, "loop", loop, "play-loop", steps, None)
    check.expect(len(loop) >= 2 * len(NOTES) + 1,
                 f"loop: the song starts again at its end ({len(loop)} notes in 3.1 s)")
    check_stop(check, "loop", shorts, "stop-loop", "play-again", steps)

    again = note_ons(shorts, steps.before("play-again"), steps.before("stop-again-playing"))
    check_song_timing(check, "played again", again, "play-again", steps, None)
    check_stop(check, "played again", shorts, "stop-again-playing", "play-once", steps)

    once = note_ons(shorts, steps.before("play-once"), steps.before("stop-once"))
    check_song_timing(check, "played once", once, "play-once", steps, 1)

    if with_music:
        music = note_ons(shorts, steps.before("play-music"), steps.before("free-music"))
        check.expect(len(music) >= 3, f"the game's music: {len(music)} notes in 3 s")
        check_stop(check, "the game's music", shorts, "free-music", "play-then-close", steps)

    check_stop(check, "freed while playing", shorts, "free", "close", steps)
    after_close = [m for t, m in shorts if t > steps.after("close") + AFTER_STOP_MS]
    check.expect(not after_close, f"nothing after Close ({len(after_close)} messages)")

    print(f"{len(check.failures)} failure(s)")
    return 1 if check.failures else 0


def main(argv):
    if len(argv) == 3 and argv[1] == "songs":
        write_songs(argv[2])
        return 0
    if len(argv) in (4, 5) and argv[1] == "check":
        return check_logs(argv[2], argv[3], "--music" in argv[4:])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))

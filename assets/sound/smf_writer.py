"""Writes Standard MIDI Files (format 1) from lists of timed events."""

import struct

# Order of events that share a tick: set-up first, then releases before new notes (so a note
# repeated on the same key sounds again), and the track's end last.
SETUP, NOTE_OFF, NOTE_ON, END = range(4)


def variable_length(value):
    """A number as MIDI writes delta times and lengths: seven bits a byte, most significant
    first, the high bit set on all but the last byte."""
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def track_chunk(body):
    """A track: its events, already encoded, behind the chunk's name and length."""
    return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def header_chunk(track_count, ticks_per_quarter):
    """The file's header for format 1 (tracks played together)."""
    return struct.pack(">4sIHHH", b"MThd", 6, 1, track_count, ticks_per_quarter)


class TrackEvents:
    """One track's events; the track name comes first."""

    def __init__(self, name):
        self.events = []
        self.end = None
        self.meta(0, 0x03, name.encode("ascii", "replace"))

    def meta(self, tick, kind, data):
        body = bytes([0xFF, kind]) + variable_length(len(data)) + data
        self.events.append((tick, SETUP, body))

    def channel(self, tick, status, *data):
        self.events.append((tick, SETUP, bytes([status, *data])))

    def note(self, start, end, channel, key, velocity):
        self.events.append((start, NOTE_ON, bytes([0x90 | channel, key, velocity])))
        self.events.append((end, NOTE_OFF, bytes([0x80 | channel, key, 64])))

    def end_at(self, tick):
        self.end = tick

    def encode(self):
        events = sorted(self.events, key=lambda e: (e[0], e[1]))
        last = events[-1][0] if events else 0
        end = last if self.end is None else self.end
        if end < last:
            raise ValueError("an event lies after the end of its track")
        events.append((end, END, b"\xff\x2f\x00"))
        body = bytearray()
        now = 0
        for tick, _, data in events:
            body += variable_length(tick - now) + data
            now = tick
        return track_chunk(body)


def write_file(path, tracks, ticks_per_quarter):
    data = header_chunk(len(tracks), ticks_per_quarter)
    data += b"".join(track.encode() for track in tracks)
    with open(path, "wb") as handle:
        handle.write(data)

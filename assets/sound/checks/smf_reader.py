"""A small Standard MIDI File reader of its own, kept apart from the score compiler's writer so
that the checks do not trust the code they check."""

import struct
from dataclasses import dataclass


class MidiError(Exception):
    pass


@dataclass
class Event:
    tick: int  # absolute, from the start of the file
    status: int  # 0x80..0xEF channel messages, 0xFF meta, 0xF0/0xF7 system exclusive
    data: bytes
    meta: int = -1  # kind of a meta event

    @property
    def channel(self):
        return self.status & 0x0F

    @property
    def kind(self):
        return self.status & 0xF0


@dataclass
class MidiFile:
    format: int
    division: int  # ticks per quarter note
    tracks: list  # list of lists of Event


def read_variable(data, position):
    value = 0
    for _ in range(4):
        if position >= len(data):
            raise MidiError("a variable-length number runs past the end of its track")
        byte = data[position]
        position += 1
        value = (value << 7) | (byte & 0x7F)
        if not byte & 0x80:
            return value, position
    raise MidiError("a variable-length number longer than four bytes")


CHANNEL_DATA_BYTES = {0x80: 2, 0x90: 2, 0xA0: 2, 0xB0: 2, 0xC0: 1, 0xD0: 1, 0xE0: 2}


def read_track(data):
    events = []
    position = 0
    tick = 0
    running = None
    ended = False
    while position < len(data):
        if ended:
            raise MidiError("events after the end-of-track event")
        delta, position = read_variable(data, position)
        tick += delta
        if position >= len(data):
            raise MidiError("a track ends in the middle of an event")
        status = data[position]
        if status == 0xFF:
            if position + 1 >= len(data):
                raise MidiError("a meta event cut short")
            kind = data[position + 1]
            length, position = read_variable(data, position + 2)
            body = data[position : position + length]
            if len(body) != length:
                raise MidiError("a meta event runs past the end of its track")
            position += length
            events.append(Event(tick, 0xFF, bytes(body), kind))
            ended = kind == 0x2F
            running = None
        elif status in (0xF0, 0xF7):
            length, position = read_variable(data, position + 1)
            events.append(Event(tick, status, bytes(data[position : position + length])))
            position += length
            running = None
        else:
            if status & 0x80:
                position += 1
                running = status
            elif running is None:
                raise MidiError("a data byte without a status byte")
            if running >= 0xF0:
                raise MidiError(f"unexpected system message 0x{running:02X} in a file")
            count = CHANNEL_DATA_BYTES[running & 0xF0]
            body = data[position : position + count]
            if len(body) != count or any(byte & 0x80 for byte in body):
                raise MidiError("a channel message with bad data bytes")
            position += count
            events.append(Event(tick, running, bytes(body)))
    if not ended:
        raise MidiError("a track without its end-of-track event")
    return events


def read_midi(data):
    if data[:4] != b"MThd" or len(data) < 14:
        raise MidiError("not a Standard MIDI File (no MThd header)")
    length, file_format, count, division = struct.unpack(">IHHH", data[4:14])
    if length < 6 or file_format not in (0, 1) or division & 0x8000 or division == 0:
        raise MidiError("header: want format 0 or 1 with ticks per quarter note")
    position = 8 + length
    tracks = []
    for _ in range(count):
        if data[position : position + 4] != b"MTrk":
            raise MidiError(f"track {len(tracks)} does not start with MTrk")
        (size,) = struct.unpack(">I", data[position + 4 : position + 8])
        body = data[position + 8 : position + 8 + size]
        if len(body) != size:
            raise MidiError(f"track {len(tracks)} is cut short")
        tracks.append(read_track(body))
        position += 8 + size
    if file_format == 0 and count != 1:
        raise MidiError("a format 0 file holds exactly one track")
    return MidiFile(file_format, division, tracks)


def read_midi_file(path):
    with open(path, "rb") as handle:
        return read_midi(handle.read())

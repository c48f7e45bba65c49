"""Writes a help file in the classic Windows Help format (version 3.1), as the help viewers of
Windows 3.1 to XP and Wine's winhlp32 open it.

The file is a small file system: a 16-byte header, internal files each behind a 9-byte header,
and a directory of them kept as a B+ tree. This writer makes one leaf page per tree, which holds
every entry a small manual needs, and these internal files:
    |SYSTEM   version 3.1, the title and the character set (Shift-JIS, code page 932)
    |FONT     the face name and the few text styles the pages use
    |TOPIC    one topic: its header record and one record per paragraph, uncompressed
    |CONTEXT  the context name "CONTENTS" mapped to the topic, so the topic can be named
The texts are stored in code page 932, as the viewer shows them with the Shift-JIS character set.
"""

import struct
import time

FILE_MAGIC = 0x00035F3F
BTREE_MAGIC = 0x293B
SYSTEM_MAGIC = 0x036C
VERSION_MINOR = 21  # 3.1, with 4 KB topic blocks when uncompressed
TOPIC_BLOCK_SIZE = 0x1000
TOPIC_BLOCK_HEADER = 12
TOPIC_BLOCK_DATA = TOPIC_BLOCK_SIZE - TOPIC_BLOCK_HEADER
LINK_HEADER = 21  # the fixed part of every topic record
NO_POSITION = 0xFFFFFFFF
SHIFTJIS_CHARSET = 128
TEXT_ENCODING = "cp932"

RECORD_TOPIC_HEADER = 0x02
RECORD_PARAGRAPH = 0x20

# Commands of the paragraph format stream.
FONT_CHANGE = 0x80
LINE_BREAK = 0x81
PARAGRAPH_END = 0x82
TAB = 0x83
END_OF_TEXT = 0xFF

# Paragraph settings that follow the paragraph's bit field.
SPACE_BEFORE = 0x0002
LEFT_INDENT = 0x0010
TAB_STOPS = 0x0200


def u16(value):
    return struct.pack("<H", value & 0xFFFF)


def u32(value):
    return struct.pack("<I", value & 0xFFFFFFFF)


def compressed_long(value):
    """A signed number in two bytes, for the short values the manual needs."""
    if not 0 <= value < 0x4000:
        raise ValueError(f"{value} does not fit a short compressed long")
    return u16(0x8000 + 2 * value)


def compressed_ushort(value):
    """One byte for values below 128 (low bit clear), else two bytes with the low bit set."""
    if value < 0x80:
        return bytes([2 * value])
    if value < 0x8000:
        return u16(2 * value + 1)
    raise ValueError(f"{value} does not fit a compressed unsigned short")


def compressed_short(value):
    """One byte biased by 0x80 (low bit clear), else two bytes biased by 0x8000, low bit set."""
    if -0x40 <= value < 0x40:
        return bytes([0x80 + 2 * value])
    if 0 <= value < 0x4000:
        return u16(0x8000 + 2 * value + 1)
    raise ValueError(f"{value} does not fit a compressed short")


def context_hash(name):
    """The hash by which a context name is found in |CONTEXT."""
    value = 0
    for char in name:
        if "A" <= char.upper() <= "Z":
            digit = ord(char.upper()) - ord("A") + 17
        elif "1" <= char <= "9":
            digit = ord(char) - ord("0")
        elif char == "0":
            digit = 10
        elif char == ".":
            digit = 12
        elif char == "_":
            digit = 13
        else:
            continue
        value = (value * 43 + digit) & 0xFFFFFFFF
    return value


def internal_file(data):
    return u32(len(data) + 9) + u32(len(data)) + b"\x04" + data


def leaf_btree(structure, entries, count, page_size, directory=False):
    """A B+ tree of one leaf page; entries are the page's bytes, already sorted."""
    if 8 + len(entries) > page_size:
        raise ValueError("the entries do not fit one page")
    flags = 0x0402 if directory else 0x0002
    header = (u16(BTREE_MAGIC) + u16(flags) + u16(page_size) +
              structure.encode("ascii").ljust(16, b"\0") +
              u16(0) + u16(0) + u16(0) + u16(0xFFFF) + u16(1) + u16(1) + u32(count))
    page = u16(page_size - 8 - len(entries)) + u16(count) + u16(0xFFFF) + u16(0xFFFF) + entries
    return header + page.ljust(page_size, b"\0")


class Paragraph:
    """One paragraph record: texts and format commands, in the order they are shown."""

    def __init__(self, space_before=0, left_indent=0, tab_stop=0):
        self.space_before = space_before
        self.left_indent = left_indent
        self.tab_stop = tab_stop
        self.items = []

    def font(self, number):
        self.items.append(("command", bytes([FONT_CHANGE]) + u16(number)))

    def text(self, text):
        self.items.append(("text", text.encode(TEXT_ENCODING)))

    def tab(self):
        self.items.append(("command", bytes([TAB])))

    def end_line(self):
        self.items.append(("command", bytes([PARAGRAPH_END])))

    def record_data(self):
        """The format stream (link data 1 after the sizes) and the texts (link data 2)."""
        bits = 0
        settings = b""
        if self.space_before:
            bits |= SPACE_BEFORE
            settings += compressed_short(self.space_before)
        if self.left_indent:
            bits |= LEFT_INDENT
            settings += compressed_short(self.left_indent)
        if self.tab_stop:
            bits |= TAB_STOPS
            settings += compressed_short(1) + compressed_ushort(self.tab_stop)
        # Every command follows exactly one text, an empty one where two commands meet.
        texts, commands, pending = [], [], b""
        for kind, data in self.items + [("command", bytes([END_OF_TEXT]))]:
            if kind == "text":
                pending += data
            else:
                texts.append(pending + b"\0")
                commands.append(data)
                pending = b""
        characters = sum(len(text) - 1 for text in texts) + sum(
            1 for command in commands if command[0] in (PARAGRAPH_END, LINE_BREAK, TAB))
        text_data = b"".join(texts)
        format_data = (compressed_long(len(text_data)) + compressed_ushort(characters) +
                       b"\x00\x80" + u16(0) + u16(bits) + settings + b"".join(commands))
        return format_data, text_data, characters


class HelpFile:
    def __init__(self, title, face_name, fonts):
        """fonts: (half points, bold, colour as (r, g, b)) for font numbers 0, 1, ..."""
        self.title = title
        self.face_name = face_name
        self.fonts = fonts
        self.paragraphs = []

    def add(self, paragraph):
        self.paragraphs.append(paragraph)

    def _system(self):
        title = self.title.encode(TEXT_ENCODING) + b"\0"
        records = u16(1) + u16(len(title)) + title
        records += u16(11) + u16(2) + u16(SHIFTJIS_CHARSET)
        header = u16(SYSTEM_MAGIC) + u16(VERSION_MINOR) + u16(1) + u32(int(time.time())) + u16(0)
        return header + records

    def _font(self):
        face = self.face_name.encode(TEXT_ENCODING).ljust(32, b"\0")
        descriptors = b""
        for half_points, bold, colour in self.fonts:
            descriptors += (bytes([1 if bold else 0, half_points, 3]) + u16(0) + bytes(colour) +
                            bytes((255, 255, 255)))
        return u16(1) + u16(len(self.fonts)) + u16(8) + u16(8 + len(face)) + face + descriptors

    def _topic(self):
        """The topic stream, cut into blocks; the topic header's position, always the first."""

        def position(offset):
            return ((offset // TOPIC_BLOCK_DATA) << 14) + offset % TOPIC_BLOCK_DATA + 0x0C

        bodies = []  # (record type, link data 1, link data 2)
        for paragraph in self.paragraphs:
            format_data, text_data, _ = paragraph.record_data()
            bodies.append((RECORD_PARAGRAPH, format_data, text_data))
        title = self.title.encode(TEXT_ENCODING) + b"\0"
        sizes = [LINK_HEADER + 28 + len(title)]
        sizes += [LINK_HEADER + len(one) + len(two) for _, one, two in bodies]
        offsets = [sum(sizes[:i]) for i in range(len(sizes))]
        positions = [position(offset) for offset in offsets]

        header_data = (u32(sum(sizes)) + u32(NO_POSITION) + u32(NO_POSITION) + u32(0) +
                       u32(NO_POSITION) + u32(positions[1] if len(positions) > 1 else NO_POSITION)
                       + u32(NO_POSITION))
        records = [(RECORD_TOPIC_HEADER, header_data, title)] + bodies
        stream = b""
        for index, (kind, one, two) in enumerate(records):
            previous = positions[index - 1] if index else NO_POSITION
            following = positions[index + 1] if index + 1 < len(records) else NO_POSITION
            stream += (u32(LINK_HEADER + len(one) + len(two)) + u32(len(two)) + u32(previous) +
                       u32(following) + u32(LINK_HEADER + len(one)) + bytes([kind]) + one + two)

        # Readers disagree on how positions count past the first uncompressed block, so the
        # manual stays within one; a longer manual would need more topics or compression.
        if len(stream) > TOPIC_BLOCK_DATA:
            raise ValueError(f"the topic takes {len(stream)} bytes, more than one block holds "
                             f"({TOPIC_BLOCK_DATA}): shorten the manual")
        blocks = b""
        for start in range(0, len(stream), TOPIC_BLOCK_DATA):
            inside = [p for p, o in zip(positions, offsets)
                      if start <= o < start + TOPIC_BLOCK_DATA]
            first = inside[0] if inside else NO_POSITION
            last = inside[-1] if inside else NO_POSITION
            data = stream[start:start + TOPIC_BLOCK_DATA]
            # Every block is whole, the last one too: readers copy whole blocks.
            blocks += u32(last) + u32(first) + u32(positions[0]) + data.ljust(TOPIC_BLOCK_DATA, b"\0")
        return blocks

    def _context(self):
        entry = u32(context_hash("CONTENTS")) + u32(0)  # the topic at text offset 0
        return leaf_btree("L4", entry, 1, 0x800)

    def write(self, path):
        files = {
            "|CONTEXT": internal_file(self._context()),
            "|FONT": internal_file(self._font()),
            "|SYSTEM": internal_file(self._system()),
            "|TOPIC": internal_file(self._topic()),
        }
        body = b""
        offsets = {}
        for name in sorted(files, key=lambda n: n.encode("ascii")):
            offsets[name] = 16 + len(body)
            body += files[name]
        entries = b"".join(name.encode("ascii") + b"\0" + u32(offsets[name])
                           for name in sorted(files, key=lambda n: n.encode("ascii")))
        directory = internal_file(leaf_btree("z4", entries, len(files), 0x400, directory=True))
        directory_start = 16 + len(body)
        total = directory_start + len(directory)
        header = u32(FILE_MAGIC) + u32(directory_start) + u32(NO_POSITION) + u32(total)
        with open(path, "wb") as out:
            out.write(header + body + directory)

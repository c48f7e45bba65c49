"""Writes a help file in the classic Windows Help format (version 3.1), as the help viewers of
Windows 3.1 to XP and Wine's winhlp32 open it.

The file is a small file system: a 16-byte header, internal files each behind a 9-byte header,
and a directory of them kept as a B+ tree (one leaf page here). The internal files:
    |SYSTEM   version 3.1 with LZ77-compressed 4 KB topic blocks, the title, the contents topic,
              the browse buttons and the character set (Shift-JIS, code page 932)
    |FONT     the face name and the few text styles the pages use
    |TOPIC    the topics: for each a header record and one record per paragraph, packed into as
              many topic blocks as they need, each block compressed on its own
    |CONTEXT  the context name of every topic, so that jumps and the viewer can find it
The texts are stored in code page 932, as the viewer shows them with the Shift-JIS character set.

Two kinds of address point into |TOPIC: a record's position (block number << 14, plus its offset
in the block's decompressed data, plus the 12 bytes of the block header) and a topic's offset
(block number << 15, plus the characters of the paragraphs before it in that block). A record
never spans two blocks, so that each block can be read on its own.
"""

import struct
import time

FILE_MAGIC = 0x00035F3F
BTREE_MAGIC = 0x293B
SYSTEM_MAGIC = 0x036C
VERSION_MINOR = 21  # 3.1
SYSTEM_FLAGS_LZ77 = 4  # LZ77-compressed topic blocks of 4 KB
TOPIC_BLOCK_SIZE = 0x1000
TOPIC_BLOCK_HEADER = 12
TOPIC_BLOCK_DATA = TOPIC_BLOCK_SIZE - TOPIC_BLOCK_HEADER  # compressed bytes a block holds
DECOMPRESSED_BLOCK = 0x4000  # what one block may expand to
POSITION_BLOCK_SHIFT = 14
OFFSET_BLOCK_SHIFT = 15
LINK_HEADER = 21  # the fixed part of every topic record
TOPIC_HEADER_DATA = 28  # the topic header record's own fields
NO_POSITION = 0xFFFFFFFF
SHIFTJIS_CHARSET = 128
TEXT_ENCODING = "cp932"

SYSTEM_TITLE = 1
SYSTEM_CONTENTS = 3
SYSTEM_CONFIG = 4  # a macro the viewer runs when it opens the file
SYSTEM_CHARSET = 11
# The viewer's "<<" and ">>" buttons, which page through the topics in order.
BROWSE_BUTTONS = "BrowseButtons()"

RECORD_TOPIC_HEADER = 0x02
RECORD_PARAGRAPH = 0x20

# Commands of the paragraph format stream.
FONT_CHANGE = 0x80
LINE_BREAK = 0x81
PARAGRAPH_END = 0x82
TAB = 0x83
HOTSPOT_END = 0x89
TOPIC_JUMP = 0xE3  # followed by the hash of the target's context name
END_OF_TEXT = 0xFF

# Paragraph settings that follow the paragraph's bit field.
SPACE_BEFORE = 0x0002
LEFT_INDENT = 0x0010
TAB_STOPS = 0x0200

# LZ77 as the help format uses it: a flag byte announces eight items, low bit first; a set bit is
# a two-byte back reference (12 bits distance - 1, 4 bits length - 3), a clear bit one literal.
LZ77_WINDOW = 4096
LZ77_MIN_MATCH = 3
LZ77_MAX_MATCH = 18


def u16(value):
    return struct.pack("<H", value & 0xFFFF)


def u32(value):
    return struct.pack("<I", value & 0xFFFFFFFF)


def compressed_long(value):
    """A signed number in two bytes, for the short values a paragraph needs."""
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
    """The hash by which a context name is found in |CONTEXT (letters, digits, '.' and '_')."""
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
            raise ValueError(f"context name {name!r}: only letters, digits, '.' and '_'")
        value = (value * 43 + digit) & 0xFFFFFFFF
    return value


def signed32(value):
    return value - 0x100000000 if value & 0x80000000 else value


def lz77_compress(data):
    """Greedy LZ77 over a 4 KB window: at each place the longest earlier copy (the latest one of
    that length), or a literal. Never longer than the data stored as literals."""
    out = bytearray()
    position = 0
    while position < len(data):
        flags, items = 0, bytearray()
        for bit in range(8):
            if position >= len(data):
                break
            window = max(0, position - LZ77_WINDOW)

            def earlier_copy(length):
                # A copy may overlap the bytes it produces, since the decoder copies byte by
                # byte: an earlier start is all it needs.
                return data.rfind(data[position:position + length], window, position + length - 1)

            best_length, best_distance = 0, 0
            if len(data) - position >= LZ77_MIN_MATCH and earlier_copy(LZ77_MIN_MATCH) >= 0:
                # Every prefix of a copy is a copy too, so the longest length is found by halving.
                shortest, longest = LZ77_MIN_MATCH, min(LZ77_MAX_MATCH, len(data) - position)
                while shortest < longest:
                    middle = (shortest + longest + 1) // 2
                    if earlier_copy(middle) >= 0:
                        shortest = middle
                    else:
                        longest = middle - 1
                best_length, best_distance = shortest, position - earlier_copy(shortest)
            if best_length:
                flags |= 1 << bit
                items += u16(((best_length - LZ77_MIN_MATCH) << 12) | (best_distance - 1))
                position += best_length
            else:
                items.append(data[position])
                position += 1
        out.append(flags)
        out += items
    return bytes(out)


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

    def jump(self, context_name, text):
        """A hotspot: the text, shown as a link, opens the topic of that context name."""
        self.items.append(("command", bytes([TOPIC_JUMP]) + u32(context_hash(context_name))))
        self.text(text)
        self.items.append(("command", bytes([HOTSPOT_END])))

    def record_data(self):
        """The format stream (link data 1 after the sizes), the texts (link data 2) and the
        number of characters the paragraph counts for in topic offsets."""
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


class Topic:
    """One page of the help file, found by its context name."""

    def __init__(self, context_name, title):
        context_hash(context_name)  # refuses a name the viewer could not look up
        self.context_name = context_name
        self.title = title
        self.paragraphs = []

    def add(self, paragraph):
        self.paragraphs.append(paragraph)


class _Record:
    """One record of |TOPIC. A topic header's fields depend on where everything lands, so its
    link data 1 is made by the layout; a paragraph's is fixed."""

    def __init__(self, kind, topic, data_one, data_two, characters=0):
        self.kind = kind
        self.topic = topic
        self.data_one = data_one  # for a topic header: its length only, until laid out
        self.data_two = data_two
        self.characters = characters

    @property
    def size(self):
        return LINK_HEADER + len(self.data_one) + len(self.data_two)


class _Layout:
    """Where each record stands: its block and its offset in that block's decompressed data."""

    def __init__(self, records, places):
        self.records = records
        self.places = places  # (block, offset) per record; may reach past the records placed

    def position(self, index):
        if index is None or index >= len(self.places):
            return NO_POSITION
        block, offset = self.places[index]
        return (block << POSITION_BLOCK_SHIFT) + offset + TOPIC_BLOCK_HEADER

    def topic_offset(self, index):
        """The topic offset of the record: its block, and the characters before it there."""
        block = self.places[index][0]
        characters = sum(record.characters for record, place in
                         zip(self.records[:index], self.places[:index]) if place[0] == block)
        return (block << OFFSET_BLOCK_SHIFT) + characters

    def record_bytes(self, index, headers):
        """The record as stored; headers: the record index of every topic's header, in order."""
        record = self.records[index]
        data_one = record.data_one
        if record.kind == RECORD_TOPIC_HEADER:
            topic = record.topic
            ends = headers[topic + 1] if topic + 1 < len(headers) else len(self.records)
            following = headers[topic + 1] if topic + 1 < len(headers) else None
            topic_size = sum(inside.size for inside in self.records[index:ends])
            browse_back = self.topic_offset(headers[topic - 1]) if topic else NO_POSITION
            browse_on = self.topic_offset(following) if following is not None else NO_POSITION
            scroll = self.position(index + 1) if index + 1 < ends else NO_POSITION
            data_one = (u32(topic_size) + u32(browse_back) + u32(browse_on) + u32(topic) +
                        u32(NO_POSITION) + u32(scroll) + u32(self.position(following)))
        previous = self.position(index - 1) if index else NO_POSITION
        following = self.position(index + 1) if index + 1 < len(self.records) else NO_POSITION
        return (u32(record.size) + u32(len(record.data_two)) + u32(previous) + u32(following) +
                u32(LINK_HEADER + len(data_one)) + bytes([record.kind]) + data_one +
                record.data_two)


def _literal_bound_fits(data):
    """Whether the block data would fit a topic block even stored as literals, with a flag byte
    per eight of them; compressing never makes it longer, so no compressing is needed to know."""
    return len(data) + (len(data) + 7) // 8 <= TOPIC_BLOCK_DATA


def _block_fits(data):
    """Whether the decompressed block data, compressed, fits one topic block. The zeros that
    fill the rest of the block decompress too (at most one byte each), so the block's data and
    that fill stay within what a reader decompresses a block to."""
    if len(data) > DECOMPRESSED_BLOCK:
        return False
    if _literal_bound_fits(data):
        return True
    packed = lz77_compress(data)
    fill = TOPIC_BLOCK_DATA - len(packed)
    return fill >= 0 and len(data) + fill <= DECOMPRESSED_BLOCK


class HelpFile:
    MAX_LAYOUT_PASSES = 8

    def __init__(self, title, face_name, fonts):
        """fonts: (half points, bold, colour as (r, g, b)) for font numbers 0, 1, ..."""
        self.title = title
        self.face_name = face_name
        self.fonts = fonts
        self.topics = []

    def add_topic(self, context_name, title):
        """A new topic; the first one added is the contents page that the viewer opens on."""
        if any(topic.context_name.upper() == context_name.upper() for topic in self.topics):
            raise ValueError(f"two topics named {context_name!r}")
        topic = Topic(context_name, title)
        self.topics.append(topic)
        return topic

    def _system(self, contents_offset):
        title = self.title.encode(TEXT_ENCODING) + b"\0"
        records = u16(SYSTEM_TITLE) + u16(len(title)) + title
        records += u16(SYSTEM_CONTENTS) + u16(4) + u32(contents_offset)
        macro = BROWSE_BUTTONS.encode("ascii") + b"\0"
        records += u16(SYSTEM_CONFIG) + u16(len(macro)) + macro
        records += u16(SYSTEM_CHARSET) + u16(2) + u16(SHIFTJIS_CHARSET)
        header = (u16(SYSTEM_MAGIC) + u16(VERSION_MINOR) + u16(1) + u32(int(time.time())) +
                  u16(SYSTEM_FLAGS_LZ77))
        return header + records

    def _font(self):
        face = self.face_name.encode(TEXT_ENCODING).ljust(32, b"\0")
        descriptors = b""
        for half_points, bold, colour in self.fonts:
            descriptors += (bytes([1 if bold else 0, half_points, 3]) + u16(0) + bytes(colour) +
                            bytes((255, 255, 255)))
        return u16(1) + u16(len(self.fonts)) + u16(8) + u16(8 + len(face)) + face + descriptors

    def _records(self):
        records, headers = [], []
        for number, topic in enumerate(self.topics):
            headers.append(len(records))
            title = topic.title.encode(TEXT_ENCODING) + b"\0"
            records.append(_Record(RECORD_TOPIC_HEADER, number, bytes(TOPIC_HEADER_DATA), title))
            for paragraph in topic.paragraphs:
                one, two, characters = paragraph.record_data()
                records.append(_Record(RECORD_PARAGRAPH, number, one, two, characters))
        return records, headers

    def _place(self, records, headers, guess, fits):
        """Fills block after block with the records in order, as many as fit. Fields that point
        at records not placed yet take their place from the guess (the previous pass), or else
        assume the block goes on."""
        for record in records:
            if record.size > DECOMPRESSED_BLOCK // 2:
                raise ValueError(f"one paragraph of {record.size} bytes is longer than half a "
                                 "topic block: split it")
        places = []
        while len(places) < len(records):
            start = len(places)
            block = places[-1][0] + 1 if places else 0

            def layout_of(count):
                offset, mine = 0, []
                for record in records[start:start + count]:
                    mine.append((block, offset))
                    offset += record.size
                if guess:
                    ahead = guess[start + count:]
                else:
                    ahead = []
                    for record in records[start + count:]:
                        ahead.append((block, offset))
                        offset += record.size
                return _Layout(records, places + mine + ahead)

            def fits_count(count):
                layout = layout_of(count)
                return fits(b"".join(layout.record_bytes(index, headers)
                                     for index in range(start, start + count)))

            # The most records that fit: double the count until it fails, then halve the gap.
            remaining = len(records) - start
            good, bad, step = 1, None, 1
            while good < remaining:
                trial = min(good + step, remaining)
                if not fits_count(trial):
                    bad = trial
                    break
                good, step = trial, step * 2
            while bad is not None and bad - good > 1:
                middle = (good + bad) // 2
                if fits_count(middle):
                    good = middle
                else:
                    bad = middle
            places += layout_of(good).places[start:start + good]
        return places

    def _layout(self):
        records, headers = self._records()
        places = None
        for _ in range(self.MAX_LAYOUT_PASSES):
            places = self._place(records, headers, places, _block_fits)
            layout = _Layout(records, places)
            if all(_block_fits(data) for data in self._block_data(layout, headers)):
                return layout, headers
        # No settled layout: a stricter rule that needs no guess, since the compressed size no
        # longer decides where a block ends.
        return _Layout(records, self._place(records, headers, None, _literal_bound_fits)), headers

    @staticmethod
    def _block_data(layout, headers):
        """The decompressed data of each block, as laid out."""
        count = max(block for block, _ in layout.places) + 1
        return [b"".join(layout.record_bytes(i, headers)
                         for i, (b, _) in enumerate(layout.places) if b == block)
                for block in range(count)]

    def _topic(self, layout, headers):
        blocks = []
        block_data = self._block_data(layout, headers)
        count = len(block_data)
        for block, data in enumerate(block_data):
            inside = [i for i, (b, _) in enumerate(layout.places) if b == block]
            previous_last = layout.position(inside[0] - 1) if inside[0] else NO_POSITION
            header_index = max(h for h in headers if h <= inside[0])
            packed = lz77_compress(data)
            if len(packed) > TOPIC_BLOCK_DATA:
                raise AssertionError(f"topic block {block} does not fit after layout")
            body = u32(previous_last) + u32(layout.position(inside[0])) + u32(
                layout.position(header_index)) + packed
            # Readers take whole blocks, so all but the last are filled up.
            blocks.append(body if block == count - 1 else body.ljust(TOPIC_BLOCK_SIZE, b"\0"))
        return b"".join(blocks)

    def _context(self, layout, headers):
        entries = sorted((signed32(context_hash(topic.context_name)),
                          layout.topic_offset(headers[number]))
                         for number, topic in enumerate(self.topics))
        hashes = [value for value, _ in entries]
        if len(set(hashes)) != len(hashes):
            raise ValueError("two context names have the same hash: rename one")
        data = b"".join(u32(value) + u32(offset) for value, offset in entries)
        return leaf_btree("L4", data, len(entries), 0x800)

    def build(self):
        """The whole help file as bytes."""
        if not self.topics:
            raise ValueError("a help file needs at least one topic")
        layout, headers = self._layout()
        files = {
            "|CONTEXT": internal_file(self._context(layout, headers)),
            "|FONT": internal_file(self._font()),
            "|SYSTEM": internal_file(self._system(layout.topic_offset(headers[0]))),
            "|TOPIC": internal_file(self._topic(layout, headers)),
        }
        body = b""
        offsets = {}
        names = sorted(files, key=lambda n: n.encode("ascii"))
        for name in names:
            offsets[name] = 16 + len(body)
            body += files[name]
        entries = b"".join(name.encode("ascii") + b"\0" + u32(offsets[name]) for name in names)
        directory = internal_file(leaf_btree("z4", entries, len(files), 0x400, directory=True))
        directory_start = 16 + len(body)
        total = directory_start + len(directory)
        header = u32(FILE_MAGIC) + u32(directory_start) + u32(NO_POSITION) + u32(total)
        return header + body + directory

    def write(self, path):
        with open(path, "wb") as out:
            out.write(self.build())

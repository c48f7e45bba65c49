"""Tests of the Windows Help writer: they read the files it writes back with a small reader of
their own (LZ77 decoder, topic blocks, records, context lookup), as a help viewer does.

Run: python3 -B launcher/help/winhelp_file_test.py
"""

import os
import random
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import build_help  # noqa: E402
import help_source  # noqa: E402
import html_manual  # noqa: E402
import winhelp_file as wh  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def lz77_decode(packed):
    """The help format's LZ77, decoded byte by byte as a reader does."""
    out = bytearray()
    position = 0
    while position < len(packed):
        flags = packed[position]
        position += 1
        for bit in range(8):
            if position >= len(packed):
                break
            if flags & (1 << bit):
                code = packed[position] | packed[position + 1] << 8
                position += 2
                distance = (code & 0xFFF) + 1
                if distance > len(out):
                    raise ValueError("a back reference before the start")
                for _ in range((code >> 12) + 3):
                    out.append(out[-distance])
            else:
                out.append(packed[position])
                position += 1
    return bytes(out)


def u16_at(data, at):
    return struct.unpack_from("<H", data, at)[0]


def u32_at(data, at):
    return struct.unpack_from("<I", data, at)[0]


def i32_at(data, at):
    return struct.unpack_from("<i", data, at)[0]


class HelpReader:
    """Reads back what the writer makes: internal files, blocks, records, topics."""

    def __init__(self, data):
        assert u32_at(data, 0) == wh.FILE_MAGIC
        assert u32_at(data, 12) == len(data)
        self.data = data
        directory = data[u32_at(data, 4) + 9:]
        page = directory[38:]
        self.files = {}
        at = 8
        for _ in range(u16_at(page, 2)):
            end = page.index(b"\0", at)
            name = page[at:end].decode("ascii")
            self.files[name] = u32_at(page, end + 1)
            at = end + 5
        system = self.internal("|SYSTEM")
        self.minor, self.flags = u16_at(system, 2), u16_at(system, 10)
        self.system_records = {}
        at = 12
        while at < len(system):
            kind, size = u16_at(system, at), u16_at(system, at + 2)
            self.system_records[kind] = system[at + 4:at + 4 + size]
            at += 4 + size
        self.block_files = []  # the stored bytes of each topic block, header included
        self.blocks = []  # decompressed data of each block
        topic = self.internal("|TOPIC")
        for start in range(0, len(topic), wh.TOPIC_BLOCK_SIZE):
            stored = topic[start:start + wh.TOPIC_BLOCK_SIZE]
            self.block_files.append(stored)
            self.blocks.append(lz77_decode(stored[wh.TOPIC_BLOCK_HEADER:]))
        self.records = self._walk()

    def internal(self, name):
        at = self.files[name]
        return self.data[at + 9:at + 9 + u32_at(self.data, at + 4)]

    def record_at(self, position):
        block = (position - wh.TOPIC_BLOCK_HEADER) >> wh.POSITION_BLOCK_SHIFT
        offset = (position - wh.TOPIC_BLOCK_HEADER) & 0x3FFF
        data = self.blocks[block]
        size = u32_at(data, offset)
        if offset + size > len(data):
            raise AssertionError(f"record at {position:#x} runs past its block")
        return block, data[offset:offset + size]

    def _walk(self):
        """Every record from the first, following the next-record positions."""
        records, position, characters, block_seen = [], wh.TOPIC_BLOCK_HEADER, 0, None
        while position != wh.NO_POSITION:
            block, raw = self.record_at(position)
            if block != block_seen:
                characters, block_seen = 0, block
            data_one_end = u32_at(raw, 16)
            kind = raw[20]
            record = {"position": position, "block": block, "kind": kind, "raw": raw,
                      "previous": u32_at(raw, 8), "one": raw[21:data_one_end],
                      "two": raw[data_one_end:], "offset": (block << 15) + characters}
            if kind == wh.RECORD_PARAGRAPH:
                one = record["one"]
                characters += (one[2] | one[3] << 8) // 2 if one[2] & 1 else one[2] // 2
            records.append(record)
            position = u32_at(raw, 12)
        return records

    def topics(self):
        """(title, texts of its paragraphs, topic offset, header record) per topic, in order."""
        found = []
        for record in self.records:
            if record["kind"] == wh.RECORD_TOPIC_HEADER:
                title = record["two"].split(b"\0")[0].decode(wh.TEXT_ENCODING)
                found.append([title, [], record["offset"], record])
            else:
                found[-1][1] += [text.decode(wh.TEXT_ENCODING)
                                 for text in record["two"].split(b"\0") if text]
        return found

    def context(self):
        """Context hash (signed, as stored) -> topic offset, in stored order."""
        tree = self.internal("|CONTEXT")
        page = tree[38:]
        return [(i32_at(page, 8 + 8 * i), u32_at(page, 12 + 8 * i))
                for i in range(u16_at(page, 2))]


def sample_help(topic_count, paragraphs_per_topic, seed=7):
    """A help file with texts that are not all alike, so that compression has work to do."""
    chooser = random.Random(seed)
    words = ["風船", "ピン", "フラスコ", "連鎖", "得点", "落下", "回転", "Space", "RETURN", "ESC"]
    help_file = wh.HelpFile("テスト", "ＭＳ Ｐゴシック", [(20, False, (0, 0, 0))])
    contents = help_file.add_topic("CONTENTS", "目次")
    links = wh.Paragraph()
    expected = {}
    for number in range(topic_count):
        name = f"TOPIC_{number}"
        links.jump(name, f"項目{number}")
        links.end_line()
        texts = []
        topic = help_file.add_topic(name, f"項目{number}")
        for _ in range(paragraphs_per_topic):
            text = "".join(chooser.choice(words) for _ in range(chooser.randint(5, 40)))
            paragraph = wh.Paragraph()
            paragraph.font(0)
            paragraph.text(text)
            paragraph.end_line()
            topic.add(paragraph)
            texts.append(text)
        expected[name] = (f"項目{number}", texts)
    contents.add(links)
    return help_file, expected


class Lz77(unittest.TestCase):
    def test_round_trip(self):
        chooser = random.Random(1)
        cases = {
            "empty": b"",
            "one byte": b"x",
            "a run that copies into itself": b"a" * 1000,
            "a pattern": b"abcabcabd" * 300,
            "noise": bytes(chooser.randrange(256) for _ in range(5000)),
            "Japanese text": ("ピンが同じ色の風船の真上に乗ると、ピンが風船を突いて風船が割れます。" * 40)
            .encode(wh.TEXT_ENCODING),
            "far repeats": bytes(chooser.randrange(256) for _ in range(4000)) * 3,
        }
        for name, data in cases.items():
            with self.subTest(name):
                packed = wh.lz77_compress(data)
                self.assertEqual(lz77_decode(packed), data)
                # Never longer than literals with their flag bytes.
                self.assertLessEqual(len(packed), len(data) + (len(data) + 7) // 8)

    def test_repeated_text_shrinks(self):
        data = "得点は連鎖ポイントを2乗して10倍します。".encode(wh.TEXT_ENCODING) * 100
        self.assertLess(len(wh.lz77_compress(data)), len(data) // 5)


class TopicBlocks(unittest.TestCase):
    TOPICS = 20

    @classmethod
    def setUpClass(cls):
        help_file, cls.expected = sample_help(topic_count=cls.TOPICS, paragraphs_per_topic=25)
        cls.reader = HelpReader(help_file.build())

    def test_a_manual_of_many_blocks_reads_back_whole(self):
        reader, expected = self.reader, self.expected
        self.assertEqual((reader.minor, reader.flags), (21, wh.SYSTEM_FLAGS_LZ77))
        self.assertGreaterEqual(len(reader.blocks), 4, "the sample should need several blocks")
        topics = reader.topics()
        self.assertEqual([t[0] for t in topics], ["目次"] + [expected[f"TOPIC_{n}"][0]
                                                           for n in range(self.TOPICS)])
        for number in range(self.TOPICS):
            self.assertEqual(topics[number + 1][1], expected[f"TOPIC_{number}"][1])

    def test_blocks_are_whole_and_records_stay_inside_theirs(self):
        reader = self.reader
        for number, stored in enumerate(reader.block_files):
            with self.subTest(block=number):
                if number + 1 < len(reader.block_files):
                    self.assertEqual(len(stored), wh.TOPIC_BLOCK_SIZE)
                # What a reader decompresses, the zeros filling the block included, stays within
                # the 16 KB a block expands to.
                self.assertLessEqual(len(reader.blocks[number]), wh.DECOMPRESSED_BLOCK)
                first = [r for r in reader.records if r["block"] == number]
                self.assertTrue(first, "no record starts in this block")
                self.assertEqual(u32_at(stored, 4), first[0]["position"])
                previous = [r for r in reader.records if r["block"] < number]
                self.assertEqual(u32_at(stored, 0),
                                 previous[-1]["position"] if previous else wh.NO_POSITION)
        # Each record names the one before it and follows it closely: next in the same block,
        # or first in the next one. The walk (by next positions) met every block.
        for before, record in zip(reader.records, reader.records[1:]):
            self.assertEqual(record["previous"], before["position"])
            if record["block"] == before["block"]:
                self.assertEqual(record["position"], before["position"] + len(before["raw"]))
            else:
                self.assertEqual((record["block"], record["position"]),
                                 (before["block"] + 1, (record["block"] << 14) + 12))
        self.assertEqual({r["block"] for r in reader.records}, set(range(len(reader.blocks))))

    def test_every_topic_is_found_by_its_context_name(self):
        reader, expected = self.reader, self.expected
        context = reader.context()
        hashes = [value for value, _ in context]
        self.assertEqual(hashes, sorted(hashes), "a reader searches the leaf in signed order")
        by_offset = {t[2]: t[0] for t in reader.topics()}
        for name, (title, _) in list(expected.items()) + [("CONTENTS", ("目次", None))]:
            with self.subTest(name):
                wanted = wh.signed32(wh.context_hash(name))
                offsets = [offset for value, offset in context if value == wanted]
                self.assertEqual(len(offsets), 1)
                self.assertEqual(by_offset.get(offsets[0]), title)
        self.assertEqual(u32_at(reader.system_records[wh.SYSTEM_CONTENTS], 0),
                         reader.topics()[0][2])

    def test_topic_headers_point_to_their_neighbours(self):
        reader = self.reader
        topics = reader.topics()
        for number, (_, texts, _, header) in enumerate(topics):
            with self.subTest(topic=number):
                one = header["one"]
                self.assertEqual(u32_at(one, 12), number)
                back = topics[number - 1][2] if number else wh.NO_POSITION
                on = topics[number + 1][2] if number + 1 < len(topics) else wh.NO_POSITION
                self.assertEqual((u32_at(one, 4), u32_at(one, 8)), (back, on))
                following = (topics[number + 1][3]["position"] if number + 1 < len(topics)
                             else wh.NO_POSITION)
                self.assertEqual(u32_at(one, 24), following)
                index = reader.records.index(header)
                self.assertEqual(u32_at(one, 20), reader.records[index + 1]["position"])


class Jumps(unittest.TestCase):
    def test_a_jump_carries_the_hash_of_its_target_and_ends_its_hotspot(self):
        paragraph = wh.Paragraph()
        paragraph.text("・")
        paragraph.jump("KEYS_PLAY_SCREEN", "プレイ画面")
        paragraph.end_line()
        format_data, text_data, _ = paragraph.record_data()
        jump = bytes([wh.TOPIC_JUMP]) + struct.pack("<I", wh.context_hash("KEYS_PLAY_SCREEN"))
        self.assertIn(jump + bytes([wh.HOTSPOT_END, wh.PARAGRAPH_END, wh.END_OF_TEXT]),
                      format_data)
        self.assertEqual(text_data.split(b"\0")[:3],
                         ["・".encode("cp932"), "プレイ画面".encode("cp932"), b""])

    def test_context_names_refuse_what_the_viewer_cannot_hash(self):
        help_file = wh.HelpFile("t", "f", [(20, False, (0, 0, 0))])
        for name in ("TWO WORDS", "キー", ""):
            with self.subTest(name=name), self.assertRaises(ValueError):
                help_file.add_topic(name, "t") if name else wh.context_hash("a-b")
        help_file.add_topic("ONE", "t")
        with self.assertRaises(ValueError):
            help_file.add_topic("one", "t")


class Manual(unittest.TestCase):
    def read_manual(self, text):
        with tempfile.TemporaryDirectory() as folder:
            source = os.path.join(folder, "manual.txt")
            with open(source, "w", encoding="utf-8") as out:
                out.write(text)
            manual = help_source.read_manual(source)
            html_path = os.path.join(folder, "m.html")
            hlp_path = os.path.join(folder, "m.hlp")
            build_help.write_hlp(manual, hlp_path)
            html_manual.write_html(manual, html_path)
            with open(hlp_path, "rb") as hlp, open(html_path, encoding="utf-8") as html:
                return manual, HelpReader(hlp.read()), html.read()

    def test_the_manual_has_a_contents_page_and_a_topic_per_section(self):
        with open(os.path.join(HERE, "manual.txt"), encoding="utf-8") as source:
            manual, reader, html = self.read_manual(source.read())
        topics = reader.topics()
        self.assertEqual([t[0] for t in topics],
                         [manual.titles[0]] + [s.title for s in manual.sections])
        contents_texts = topics[0][1]
        for section in manual.sections:
            with self.subTest(section.english):
                self.assertIn(section.title, contents_texts)
                self.assertIn(f'href="#{section.topic_id.lower()}"', html)
                self.assertIn(f'<section id="{section.topic_id.lower()}">', html)
        for wanted in ("Keys: opening screen", "Keys: play screen", "Keys: ranking screen",
                       "Scoring", "Difficulty", "How to play"):
            self.assertIn(wanted, [s.english for s in manual.sections])

    def test_a_manual_many_times_the_block_still_builds(self):
        with open(os.path.join(HERE, "manual.txt"), encoding="utf-8") as source:
            lines = source.read().splitlines()
        titles = [line for line in lines if line.startswith("% ")]
        body = [line for line in lines if not line.startswith("% ")]
        copies = []
        for copy in range(6):
            copies += [line + f" {copy}" if line.startswith("# ") else line for line in body]
        manual, reader, _ = self.read_manual("\n".join(titles + copies) + "\n")
        self.assertGreater(len(reader.blocks), 2)
        self.assertEqual(len(reader.topics()), 1 + len(manual.sections))


if __name__ == "__main__":
    unittest.main()

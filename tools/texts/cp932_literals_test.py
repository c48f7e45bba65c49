#!/usr/bin/env python3
"""The spelling of literals in code page 932 escapes: what a C++ compiler reads back from the
escapes must be the text's code page 932 bytes, and nothing outside literals may change."""

import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cp932_literals import escape_literals  # noqa: E402


def compiled_bytes(literal_body):
    """The bytes a C++ compiler with code page 932 as its execution character set stores for the
    body of a narrow literal with simple and octal escapes."""
    out = bytearray()
    for match in re.finditer(r'\\([0-7]{1,3})|\\(.)|(.)', literal_body):
        octal, simple, plain = match.groups()
        if octal is not None:
            out.append(int(octal, 8))
        elif simple is not None:
            out += {"n": b"\n", "\\": b"\\", '"': b'"', "'": b"'"}[simple]
        else:
            out += plain.encode("cp932")
    return bytes(out)


class EscapeLiterals(unittest.TestCase):
    def test_literals_hold_the_code_page_932_bytes(self):
        # ソ and 表 end in 0x5C, a backslash; digits after a character must stay digits;
        # ASCII escapes of the source keep their meaning.
        cases = [
            "得点",
            "リソース",
            "表1",
            "×1/2",
            "・初級(おばあちゃんのためのモード)",
            'a \\"quoted\\" ソ\\\\',
            "～Ⅰ",
        ]
        for text in cases:
            with self.subTest(text=text):
                out = escape_literals('const char T[] = "%s";\n' % text)
                body = re.fullmatch(r'const char T\[\] = "(.*)";\n', out).group(1)
                self.assertTrue(body.isascii())
                self.assertEqual(compiled_bytes(body), compiled_bytes(text))

    def test_outside_literals_nothing_changes(self):
        cases = [
            "// 得点 in a comment, \"not a literal\"\nint x;\n",
            "/* ソ \" */ int y;\n",
            "#include \"screen_texts.h\"\n",
            "char c = '\\'';\n",
        ]
        for source in cases:
            with self.subTest(source=source):
                self.assertEqual(escape_literals(source), source)

    def test_refuses_what_it_cannot_spell(self):
        cases = {
            "no code page 932 code": 'const char T[] = "café";\n',
            "a literal cut by the line's end": 'const char T[] = "abc\n";\n',
            "a literal that never ends": 'const char T[] = "abc',
            "a comment that never ends": "/* abc",
        }
        for what, source in cases.items():
            with self.subTest(what=what):
                with self.assertRaises(ValueError):
                    escape_literals(source)


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""Writes a C++ source whose string literals hold code page 932 bytes, from a UTF-8 source.

The game's texts are kept readable in UTF-8 (game/scenes/screen_texts.cpp) but the game draws code
page 932 bytes. Every non-ASCII character inside a string or character literal becomes octal
escapes of its code page 932 bytes, so that every compiler (g++, mingw, clang for WebAssembly)
stores the same bytes with no execution character set of its own. Octal escapes end after three
digits, so a digit after one is never swallowed, and a trail byte 0x5C becomes \\134, never a
backslash that would escape the next character. Everything outside literals is left as it is.

Usage: cp932_literals.py SOURCE OUTPUT
"""

import os
import sys


def escape_literals(text):
    """The text with every non-ASCII character inside a literal spelt as octal escapes."""
    out = []
    quote = None  # the quote character of the literal we are in, or None
    i = 0
    while i < len(text):
        ch = text[i]
        if quote is None:
            if text.startswith("//", i):
                end = text.find("\n", i)
                end = len(text) if end < 0 else end
                out.append(text[i:end])
                i = end
                continue
            if text.startswith("/*", i):
                end = text.find("*/", i + 2)
                if end < 0:
                    raise ValueError("a comment that never ends")
                out.append(text[i:end + 2])
                i = end + 2
                continue
            if ch in "\"'":
                quote = ch
            out.append(ch)
        elif ch == "\\":
            out.append(text[i:i + 2])
            i += 2
            continue
        elif ch == quote:
            quote = None
            out.append(ch)
        elif ch == "\n":
            raise ValueError("a literal that runs past its line")
        elif ord(ch) < 0x80:
            out.append(ch)
        else:
            try:
                encoded = ch.encode("cp932")
            except UnicodeEncodeError:
                raise ValueError("%r (U+%04X) has no code page 932 code" % (ch, ord(ch)))
            out.append("".join("\\%03o" % byte for byte in encoded))
        i += 1
    if quote is not None:
        raise ValueError("a literal that never ends")
    return "".join(out)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__.splitlines()[-1] + "\n")
        return 2
    source, output = argv[1], argv[2]
    with open(source, encoding="utf-8") as f:
        text = f.read()
    try:
        escaped = escape_literals(text)
    except ValueError as problem:
        sys.stderr.write("%s: %s\n" % (source, problem))
        return 1
    # Written new, then renamed into place, so that an interrupted build leaves no half file.
    with open(output + ".new", "w", encoding="utf-8", newline="\n") as f:
        f.write("// Generated from %s: its literals in code page 932 bytes.\n" % source.split("/")[-1])
        f.write(escaped)
    os.replace(output + ".new", output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

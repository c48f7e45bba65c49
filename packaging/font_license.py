#!/usr/bin/python3
"""Writes the licence of the shipped font (IPAGothic, IPA Font License Agreement v1.0) as the
text file that travels beside it, taken from the font package's Debian copyright file.

Usage: packaging/font_license.py DEBIAN_COPYRIGHT OUTPUT

The licence must be attached, unchanged, to every copy of the font. Debian's machine-readable
copyright file holds it as the paragraph "License: IPA-1", in Japanese and in English, indented
by one blank with " ." for an empty line. The file is written with Windows line ends and a
byte-order mark, so that Notepad shows its Japanese on every Windows version.
"""
import sys

LICENSE_NAME = "IPA-1"


def license_text(copyright_text):
    lines = copyright_text.splitlines()
    # The licence's own paragraph: the "License:" line that is followed by its indented text
    # (the "Files:" paragraphs name the licence on a line of its own).
    for start, line in enumerate(lines):
        if line.strip() != f"License: {LICENSE_NAME}":
            continue
        body = []
        for text in lines[start + 1:]:
            if not text.startswith(" "):
                break
            body.append("" if text.strip() == "." else text[1:])
        while body and not body[-1].strip():
            body.pop()
        if body:
            return "\n".join(body) + "\n"
    return None


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[3], file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        text = license_text(f.read())
    # Both languages, whole: a copyright file of another form must stop the build, not ship a
    # truncated licence.
    if (text is None or "IPAフォントライセンスv1.0" not in text
            or "IPA Font License Agreement v1.0" not in text
            or "construed under the laws of Japan" not in text):
        print(f"font licence: no complete {LICENSE_NAME} licence in {argv[1]}", file=sys.stderr)
        return 1
    with open(argv[2], "wb") as f:
        f.write(b"\xef\xbb\xbf" + text.replace("\n", "\r\n").encode("utf-8"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

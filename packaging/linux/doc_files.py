#!/usr/bin/python3
"""Writes the documentation files of kerimo2's Debian package.

  doc_files.py copyright TEMPLATE FONT_COPYRIGHT OUTPUT
        the package's copyright file: TEMPLATE (the game's own paragraphs), then a paragraph for
        the shipped font with the font package's copyright line, and its licence (IPA-1) whole,
        both taken from FONT_COPYRIGHT, Debian's copyright file of fonts-ipafont-gothic
  doc_files.py gzip INPUT OUTPUT
        INPUT compressed as Debian wants it (gzip -9n: best compression, no name, no time), so
        that every build gives the same bytes

The font's directory in the package is the one its paragraph names (FONT_PATH below).
"""
import gzip
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from font_license import LICENSE_NAME, license_text  # noqa: E402

FONT_PATH = "usr/share/games/kerimo2/ipag.ttf"


def paragraph_field(lines, field, paragraph_start):
    """The value of FIELD in the paragraph whose first line is PARAGRAPH_START."""
    inside = False
    for line in lines:
        if line == paragraph_start:
            inside = True
        elif not line.strip():
            inside = False
        elif inside and line.startswith(field + ":"):
            return line[len(field) + 1:].strip()
    return None


def licence_paragraph(lines):
    """The stand-alone "License: IPA-1" paragraph, verbatim (it is already in this format)."""
    for start, line in enumerate(lines):
        if line.strip() != f"License: {LICENSE_NAME}" or start + 1 >= len(lines):
            continue
        if not lines[start + 1].startswith(" "):
            continue  # the "Files:" paragraph's reference, not the text
        body = [line]
        for text in lines[start + 1:]:
            if not text.startswith(" "):
                break
            body.append(text.rstrip())
        return body
    return None


def copyright_file(template, font_copyright):
    lines = font_copyright.splitlines()
    holder = next((paragraph_field(lines, "Copyright", start) for start in lines
                   if start.startswith("Files:") and ".ttf" in start), None)
    paragraph = licence_paragraph(lines)
    if holder is None or paragraph is None or license_text(font_copyright) is None:
        return None
    return (template.rstrip("\n") + "\n\n"
            + f"Files: {FONT_PATH}\nCopyright: {holder}\nLicense: {LICENSE_NAME}\n\n"
            + "\n".join(paragraph) + "\n")


def main(argv):
    if len(argv) == 5 and argv[1] == "copyright":
        text = copyright_file(Path(argv[2]).read_text(encoding="utf-8"),
                              Path(argv[3]).read_text(encoding="utf-8"))
        if text is None:
            print(f"doc_files: no font copyright and {LICENSE_NAME} licence in {argv[3]}",
                  file=sys.stderr)
            return 1
        Path(argv[4]).write_text(text, encoding="utf-8")
        return 0
    if len(argv) == 4 and argv[1] == "gzip":
        data = Path(argv[2]).read_bytes()
        with open(argv[3], "wb") as raw:
            with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=raw,
                               mtime=0) as packed:
                packed.write(data)
        return 0
    print(__doc__.strip(), file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))

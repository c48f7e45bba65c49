"""The game's ranking files as the Wine tests read and make them.

A file holds ten rows of four texts (name, date, score, balloons popped), stored field by field:
the ten names, then the ten dates, and so on, each in a fixed width of code page 932 bytes padded
with zero bytes, and every byte shifted down by 0x80. 590 bytes in all.

  ranking_file.py row RANK_FILE NAME
        prints the number of the first row of NAME (from 0); exit code 1 when no row is NAME's
  ranking_file.py score RANK_FILE ROW
        prints the score text of row ROW (from 0)
"""

import sys

OFFSET = 0x80  # the game's fixed shift of every stored byte
WIDTHS = (16, 29, 9, 5)  # name, date, score text, popped text
ROWS = 10
SIZE = ROWS * sum(WIDTHS)
EMPTY_ROW = ("", "", "", "")
# Every row scores -1 in its text, below any result a game can have: any game enters row 0.
BELOW_ANY = [("", "", "-1", "")] * ROWS


def encode(rows):
    """The stored bytes of up to ten rows of four plain texts; missing rows are empty."""
    rows = [list(row) for row in rows] + [list(EMPTY_ROW)] * (ROWS - len(rows))
    data = bytearray()
    for field, width in enumerate(WIDTHS):
        for row in rows:
            plain = row[field].encode("cp932")[:width].ljust(width, b"\0")
            data += bytes((b - OFFSET) % 256 for b in plain)
    return bytes(data)


def decode(data):
    """The ten rows of four plain texts of stored bytes; a text ends at its first zero byte."""
    plain = bytes((b + OFFSET) % 256 for b in data)
    rows = [["", "", "", ""] for _ in range(ROWS)]
    at = 0
    for field, width in enumerate(WIDTHS):
        for row in rows:
            row[field] = plain[at:at + width].split(b"\0")[0].decode("cp932", "replace")
            at += width
    return rows


def write(path, rows):
    with open(path, "wb") as file:
        file.write(encode(rows))


def read(path):
    with open(path, "rb") as file:
        return decode(file.read())


def main(argv):
    if len(argv) == 4 and argv[1] == "score" and argv[3].isdigit() and int(argv[3]) < ROWS:
        print(read(argv[2])[int(argv[3])][2])
        return 0
    if len(argv) != 4 or argv[1] != "row":
        print(__doc__)
        return 2
    names = [row[0] for row in read(argv[2])]
    if argv[3] not in names:
        print(f"no row of {argv[3]} in {argv[2]}", file=sys.stderr)
        return 1
    print(names.index(argv[3]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

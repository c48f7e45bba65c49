#!/usr/bin/python3
"""Edited copies of a replay file (.krp), as someone tampering with a replay would make them, for
tests/sdl/verify_test.sh and tests/sdl/replay_e2e.sh.

  replay_file_edit.py byte SOURCE TARGET OFFSET VALUE reseal|keep
        TARGET is SOURCE with the byte at OFFSET set to VALUE (0x.. or decimal); with reseal its
        checksum is put right again, with keep it is left as it was
  replay_file_edit.py first-key SOURCE TARGET VALUE
        TARGET is SOURCE with the first record of its input stream that is not a run of ticks
        replaced by the tag VALUE (a key of play: 0x80 to 0x86), the checksum put right again;
        prints that record's offset
  replay_file_edit.py stream-offset
        prints the offset of the input stream (the header's size)
Exit code 0 when the copy is made; 1 with the reason when SOURCE cannot be edited so; 2 for wrong
arguments.
"""

import struct
import sys
import zlib

HEADER_SIZE = 104  # the stream begins here; the header's last field is the stream's length
STREAM_LENGTH_AT = HEADER_SIZE - 4
LAST_RUN_TAG = 0x7F  # 0x00-0x7F: a run of ticks on schedule, a byte each
KEY_TAGS = range(0x80, 0x87)


def reseal(data):
    data[-4:] = struct.pack("<I", zlib.crc32(bytes(data[:-4])))


def first_key_offset(data):
    """The offset of the first record after the leading runs of ticks, or None."""
    if len(data) < HEADER_SIZE + 4:
        return None
    end = HEADER_SIZE + struct.unpack_from("<I", data, STREAM_LENGTH_AT)[0]
    at = HEADER_SIZE
    while at < min(end, len(data) - 4) and data[at] <= LAST_RUN_TAG:
        at += 1
    return at if at < min(end, len(data) - 4) else None


def main(argv):
    if len(argv) == 2 and argv[1] == "stream-offset":
        print(HEADER_SIZE)
        return 0
    if len(argv) == 7 and argv[1] == "byte" and argv[6] in ("reseal", "keep"):
        data = bytearray(open(argv[2], "rb").read())
        offset, value = int(argv[4], 0), int(argv[5], 0)
        if offset >= len(data):
            print(f"{argv[2]} has no byte {offset}")
            return 1
        data[offset] = value
        if argv[6] == "reseal":
            reseal(data)
        open(argv[3], "wb").write(data)
        return 0
    if len(argv) == 5 and argv[1] == "first-key":
        data = bytearray(open(argv[2], "rb").read())
        at = first_key_offset(data)
        if at is None or data[at] not in KEY_TAGS and data[at] != 0x88:
            print(f"{argv[2]}: no key among its first inputs")
            return 1
        data[at] = int(argv[4], 0)
        reseal(data)
        open(argv[3], "wb").write(data)
        print(at)
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))

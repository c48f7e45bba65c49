#!/usr/bin/python3
"""The texts of the message boxes a program showed under Wine, from its log with the debug channel
msgbox on ("MSGBOX_OnInit L"..."", non-ASCII characters as \\xxxx escapes).

  message_box_check.py LOG TEXT...   the boxes showed exactly these texts, in this order
Exit code 0 when they did; 1 otherwise. The texts seen are printed either way.
"""

import re
import sys


def box_texts(lines):
    texts = []
    for line in lines:
        found = re.search(r'MSGBOX_OnInit L"(.*)"', line)
        if found:
            texts.append(re.sub(r"\\([0-9a-f]{4})", lambda m: chr(int(m.group(1), 16)),
                                found.group(1)))
    return texts


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    with open(argv[1], encoding="utf-8", errors="replace") as log:
        texts = box_texts(log)
    print("message boxes:", texts)
    return 0 if texts == argv[2:] else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))

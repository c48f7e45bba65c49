#!/usr/bin/python3
"""Checks of the files kerimo2 writes into its data folder, for tests/sdl/game_e2e.sh.

  data_folder_check.py krm-ini KRM_INI NAME
        KRM_INI holds NAME as the launcher writes it: its code page 932 bytes padded with zero
        bytes to 17; prints the file's bytes
  data_folder_check.py empty-rankings FOLDER RANK_FILE...
        each ranking file named is in FOLDER and holds ten empty rows (590 bytes) and no more
Exit code 0 when the check holds; 1 with the reason when not.
"""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "e2e"))
from ranking_file import SIZE, encode  # noqa: E402

NAME_FILE_SIZE = 17  # the launcher's fixed width of the name, its closing zero byte included


def krm_ini(path, name):
    data = Path(path).read_bytes()
    print(data)
    return 0 if data == name.encode("cp932").ljust(NAME_FILE_SIZE, b"\0") else 1


def empty_rankings(folder, *names):
    for name in names:
        if (Path(folder) / name).read_bytes() != encode([]):
            print(f"{name} is not {SIZE} empty bytes")
            return 1
    print(f"{' and '.join(names)}: {SIZE} bytes of empty rows")
    return 0


def main(argv):
    if len(argv) == 4 and argv[1] == "krm-ini":
        return krm_ini(argv[2], argv[3])
    if len(argv) >= 4 and argv[1] == "empty-rankings":
        return empty_rankings(*argv[2:])
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))

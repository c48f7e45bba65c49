#!/usr/bin/python3
"""Packs the Windows release archive: one folder "kerimo2/" holding exactly what a player needs.

Usage: tools/release_archive.py RELEASE_FOLDER MAKE_RANK_FILES README ARCHIVE

The files are those of packaging/release-files.txt. The programs, the music library, the music,
the clap, the manual and the font of the texts with its licence come from the release folder.
The ranking files never do: the release folder is where the run command plays, so its ranking
files may hold a player's results. The archive gets fresh ones, ten empty rows each, made by
make_rank_files in an empty folder. The read-me is stored with Windows line ends and a byte-order
mark, so that Notepad shows its Japanese on every Windows version.
"""
import os
import subprocess
import sys
import tempfile
import zipfile

import release_manifest

FOLDER = "kerimo2"
RANK_FILES = release_manifest.names("ranking")
(README_NAME,) = release_manifest.names("readme")
FROM_RELEASE = [n for n in release_manifest.names() if n not in RANK_FILES and n != README_NAME]


def main(argv):
    if len(argv) != 5:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    release, tool, readme, archive = argv[1:]
    missing = [n for n in FROM_RELEASE if not os.path.isfile(os.path.join(release, n))]
    if missing:
        print(f"release archive: missing in {release}: {', '.join(missing)}", file=sys.stderr)
        return 1
    with open(readme, encoding="utf-8") as f:
        readme_text = f.read()
    readme_bytes = b"\xef\xbb\xbf" + readme_text.replace("\n", "\r\n").encode("utf-8")

    with tempfile.TemporaryDirectory() as fresh:
        subprocess.run([tool, fresh], check=True, stdout=subprocess.DEVNULL)
        # Written beside the archive and renamed into place: an interrupted run leaves no
        # half-written archive under the real name.
        partial = archive + ".partial"
        with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED) as z:
            for name in FROM_RELEASE:
                z.write(os.path.join(release, name), f"{FOLDER}/{name}")
            for name in RANK_FILES:
                z.write(os.path.join(fresh, name), f"{FOLDER}/{name}")
            z.writestr(f"{FOLDER}/{README_NAME}", readme_bytes)
        os.replace(partial, archive)
    print(f"release archive: {archive}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/python3
"""Checks of kerimo2's Debian package for tests/sdl/package_test.sh.

  package_check.py files FILES_TXT
        FILES_TXT holds the package's file list, one "MODE OWNER PATH [-> TARGET]" line each
        (dpkg-deb -c's columns, the leading ./ dropped): every file expected is there and
        nothing else, all owned by root/root, directories 755, the program 755, everything else
        644, the font a link, and exactly one metainfo file
  package_check.py metainfo METAINFO VERSION
        the metainfo file is named after its id, names kerimo2.desktop and the program kerimo2,
        and its newest release is VERSION
Exit code 0 when the check holds; 1 with the problems on standard output when not.
"""

import os
import sys
import xml.etree.ElementTree as ET

DATA = "usr/share/games/kerimo2/"
DATA_FILES = ("fhsprite.bmp", "bopening.bmp", "bcri.bmp", "bgiya.bmp", "bfune.bmp", "brank.bmp",
              "bname.bmp", "kerimo2-icon.bmp", "Clap.wav", "music1.mid", "music2.mid",
              "demo-easy.krp", "demo-normal.krp", "demo-hard.krp",
              "IPA_Font_License_Agreement_v1.0.txt", "ケリモⅡ.html")
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
FILE_MODE = "-rw-r--r--"


def wanted_files():
    wanted = {"usr/games/kerimo2": "-rwxr-xr-x",
              DATA + "ipag.ttf": "lrwxrwxrwx",
              "usr/share/applications/kerimo2.desktop": FILE_MODE,
              "usr/share/man/man6/kerimo2.6.gz": FILE_MODE,
              "usr/share/doc/kerimo2/copyright": FILE_MODE,
              "usr/share/doc/kerimo2/changelog.gz": FILE_MODE}
    for name in DATA_FILES:
        wanted[DATA + name] = FILE_MODE
    for size in ICON_SIZES:
        wanted[f"usr/share/icons/hicolor/{size}x{size}/apps/kerimo2.png"] = FILE_MODE
    return wanted


def file_problems(lines):
    """The problems of the package's file list, and the number of files (not directories)."""
    wanted = wanted_files()
    problems, files, metainfo = [], {}, 0
    for line in lines:
        mode, owner, path = line.split(" ")[:3]
        if owner != "root/root":
            problems.append(f"{path} owned by {owner}")
        if mode.startswith("d"):
            if mode != "drwxr-xr-x":
                problems.append(f"{path} is {mode}")
            continue
        if path.startswith("usr/share/metainfo/") and path.endswith(".metainfo.xml"):
            metainfo += 1
            wanted[path] = FILE_MODE
        files[path] = mode
    for path, mode in wanted.items():
        if path not in files:
            problems.append(f"{path} is missing")
        elif files[path] != mode:
            problems.append(f"{path} is {files[path]}, wanted {mode}")
    problems += [f"{path} is not expected" for path in files if path not in wanted]
    if metainfo != 1:
        problems.append(f"{metainfo} metainfo files")
    return problems, len(files)


def metainfo_problems(path, version):
    component = ET.parse(path).getroot()
    problems = []
    cid = component.findtext("id")
    if os.path.basename(path) != f"{cid}.metainfo.xml":
        problems.append(f"file {os.path.basename(path)} for id {cid}")
    if component.findtext("launchable") != "kerimo2.desktop":
        problems.append(f"launchable {component.findtext('launchable')}")
    if component.findtext("provides/binary") != "kerimo2":
        problems.append("no binary kerimo2 provided")
    releases = [r.get("version") for r in component.findall("releases/release")]
    if not releases or releases[0] != version:
        problems.append(f"releases {releases}, the package is {version}")
    return problems, cid


def main(argv):
    if len(argv) == 3 and argv[1] == "files":
        with open(argv[2], encoding="utf-8") as listing:
            problems, count = file_problems(listing)
        print("\n".join(problems) or f"{count} files, all expected, root-owned, modes right")
    elif len(argv) == 4 and argv[1] == "metainfo":
        problems, cid = metainfo_problems(argv[2], argv[3])
        print("\n".join(problems) or f"{cid}: kerimo2.desktop, release {argv[3]}")
    else:
        print(__doc__)
        return 2
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

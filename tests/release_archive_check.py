"""Judges a release archive: exactly the player's folder of packaging/release-files.txt, one
folder deep, with real programs, music, font and licence, and fresh ranking files. Prints every
problem and exits non-zero when there is one.

Usage: release_archive_check.py ARCHIVE
"""
import pathlib
import sys
import zipfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tools"))
import release_manifest  # noqa: E402


def problems_of(archive):
    wanted = set(release_manifest.names())
    problems = []
    with zipfile.ZipFile(archive) as z:
        names = z.namelist()
        folders = {n.split("/")[0] for n in names}
        if len(folders) != 1 or any(n.count("/") != 1 for n in names):
            problems.append(f"not one folder: {sorted(names)}")
        got = sorted(n.split("/")[-1] for n in names)
        if got != sorted(wanted):
            problems.append(f"files {got}, wanted {sorted(wanted)}")
        for name in names:
            problems += problems_of_file(name.split("/")[-1], z.read(name))
    return problems


def problems_of_file(base, data):
    problems = []
    if base.endswith(".pod") and data != b"\x80" * 590:
        problems.append(f"{base}: {len(data)} bytes, not 590 stored zero bytes (0x80)")
    if base.endswith((".exe", ".dll")):
        pe = int.from_bytes(data[0x3C:0x40], "little") if len(data) >= 0x40 else -1
        if data[:2] != b"MZ" or data[pe:pe + 4] != b"PE\0\0":
            problems.append(f"{base} is not a PE file")
    if base in ("music1.mid", "music2.mid") and data[:4] != b"MThd":
        problems.append(f"{base} is not a MIDI file")
    if base == "README.txt" and "pelbo.exe" not in data.decode("utf-8-sig", "replace"):
        problems.append("README.txt does not say to run pelbo.exe")
    if base == "README.txt" and "ipag.ttf" not in data.decode("utf-8-sig", "replace"):
        problems.append("README.txt does not name the font ipag.ttf")
    if base == "ipag.ttf" and (data[:4] != b"\0\1\0\0" or
                               "IPAGothic".encode("utf-16-be") not in data):
        problems.append("ipag.ttf is not the TrueType font IPAGothic")
    if base.startswith("IPA_Font_License") and not all(
            part in data.decode("utf-8-sig", "replace") for part in
            ("IPAフォントライセンスv1.0", "IPA Font License Agreement v1.0",
             "must attach a copy of this Agreement")):
        problems.append(f"{base} is not the whole IPA Font License Agreement v1.0")
    return problems


if __name__ == "__main__":
    found = problems_of(sys.argv[1])
    for p in found:
        print("  " + p)
    sys.exit(1 if found else 0)

#!/usr/bin/env bash
# The Windows release archive: tools/make-release.sh builds it, and it must hold exactly the
# player's folder that packaging/release-files.txt lists: the programs (real PE files), the music,
# the clap, the manual, the font of the texts (a TrueType file) with its licence, the read-me and
# three ranking files of ten empty rows (590 bytes, each the stored form of a zero byte). A second
# case packs a copy of the release folder where a player has played (ranking files with results, a
# name file): none of that may reach the archive.
#
# Usage: tests/release_archive_test.sh <windows build folder>
set -uo pipefail
if [ $# -ne 1 ] || [ ! -d "$1" ]; then
    echo "usage: $0 <windows build folder>" >&2
    exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

failed=0
# check NAME ARCHIVE: judges the archive, prints PASS or FAIL with every problem.
check() {
    if /usr/bin/python3 -B - "$2" "$root/tools" <<'PY'; then
import sys, zipfile

sys.path.insert(0, sys.argv[2])
import release_manifest

WANTED = set(release_manifest.names())
problems = []
with zipfile.ZipFile(sys.argv[1]) as z:
    names = z.namelist()
    folders = {n.split("/")[0] for n in names}
    if len(folders) != 1 or any(n.count("/") != 1 for n in names):
        problems.append(f"not one folder: {sorted(names)}")
    got = sorted(n.split("/")[-1] for n in names)
    if got != sorted(WANTED):
        problems.append(f"files {got}, wanted {sorted(WANTED)}")
    for name in names:
        data = z.read(name)
        base = name.split("/")[-1]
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
for p in problems:
    print("  " + p)
sys.exit(1 if problems else 0)
PY
        echo "PASS $1"
    else
        echo "FAIL $1"
        failed=1
    fi
}

if ! "$root/tools/make-release.sh" "$build" >"$work/make.log" 2>&1; then
    echo "FAIL tools/make-release.sh failed:"
    cat "$work/make.log"
    exit 1
fi
check "the release archive holds exactly the player's folder" "$build/kerimo2-release.zip"

# A release folder after some games: results in every ranking file and a name file.
played="$work/played"
cp -r "$build/release" "$played"
for pod in $(/usr/bin/python3 -B "$root/tools/release_manifest.py" ranking); do
    printf '\xb1\xb2\xb3' | dd of="$played/$pod" conv=notrunc status=none
done
printf 'player\0\0\0\0\0\0\0\0\0\0\0' >"$played/krm.ini"
if /usr/bin/python3 "$root/tools/release_archive.py" "$played" \
    "$build/tools/rankfiles/native/make_rank_files" "$root/packaging/README.txt" \
    "$work/played.zip" >"$work/pack.log" 2>&1; then
    check "a played release folder gives the same fresh archive" "$work/played.zip"
else
    echo "FAIL packing a played release folder:"
    cat "$work/pack.log"
    failed=1
fi
exit $failed

#!/usr/bin/env bash
# The Windows release archive: tools/make-release.sh builds it, and it must hold exactly the
# player's folder that packaging/release-files.txt lists: the programs (real PE files), the music,
# the clap, the manual, the font of the texts (a TrueType file) with its licence, the read-me and
# three ranking files of ten empty rows (590 bytes, each the stored form of a zero byte). A second
# case packs a copy of the release folder where a player has played (ranking files with results, a
# name file): none of that may reach the archive.
#
# Usage: tests/release_archive_test.sh <windows build folder>
# Prints "N passed, M failed" at the end and exits non-zero on any failure.
set -uo pipefail
if [ $# -ne 1 ] || [ ! -d "$1" ]; then
    echo "usage: $0 <windows build folder>" >&2
    exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# shellcheck source=tests/e2e/report.sh
source "$root/tests/e2e/report.sh"
# archive_problems ARCHIVE: every way the archive differs from the player's folder, one a line.
archive_problems() { /usr/bin/python3 -B "$root/tests/release_archive_check.py" "$1"; }

if ! "$root/tools/make-release.sh" "$build" >"$work/make.log" 2>&1; then
    fail "tools/make-release.sh builds the archive" "$(cat "$work/make.log")"
    report_end
    exit
fi
check "the release archive holds exactly the player's folder" \
    archive_problems "$build/kerimo2-release.zip"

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
    check "a played release folder gives the same fresh archive" \
        archive_problems "$work/played.zip"
else
    fail "packing a played release folder" "$(cat "$work/pack.log")"
fi
report_end

#!/usr/bin/env bash
# Builds the Windows release archive <build>/kerimo2-release.zip: the folder "kerimo2" with the
# launcher, the game, the music library, music, clap, manual, fresh ranking files and the read-me
# (packaging/README.txt). Builds what changed in the windows build first; the ranking files and
# "krm.ini" in the release folder, where the run command plays, never go into the archive.
#
# Usage: tools/make-release.sh [windows build folder]   (default build/windows)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/windows}"

if [ ! -f "$build/CMakeCache.txt" ]; then
    echo "make-release: $build is not configured; run: cmake --preset windows" >&2
    exit 2
fi
build="$(cd "$build" && pwd)"
cmake --build "$build" --target release ranking_files
/usr/bin/python3 "$root/tools/release_archive.py" "$build/release" \
    "$build/tools/rankfiles/native/make_rank_files" "$root/packaging/README.txt" \
    "$build/kerimo2-release.zip"

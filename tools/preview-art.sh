#!/usr/bin/env bash
# Renders every picture of the game as the player will see it, as PNG files to look at:
# the sprite sheet enlarged with its grid, the tiles over each play background, each background
# with the texts its screen draws on it, and the icons.
# Usage: tools/preview-art.sh [BUILD_DIR]   (default build/host; PNGs go to BUILD_DIR/preview)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${1:-build/host}"
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake --preset host -B "$build_dir"
fi
cmake --build "$build_dir" --target art
/usr/bin/python3 -B assets/art/preview.py "$build_dir/assets" "$build_dir/preview"

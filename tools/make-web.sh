#!/usr/bin/env bash
# Builds the page (the web preset: the game as WebAssembly with its pictures, sounds and data) and
# packs its static site, build/web/site, as build/web/kerimo2-web.zip: unpacked into any folder
# of a web server, it is the game in a browser.
#
# Usage: tools/make-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh build art sound web
if [ ! -f build/web/CMakeCache.txt ]; then
    cmake --preset web
fi
cmake --build --preset web --target kerimo2_web
site=build/web/site
archive="$PWD/build/web/kerimo2-web.zip"
rm -f "$archive"
(cd "$site" && zip -q -r -X "$archive" .)
echo "make-web: $archive ($(du -k "$archive" | cut -f1) KiB), the site of $site"

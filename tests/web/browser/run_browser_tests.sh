#!/usr/bin/env bash
# The page in Debian's Chromium, headless (tests/web/browser/test_*.py on page_harness.py): the
# site of a web build served on 127.0.0.1, a fresh profile a test. The opening is compared with
# kerimo2's, which the native end-to-end suite leaves in <sdl build>/e2e/01-opening.png; a replay
# kept by kerimo2 in its replay suite (<sdl build>/replay_e2e) is verified in the page and by
# <sdl build>/kerimo2 --verify.
#
# Usage: tests/web/browser/run_browser_tests.sh <web build folder> [<sdl build folder>]
# Needs the web preset built (and tools/install-deps.sh web). The canvas's screenshots stay in
# <web build>/browser/. Exits non-zero on any failure.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ ! -d "$1" ]; then
    echo "usage: $0 <web build folder> [<sdl build folder>]" >&2
    exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
web="$(cd "$1" && pwd)"
export KERIMO_WEB_SITE="$web/site"
export KERIMO_BROWSER_SHOTS="$web/browser"
if [ $# -eq 2 ]; then
    KERIMO_NATIVE_OPENING="$(cd "$2" && pwd)/e2e/01-opening.png"
    export KERIMO_NATIVE_OPENING
    KERIMO2="$(cd "$2" && pwd)/kerimo2"
    KERIMO_NATIVE_REPLAY="$(cd "$2" && pwd)/replay_e2e/data/replays/last.krp"
    export KERIMO2 KERIMO_NATIVE_REPLAY
fi
mkdir -p "$KERIMO_BROWSER_SHOTS"
cd "$here"
exec /usr/bin/python3 -B -m unittest discover --start-directory . --pattern "test_*.py" -v

#!/usr/bin/env bash
# Measures the browser build's budgets: the bytes of a first visit as a web server sends them
# (gzip for what is not compressed already), with and without the music; the time from navigation
# to the first frame in headless Chromium, on a fresh profile, from 127.0.0.1 (five visits, in turns
# with a page that fills its canvas at once, the soonest this browser shows anything here); and
# the processor that Chromium's processes for the page take on the opening and in a game, beside
# kerimo2 (and its Xvfb) on the same screen over the same seconds (budget: at most twice kerimo2's
# share), with the same browser on an empty page and on a canvas changing one area at the
# opening's pace for comparison (tools/measure/reference/).
#
# Usage: tools/measure-web.sh [web build folder] [sdl build folder] [seconds per screen]
#        (defaults: build/web, build/sdl, 10)
# Each figure says whether it keeps its budget; exits non-zero only when a measurement cannot be
# made. kerimo2's logs stay in <web build>/measure/.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
web="$(cd "${1:-$root/build/web}" && pwd)"
sdl="$(cd "${2:-$root/build/sdl}" && pwd)"
seconds="${3:-10}"
site="$web/site"
if [ ! -f "$site/index.html" ] || [ ! -x "$sdl/kerimo2" ]; then
    echo "measure-web: $site/index.html or $sdl/kerimo2 is missing; build the web and sdl presets" >&2
    exit 2
fi
work="$web/measure"
rm -rf "$work"
mkdir -p "$work/data"
# shellcheck source=tests/e2e/harness.sh
source "$root/tests/e2e/harness.sh"
budget() { e2e_python "$root/tools/measure/web_budget.py" "$@"; }

echo "== transfer of a first visit"
budget transfer "$site"
echo "== first frame"
budget first-frame "$site" 5

echo "== processor beside kerimo2"
e2e_xserver "$work/xvfb" 640x480 || { echo "measure-web: Xvfb did not start" >&2; exit 1; }
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null DISPLAY="$E2E_DISPLAY" \
    "$sdl/kerimo2" --scale 1 --data-dir "$work/data" --name Measure --no-demo \
    >"$work/kerimo2.log" 2>&1 &
game=$!
e2e_track "$game"
window="$(DISPLAY="$E2E_DISPLAY" e2e_wait_window --pid "$game" 30 'ケリモⅡ')" || {
    echo "measure-web: no window of kerimo2 (log: $work/kerimo2.log)" >&2
    exit 1
}
budget processor "$site" "$seconds" "$game" "$E2E_XPID" "$E2E_DISPLAY" "$window"

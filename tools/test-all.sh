#!/usr/bin/env bash
# Everything from a fresh Debian machine to a finished test run: installs what is missing,
# configures, builds and runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh host art sound

echo "== format check"
tools/check-format.sh

echo "== include check (arrows downward only)"
python3 -B tools/check_includes.py

echo "== native build (sanitizers on)"
cmake --preset host
cmake --build --preset host

echo "== native tests"
ctest --preset host

echo "== the browser build (WebAssembly): the core's tests under node"
tools/install-deps.sh web
cmake --preset web
cmake --build --preset web
ctest --preset web

echo "== the native program kerimo2 (SDL2)"
# The player's build folder build/sdl, configured with the tests on for the controller test; the
# package test and the native suites below use this same folder.
tools/install-deps.sh sdl sdl_tests package
cmake --preset sdl-tests
cmake --build --preset sdl-tests
ctest --preset sdl-tests

echo "== Windows programs (cross build)"
# With Japanese fonts besides the game's own, as many machines have: the pictures must not change.
tools/install-deps.sh windows otherfonts
tools/japanese-locale.sh
cmake --preset windows
cmake --build --preset windows

echo "== the run command without a display"
tests/wine/run_command_test.sh

echo "== the release archive"
tests/release_archive_test.sh build/windows

# Everything under Wine runs in the tests' own X server and Wine prefixes: no display needed.
# Both suites run; either failing fails the whole.
suites_passed=0
suites_failed=0
run_suite() {
    echo "== $1"
    shift
    if "$@"; then
        suites_passed=$((suites_passed + 1))
    else
        suites_failed=$((suites_failed + 1))
    fi
}
run_suite "the game under Wine (end-to-end)" tests/wine/game_e2e.sh build/windows
run_suite "the music library under Wine" tests/wine/music_test.sh build/windows
run_suite "the launcher under Wine" tests/wine/launcher_e2e.sh build/windows
run_suite "the rankings under Wine" tests/wine/ranking_e2e.sh build/windows
run_suite "the whole journey under Wine, from the release archive" \
    tests/wine/journey_e2e.sh build/windows

# After the Windows suites: the native screens are compared with their screenshots.
run_suite "the native program (end-to-end)" tests/sdl/game_e2e.sh build/sdl build/windows
run_suite "the native program's Debian package" tests/sdl/package_test.sh build/sdl
run_suite "the player's build without the tests' packages" \
    tests/sdl/player_build_test.sh build/player_build
run_suite "the native program's music loop" tests/sdl/music_loop_test.sh build/sdl
run_suite "the native program's quits (50 with ESC, and SDL's late wakeup)" tests/sdl/quit_test.sh build/sdl
run_suite "the native program's replays: a game kept and verified" tests/sdl/replay_e2e.sh build/sdl
run_suite "the native program's replays: watched, and the opening's demo" \
    tests/sdl/watch_e2e.sh build/sdl
# After the native suites: the page's opening is compared with kerimo2's screenshot, and a replay
# kerimo2 kept is verified in the page.
run_suite "the page in Chromium (end-to-end)" tests/web/browser/run_browser_tests.sh build/web build/sdl

run_suite "the previews of the pictures and sounds" \
    bash -c 'tools/preview-art.sh build/host && tools/preview-sound.sh build/host'
run_suite "time and size budgets (figures)" tools/measure-budgets.sh build/windows
run_suite "the native program's budgets (figures)" tools/measure-native.sh build/sdl
run_suite "the page's budgets beside kerimo2 (figures)" tools/measure-web.sh build/web build/sdl

echo "== suites after the native tests"
echo "$suites_passed passed, $suites_failed failed"
[ "$suites_failed" -eq 0 ]

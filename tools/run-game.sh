#!/usr/bin/env bash
# Plays ケリモⅡ.
#
# By default the native program kerimo2 (SDL2): installs what is missing, configures the sdl build
# once (build/sdl), builds the program and its pictures and sounds (only what changed) and starts
# build/sdl/kerimo2 with the options given, which go to kerimo2 as they are. Its name and rankings
# live in ~/.local/share/kerimo2 unless --data-dir says otherwise.
#
# With --wine, the Windows programs instead: builds them (only what changed), prepares a Wine
# prefix once (build/windows/wine-prefix, reused afterwards) and starts the launcher pelbo.exe in
# the release folder in Japanese; its Start button starts the game there. Everything runs in a
# 640×480 Wine desktop window, so the resolution of your own screen never changes. The build never
# overwrites the player's "krm.ini" or ranking files in that folder: it copies only the programs,
# music, sound and manual, and makes a ranking file only where none is.
#
# With --web, the page instead: builds the web preset (build/web/site), serves that folder on
# 127.0.0.1 on a free port and prints the address to open in a browser, until Ctrl+C.
#
# Usage: tools/run-game.sh [KERIMO2 OPTION]...   the native game (kerimo2 --help lists its options)
#        tools/run-game.sh --wine                the Windows launcher and game under Wine
#        tools/run-game.sh --web                 the page, served on 127.0.0.1 for a browser
#        tools/run-game.sh --help                this usage
# From a graphical session: without a display it says so and exits non-zero before doing anything.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    sed -n 's/^# Usage: /Usage: /p; s/^#        tools/       tools/p' "$0"
    if [ -x build/sdl/kerimo2 ]; then
        echo
        echo "kerimo2's options:"
        build/sdl/kerimo2 --help | sed -n '/^  /p'
    else
        echo "kerimo2's options: build/sdl/kerimo2 --help, once the first run has built it"
    fi
}

run_native() {
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "run-game: no display (neither DISPLAY nor WAYLAND_DISPLAY is set). kerimo2 opens a" \
            "window: start this from a graphical session." >&2
        exit 1
    fi
    # The sdl preset is the player's build: the program, its pictures and sounds, no tests.
    tools/install-deps.sh build art sdl
    if [ ! -f build/sdl/CMakeCache.txt ]; then
        cmake --preset sdl
    fi
    cmake --build --preset sdl --target kerimo2
    exec build/sdl/kerimo2 "$@"
}

run_wine() {
    if [ -z "${DISPLAY:-}" ]; then
        echo "run-game: no display (DISPLAY is not set). With --wine the launcher pelbo.exe shows" \
            "its window through Wine's X11 driver: start this from a graphical session." >&2
        exit 1
    fi
    tools/install-deps.sh host art sound windows
    tools/japanese-locale.sh
    if [ ! -f build/windows/CMakeCache.txt ]; then
        cmake --preset windows
    fi
    cmake --build --preset windows

    export WINEPREFIX="$PWD/build/windows/wine-prefix"
    export WINEARCH=win64 WINEDEBUG=-all
    if [ ! -f "$WINEPREFIX/.kerimo2-ready-2" ]; then
        echo "Preparing the Wine prefix in $WINEPREFIX (once, about half a minute)"
    fi
    tools/wine-prefix.sh "$WINEPREFIX"

    # Wine plays MIDI music on a synthesizer port of the ALSA sequencer. Without one the game is
    # silent; TiMidity++ (installed with the sound tools) can be that port for as long as we play.
    synth_pid=""
    if [ -e /dev/snd/seq ] && command -v timidity >/dev/null &&
        ! grep -qiE 'timidity|fluid|synth' /proc/asound/seq/clients 2>/dev/null; then
        timidity -iA -Os >/dev/null 2>&1 &
        synth_pid=$!
        sleep 1
    fi
    # shellcheck disable=SC2317  # run by the trap below
    stop_synth() {
        if [ -n "$synth_pid" ]; then
            kill "$synth_pid" 2>/dev/null || true
        fi
    }
    trap stop_synth EXIT

    # The launcher does not wait for the game it starts, so the game may still run after Exit:
    # wait for every program of the prefix to end before the synthesizer stops.
    cd build/windows/release
    status=0
    LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 wine pelbo.exe || status=$?
    wineserver -w || true
    exit $status
}

run_web() {
    tools/install-deps.sh build art sound web
    if [ ! -f build/web/CMakeCache.txt ]; then
        cmake --preset web
    fi
    cmake --build --preset web --target kerimo2_web
    exec /usr/bin/python3 -B tools/serve_site.py build/web/site
}

case "${1:-}" in
    -h | --help)
        usage
        ;;
    --web)
        if [ $# -gt 1 ]; then
            echo "run-game: --web takes no further options (the name goes in the page's address," \
                "?name=...)" >&2
            exit 2
        fi
        run_web
        ;;
    --wine)
        if [ $# -gt 1 ]; then
            echo "run-game: --wine takes no further options (the launcher asks for your name)" >&2
            exit 2
        fi
        run_wine
        ;;
    *)
        run_native "$@"
        ;;
esac

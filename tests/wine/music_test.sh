#!/usr/bin/env bash
# Proves under Wine that KBGM32.dll plays: kbgm_probe.exe drives the library while the logging
# stand-in for the MIDI mapper (midimap.dll) writes down every MIDI message it receives, and
# music_check.py holds the log to the song's timing: notes arrive on time, the music loops
# without a seam, Stop and Play return at once, nothing sounds after Stop, missing and broken
# files stay silent and no call out of order does harm.
#
# Usage: tests/wine/music_test.sh <windows build folder>
# Needs the windows preset built (targets kbgm_probe and midimap_logger, and the assets) and the
# packages of tools/install-deps.sh windows. Everything of the run stays in <build>/music_test/.
# Prints "N passed, M failed" at the end and exits non-zero on any failure.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=wine_session.sh
source "$here/wine_session.sh"
ws_suite music_test "$@"
ws_require "$programs"/{kbgm_probe.exe,KBGM32.dll,midimap.dll}
ws_begin "$out/session" || exit 1

say "kbgm_probe.exe with the logging MIDI mapper"
cd "$out" || exit 1
ws_python music_check.py songs "$out"
music_args=()
check_args=("$out/probe.txt" "$out/midi.log")
if [ -f "$assets/music1.mid" ]; then
    cp "$assets/music1.mid" "$out/"
    music_args=(music1.mid)
    check_args+=(--music)
fi
# The mapper is found beside the program; the log goes where the check reads it.
probe() {
    local status=0
    KERIMO_MIDI_LOG="$out/midi.log" WINEDLLOVERRIDES="midimap=n,b" \
        timeout 60 wine "$programs/kbgm_probe.exe" loop.mid broken.mid "${music_args[@]}" \
        >"$out/probe.log" 2>"$out/probe.err" || status=$?
    tr -d '\r' <"$out/probe.log" >"$out/probe.txt"
    touch "$out/midi.log"
    echo "exit code $status"
    [ "$status" -eq 0 ] || cat "$out/probe.txt" "$out/probe.err"
    [ "$status" -eq 0 ]
}
check "kbgm_probe.exe takes its steps and ends with exit code 0" probe
check "the MIDI mapper received what the steps should send, on time" \
    ws_python music_check.py check "${check_args[@]}"
ws_finish

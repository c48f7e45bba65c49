#!/usr/bin/env bash
# Proves under Wine that KBGM32.dll plays: kbgm_probe.exe drives the library while the logging
# stand-in for the MIDI mapper (midimap.dll) writes down every MIDI message it receives, and
# music_check.py holds the log to the song's timing: notes arrive on time, the music loops
# without a seam, Stop and Play return at once, nothing sounds after Stop, missing and broken
# files stay silent and no call out of order does harm.
#
# Usage: tests/wine/music_test.sh <windows build folder>
# Needs the windows preset built (targets kbgm_probe and midimap_logger, and the assets) and the
# packages of tools/install-deps.sh windows. Makes a fresh Wine prefix in
# <build>/music_test/prefix (about 15 s) and keeps everything of the run in <build>/music_test/.
# Exits non-zero on any failure.
set -euo pipefail

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
    echo "usage: $0 <windows build folder>" >&2
    exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
programs="$build/tests/wine"
for needed in kbgm_probe.exe KBGM32.dll midimap.dll; do
    if [ ! -f "$programs/$needed" ]; then
        echo "music test: $programs/$needed is missing; build the windows preset first" >&2
        exit 2
    fi
done

work="$build/music_test"
rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX="$work/prefix"
export WINEDEBUG=-all
export WINEARCH=win64
unset DISPLAY WAYLAND_DISPLAY  # the probe opens no window; Wine needs no display for it

cleanup() { wineserver -k 2>/dev/null || true; }
trap cleanup EXIT

echo "== music test: a fresh Wine prefix in $WINEPREFIX"
wineboot -i >"$work/wineboot.log" 2>&1
wineserver -w
# One Wine server for the whole run, so that the program starts at once.
wineserver -p

echo "== music test: kbgm_probe.exe with the logging MIDI mapper"
cd "$work"
/usr/bin/python3 "$here/music_check.py" songs "$work"
music_args=()
if [ -f "$build/assets/music1.mid" ]; then
    cp "$build/assets/music1.mid" "$work/"
    music_args=(music1.mid)
fi
# The mapper is found beside the program; the log goes where the check reads it.
status=0
KERIMO_MIDI_LOG="$work/midi.log" WINEDLLOVERRIDES="midimap=n,b" \
    timeout 60 wine "$programs/kbgm_probe.exe" loop.mid broken.mid "${music_args[@]}" \
    >"$work/probe.log" 2>"$work/probe.err" || status=$?
tr -d '\r' <"$work/probe.log" >"$work/probe.txt"
if [ "$status" -ne 0 ]; then
    echo "music test: kbgm_probe.exe ended with exit code $status" >&2
    cat "$work/probe.txt" "$work/probe.err" >&2
fi
touch "$work/midi.log"

check_args=("$work/probe.txt" "$work/midi.log")
[ ${#music_args[@]} -gt 0 ] && check_args+=(--music)
check_status=0
/usr/bin/python3 "$here/music_check.py" check "${check_args[@]}" >"$work/check.txt" || check_status=$?
cat "$work/check.txt"
if [ "$status" -ne 0 ] || [ "$check_status" -ne 0 ]; then
    echo "== music test FAILED (logs in $work)" >&2
    exit 1
fi
echo "== music test passed (logs in $work)"

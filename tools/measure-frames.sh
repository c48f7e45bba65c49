#!/usr/bin/env bash
# Measures what toburo.exe costs under Wine beside a peer, LTris (Debian's 640x480 falling-blocks
# game) playing its demo game, each in its own private X server: frames drawn per second and the
# processor share (in % of one core) of toburo.exe, of the Wine server of its prefix, of Wine's
# desktop (explorer.exe) and of its X server, on the opening screen, in a paused game and in a
# running game (中級, no keys); of LTris and its X server over the same windows of time; and the
# ratio of the two sums (toburo.exe + wineserver + its Xvfb against LTris + its Xvfb).
#
# Usage: tools/measure-frames.sh [windows build folder] [seconds per screen]
#        (defaults: build/windows, 20)
# The game runs in a fresh Wine prefix of the game's settings, as in the tests, and is not
# changed for it: its frames are counted in a first run from Wine's DirectDraw trace (one line per
# Flip, and the game flips once for every frame it draws), the processor time is read from /proc
# in a second run without the trace, so that tracing does not cost what is measured. LTris plays
# through the second run; its frames are its picture updates (SDL_Flip, SDL_UpdateRect(s): the
# whole screen or rectangles of it), logged by tools/measure/sdl_present_log.c, preloaded into a
# copy of its program (tools/measure/ltris_peer.sh starts it).
# Screenshots proving that LTris's demo game plays are kept in <build>/measure/.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/windows}" && pwd)"
seconds="${2:-20}"
release="$build/release"
if [ ! -f "$release/toburo.exe" ]; then
    echo "measure-frames: $release/toburo.exe is missing; build the windows preset first" >&2
    exit 2
fi
work="$build/measure"
rm -rf "$work"
mkdir -p "$work"
# shellcheck source=tests/wine/wine_session.sh
source "$root/tests/wine/wine_session.sh"
ws_begin "$work/session" >/dev/null
# shellcheck source=tools/measure/ltris_peer.sh
source "$root/tools/measure/ltris_peer.sh"
PEER_WORK="$work"
japanese=(LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8)
# This machine has no MIDI synthesizer: the tests' logging stand-in for the MIDI mapper takes the
# music instead, so that it plays (and costs) as on a machine with one.
logger="$build/tests/wine/midimap.dll"
music=()
if [ -f "$logger" ]; then
    cp "$logger" "$WINEPREFIX/drive_c/windows/system32/midimap.dll"
    music=(WINEDLLOVERRIDES=midimap=n KERIMO_MIDI_LOG="$work/music.log")
fi
ticks_per_second="$(getconf CLK_TCK)"
game_display="$DISPLAY"

########################################################################################
# drive NAME [VAR=VALUE...]: one run of the game: SECONDS on the opening screen, then a game of
# 中級: SECONDS running, SECONDS paused; the times of the windows go to WORK/NAME.windows, the
# processor time of the processes at their ends to WORK/NAME.cpu.
drive() {
    local name="$1" game
    shift
    ws_start "$name" "$release" toburo.exe "${japanese[@]}" "${music[@]}" "$@"
    game="$(e2e_wait_window 30 Kerimo2 640 480)" || {
        echo "measure-frames: the game window did not appear" >&2
        exit 1
    }
    sleep 3  # the first frames and the music's start are past
    window "$name" opening
    e2e_key "$game" Return # a paused game
    sleep 0.5
    e2e_key "$game" Return # running
    sleep 3
    window "$name" play
    e2e_key "$game" Return # paused again
    sleep 1
    window "$name" paused
    e2e_key "$game" Escape
    sleep 0.5
    e2e_key "$game" Escape
    ws_wait_exit 15
}

# window NAME SCREEN: measures SECONDS from now.
window() {
    local name="$1" screen="$2" start end
    start="$(e2e_now_ms)"
    cpu_sample "$name" "$screen" start
    sleep "$seconds"
    cpu_sample "$name" "$screen" end
    end="$(e2e_now_ms)"
    echo "$screen $start $end" >>"$work/$name.windows"
}

# Processes measured: the game, the Wine server and desktop of its prefix, its X server; LTris
# and its X server while it plays.
session_pids() {
    local pid
    echo "toburo.exe $WS_PID"
    for pid in $(pgrep -x wineserver64; pgrep -x wineserver; pgrep -f 'explorer.exe'); do
        # A process may end between the listing and here: then it is not ours to measure.
        if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
            case "$({ tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null)" in
                *explorer.exe*) echo "explorer.exe $pid" ;;
                *) echo "wineserver $pid" ;;
            esac
        fi
    done
    echo "Xvfb $WS_XVFB_PID"
    if [ -n "$PEER_PID" ]; then
        echo "ltris $PEER_PID"
        echo "ltris-Xvfb $PEER_XVFB_PID"
    fi
}

cpu_sample() {
    local name="$1" screen="$2" when="$3" label pid
    session_pids | while read -r label pid; do
        echo "$screen $when $label $(cpu_ticks "$pid") $(e2e_now_ms)"
    done >>"$work/$name.cpu"
}

echo "== frames: a run with Wine's DirectDraw trace ($seconds s per screen)"
drive frames WINEDEBUG=-all,+ddraw,+timestamp
echo "== processor time: a run without the trace, LTris's demo game playing beside it"
start_peer
DISPLAY="$game_display"
drive cpu
peer_shot ltris-5-demo-at-the-end
peer_playing ltris-4-demo-2s-later ltris-5-demo-at-the-end || exit 1

/usr/bin/python3 -B "$root/tools/measure/frames_table.py" "$work" "$ticks_per_second" "$seconds"

#!/usr/bin/env bash
# Measures the budgets of kerimo2, the native program, in a private X server: the time from its
# start to its first frame, its resident memory (with the default sound font playing the music),
# its frames per second, and the processor share of kerimo2 and of its X server on the opening
# screen and in a running game, beside LTris (Debian's 640x480 falling-blocks game) playing its
# demo game in an X server of its own over the same windows of time; then its memory in full
# screen on a 1280x1024 screen.
#
# Usage: tools/measure-native.sh [sdl build folder] [seconds per screen]   (build/sdl, 10)
# The game is not changed for it: its frames are logged by a preloaded stand-in for
# SDL_RenderPresent (tools/measure/sdl_present_log.c), its processor time and memory read from
# /proc. SDL's disk audio driver stands in for a sound device, in real time, so the music is
# synthesised as it would be for a speaker. Logs and screenshots stay in <build>/measure/.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/sdl}" && pwd)"
seconds="${2:-10}"
program="$build/kerimo2"
if [ ! -x "$program" ]; then
    echo "measure-native: $program is missing; build the sdl preset first" >&2
    exit 2
fi
work="$build/measure"
rm -rf "$work"
mkdir -p "$work/data"
# shellcheck source=tools/measure/ltris_peer.sh
source "$root/tools/measure/ltris_peer.sh"
PEER_WORK="$work"
ticks_per_second="$(getconf CLK_TCK)"
rss_kib() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status"; }
peak_kib() { awk '/^VmHWM/ { print $2 }' "/proc/$1/status"; }
percent() { awk -v t="$1" -v s="$2" -v hz="$ticks_per_second" 'BEGIN { printf "%.1f", 100 * t / hz / s }'; }

# The peer, first: LTris playing its demo game in its own X server.
start_peer
peer="$PEER_PID"
peer_xvfb="$PEER_XVFB_PID"

# The game, timed from just before its start to its first frame.
e2e_xserver "$work/game-xvfb" 640x480 || { echo "measure-native: Xvfb did not start" >&2; exit 1; }
game_display="$E2E_DISPLAY"
game_xvfb="$E2E_XPID"
started="$(e2e_now_ms)"
DISPLAY="$game_display" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" \
    LD_PRELOAD="$work/sdl_present_log.so" PRESENT_LOG="$work/presents.log" \
    "$program" --scale 1 --data-dir "$work/data" --name Measure --no-demo >"$work/game.log" 2>&1 &
game=$!
e2e_track "$game"
for _ in $(seq 100); do
    [ -s "$work/presents.log" ] && break
    sleep 0.05
done
first_frame="$(awk -v s="$started" 'NR == 1 { printf "%.0f", $1 - s }' "$work/presents.log")"
window="$(DISPLAY="$game_display" e2e_window 'ケリモⅡ')"
# SDL's audio thread (named SDLAudioP<n> for a playback device) synthesises the music and mixes
# the clap; the rest of kerimo2's time is its main loop, drawing and events.
audio_thread=""
for task in "/proc/$game/task/"*; do
    if [[ "$(cat "$task/comm" 2>/dev/null)" == SDLAudio* ]]; then
        audio_thread="${task##*/}"
        break
    fi
done
thread_ticks() {
    local ticks
    ticks="$(sed 's/^.*) //' "/proc/$game/task/$1/stat" 2>/dev/null | awk '{print $12 + $13}')"
    echo "${ticks:-0}"
}
DISPLAY="$game_display" e2e_focus --sync "$window"
sleep 2

# measure SCREEN: SECONDS of the game and of LTris, side by side.
measure() {
    local from_ms to_ms g0 x0 p0 q0 a0 g1 x1 p1 q1 a1 frames
    from_ms="$(e2e_now_ms)"
    g0="$(cpu_ticks "$game")" x0="$(cpu_ticks "$game_xvfb")"
    p0="$(cpu_ticks "$peer")" q0="$(cpu_ticks "$peer_xvfb")"
    a0="$(thread_ticks "$audio_thread")"
    sleep "$seconds"
    g1="$(cpu_ticks "$game")" x1="$(cpu_ticks "$game_xvfb")"
    p1="$(cpu_ticks "$peer")" q1="$(cpu_ticks "$peer_xvfb")"
    a1="$(thread_ticks "$audio_thread")"
    to_ms="$(e2e_now_ms)"
    frames="$(awk -v a="$from_ms" -v b="$to_ms" '$1 >= a && $1 < b { n++ } END { print n + 0 }' \
        "$work/presents.log")"
    DISPLAY="$game_display" e2e_shot "$work/$1.png" "$window"
    local ours peers
    ours="$(percent $((g1 - g0 + x1 - x0)) "$seconds")"
    peers="$(percent $((p1 - p0 + q1 - q0)) "$seconds")"
    echo "$1: $(awk -v f="$frames" -v s="$seconds" 'BEGIN { printf "%.1f", f / s }') frames/s;" \
        "processor, one core: kerimo2 $(percent $((g1 - g0)) "$seconds") % + its Xvfb" \
        "$(percent $((x1 - x0)) "$seconds") % = $ours %; LTris demo $(percent $((p1 - p0)) "$seconds")" \
        "% + its Xvfb $(percent $((q1 - q0)) "$seconds") % = $peers %;" \
        "ratio $(awk -v a="$ours" -v b="$peers" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "n/a" }')"
    echo "$1: kerimo2's share split: its audio thread (music and clap)" \
        "$(percent $((a1 - a0)) "$seconds") %, the rest (loop, drawing, events)" \
        "$(percent $((g1 - g0 - a1 + a0)) "$seconds") %"
    echo "$1: memory $(($(rss_kib "$game") / 1024)) MiB resident, peak $(($(peak_kib "$game") / 1024)) MiB"
}

echo "first frame: $first_frame ms after the start (budget 500 ms)"
measure opening
DISPLAY="$game_display" e2e_key --delay 200 "$window" Return Return
sleep 2
measure play
peer_shot ltris-5-demo-at-the-end
peer_playing ltris-4-demo-2s-later ltris-5-demo-at-the-end || exit 1
DISPLAY="$game_display" e2e_key --delay 300 "$window" Escape Escape
for _ in $(seq 50); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done

# Full screen on a 1280x1024 screen: SDL's window surface grows with the window (4 bytes a pixel).
e2e_xserver "$work/full-xvfb" 1280x1024 || { echo "measure-native: Xvfb did not start" >&2; exit 1; }
DISPLAY="$E2E_DISPLAY" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
    "$program" --fullscreen --data-dir "$work/data" --name Measure >"$work/full.log" 2>&1 &
full=$!
e2e_track "$full"
sleep 4
full_window="$(DISPLAY="$E2E_DISPLAY" e2e_window 'ケリモⅡ')"
DISPLAY="$E2E_DISPLAY" e2e_key --delay 200 "$full_window" Return Return
sleep 3
echo "full screen at 1280x1024, play: memory $(($(rss_kib "$full") / 1024)) MiB resident," \
    "peak $(($(peak_kib "$full") / 1024)) MiB"
kill "$full"

echo "music: $(/usr/bin/python3 -B "$root/tests/sdl/recording_check.py" figure "$work/audio.raw")"
echo "screenshots and logs: $work"

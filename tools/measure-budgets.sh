#!/usr/bin/env bash
# Measures the game's time and size budgets under Wine and prints them:
#   (a) from the Wine run command to the launcher window: the whole tools/run-game.sh --wine on a
#       prepared machine (packages, locale, build and the Wine prefix build/windows/wine-prefix
#       all there), and its launch alone (the prefix check and "wine pelbo.exe"), both with no
#       Wine server running for that prefix beforehand; target under 5 s
#   (b) the memory of toburo.exe under Wine: resident set (VmRSS) sampled from /proc on the
#       opening screen and during a game, steady (median of the later half) and peak (VmHWM)
#   (c) frames drawn per second and processor share on the opening, in play and paused, beside
#       LTris's demo game, by tools/measure-frames.sh
#
# Usage: tools/measure-budgets.sh [windows build folder] [seconds per screen]
#        (defaults: build/windows, 10)
# Everything runs in private X servers; (b) and (c) in fresh Wine prefixes of the game's settings.
# The folder <build>/budgets keeps the logs.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/windows}" && pwd)"
seconds="${2:-10}"
release="$build/release"
prefix="$build/wine-prefix"
if [ ! -f "$release/pelbo.exe" ] || [ ! -f "$release/toburo.exe" ]; then
    echo "measure-budgets: $release lacks pelbo.exe or toburo.exe; build the windows preset first" >&2
    exit 2
fi
work="$build/budgets"
rm -rf "$work"
mkdir -p "$work"
# shellcheck source=tests/wine/wine_session.sh
source "$root/tests/wine/wine_session.sh"

########################################################################################
# (a) Our own X server; the run command's prefix, made ready first so that its one-time
# preparation is not counted (a prepared machine).
WINEARCH=win64 WINEDEBUG=-all "$root/tools/wine-prefix.sh" "$prefix"
stop_run_command() { WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; }
e2e_on_end stop_run_command
e2e_xserver "$work/xvfb" 640x480 || { echo "measure-budgets: Xvfb did not start" >&2; exit 1; }
xvfb_pid="$E2E_XPID"
export DISPLAY="$E2E_DISPLAY"

# time_to_launcher NAME COMMAND...: runs COMMAND, prints the ms until the launcher window shows,
# then closes the launcher with ESC and waits for the command to end.
time_to_launcher() {
    local name="$1" start id="" pid elapsed
    shift
    # A cold start: no Wine server of this prefix left from before.
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
    sleep 1
    start="$(e2e_now_ms)"
    "$@" >"$work/$name.log" 2>&1 &
    pid=$!
    if ! id="$(e2e_wait_window --pid "$pid" 120 'ケリモⅡ')"; then
        echo "measure-budgets: no launcher window from $name (log: $work/$name.log)" >&2
        kill "$pid" 2>/dev/null || true
        return 1
    fi
    elapsed="$(awk -v a="$start" -v b="$(e2e_now_ms)" 'BEGIN { printf "%d", b - a }')"
    sleep 1
    e2e_key "$id" Escape
    wait "$pid" || true
    echo "$elapsed"
}
launch_only() {
    cd "$release"
    WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all "$root/tools/wine-prefix.sh" "$prefix"
    WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 \
        exec wine pelbo.exe
}
echo "== (a) run command to launcher window (target < 5 s)"
whole_ms="$(time_to_launcher run-game "$root/tools/run-game.sh" --wine)"
launch_ms="$(time_to_launcher launch launch_only)"
awk -v w="$whole_ms" -v l="$launch_ms" 'BEGIN {
    printf "tools/run-game.sh --wine, whole: %5.2f s\n", w / 1000
    printf "its launch alone (wine pelbo):    %5.2f s\n", l / 1000 }'
stop_run_command
e2e_stop "$xvfb_pid"

########################################################################################
# (b) The game alone in a fresh session, in a copy of the release folder.
ws_begin "$work/session" >/dev/null 2>&1
cp -r "$release" "$work/player"
ws_start memory "$work/player" toburo.exe LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
game="$(e2e_wait_window 60 Kerimo2 640 480)" || {
    echo "measure-budgets: the game window did not appear" >&2
    exit 1
}
game_pid() {
    local pid
    for pid in $(pgrep -f 'toburo\.exe'); do
        if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
            echo "$pid"
            return 0
        fi
    done
    return 1
}
pid="$(game_pid)" || {
    echo "measure-budgets: no toburo.exe process" >&2
    exit 1
}
# sample SCREEN: VmRSS every half second for SECONDS, one "SCREEN kB" line each.
sample() {
    local end=$((SECONDS + seconds))
    while [ $SECONDS -lt $end ]; do
        echo "$1 $(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")"
        sleep 0.5
    done >>"$work/memory.samples"
}
sleep 3
sample opening
e2e_key "$game" Return
sleep 0.5
e2e_key "$game" Return
sleep 2
sample play
peak_kb="$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")"
e2e_key "$game" Escape
sleep 0.5
e2e_key "$game" Escape
ws_wait_exit 15
echo "== (b) memory of toburo.exe under Wine (resident set)"
/usr/bin/python3 -B "$root/tools/measure/memory_table.py" "$work/memory.samples" "$peak_kb"
ws_end

########################################################################################
echo "== (c) frames drawn and processor share per screen, beside LTris's demo game"
"$root/tools/measure-frames.sh" "$build" "$seconds"

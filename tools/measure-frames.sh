#!/usr/bin/env bash
# Measures how fast toburo.exe presents frames under Wine and what it costs: frames per second
# and the steadiness of their spacing on the opening screen and on the play screen (a game
# running), and the processor share of toburo.exe, of the Wine server, of Wine's desktop
# (explorer.exe) and of the X server, each in % of one core.
#
# Usage: tools/measure-frames.sh [windows build folder] [seconds per screen]
#        (defaults: build/windows, 20)
# Runs in a private X server with a fresh Wine prefix of the game's settings (as the tests do).
# The game is not changed for it: the frames are counted in a first run from Wine's DirectDraw
# trace (one line per Flip call, with its time), the processor time is read from /proc in a
# second run without the trace, so that tracing does not cost what is measured.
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

# drive NAME [VAR=VALUE...]: one run of the game: SECONDS on the opening screen, then SECONDS of
# a running game (中級); the times of both windows go to WORK/NAME.windows, the processor time
# of the processes at their ends to WORK/NAME.cpu.
drive() {
    local name="$1" game
    shift
    ws_start "$name" "$release" toburo.exe "${japanese[@]}" "${music[@]}" "$@"
    game="$(ws_wait_window 30 Kerimo2 640 480)" || {
        echo "measure-frames: the game window did not appear" >&2
        exit 1
    }
    sleep 3  # the first frames and the music's start are past
    window "$name" opening
    ws_key "$game" Return
    sleep 0.5
    ws_key "$game" Return
    sleep 3
    window "$name" play
    ws_key "$game" Escape
    sleep 0.5
    ws_key "$game" Escape
    ws_wait_exit 15
}

# window NAME SCREEN: measures SECONDS from now.
window() {
    local name="$1" screen="$2" start end
    start="$(ws_now_ms)"
    cpu_sample "$name" "$screen" start
    sleep "$seconds"
    cpu_sample "$name" "$screen" end
    end="$(ws_now_ms)"
    echo "$screen $start $end" >>"$work/$name.windows"
}

# Processes of this session: the game, the Wine server and desktop of its prefix, the X server.
session_pids() {
    local pid
    echo "toburo.exe $WS_PID"
    for pid in $(pgrep -x wineserver64; pgrep -x wineserver; pgrep -f 'explorer.exe'); do
        if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
            case "$(tr '\0' ' ' <"/proc/$pid/cmdline")" in
                *explorer.exe*) echo "explorer.exe $pid" ;;
                *) echo "wineserver $pid" ;;
            esac
        fi
    done
    echo "Xvfb $WS_XVFB_PID"
}

cpu_sample() {
    local name="$1" screen="$2" when="$3" label pid ticks
    session_pids | while read -r label pid; do
        # utime and stime: fields 14 and 15 of /proc/PID/stat (after the command in brackets).
        ticks="$(sed 's/^.*) //' "/proc/$pid/stat" 2>/dev/null | awk '{print $12 + $13}')"
        echo "$screen $when $label ${ticks:-0} $(ws_now_ms)"
    done >>"$work/$name.cpu"
}

echo "== frames: a run with Wine's DirectDraw trace ($seconds s per screen)"
drive frames WINEDEBUG=-all,+ddraw,+timestamp
echo "== processor time: a run without the trace ($seconds s per screen)"
drive cpu

/usr/bin/python3 - "$work" "$ticks_per_second" "$seconds" <<'PY'
import statistics
import sys
from pathlib import Path

work, ticks_per_second, seconds = Path(sys.argv[1]), int(sys.argv[2]), sys.argv[3]

# Flip calls of the traced run, on the trace's clock (seconds of Wine's tick count, which runs
# with the clock the windows were taken on).
flips = []
for line in (work / "session" / "frames.log").read_text(errors="replace").splitlines():
    if "trace:ddraw:ddraw_surface1_Flip iface" in line:
        flips.append(float(line.split(":", 1)[0]) * 1000)

def windows(name):
    result = {}
    for line in (work / f"{name}.windows").read_text().splitlines():
        screen, start, end = line.split()
        result[screen] = (float(start), float(end))
    return result

print(f"{'screen':8} {'frames/s':>9} {'frame gap ms: mean':>19} {'sd':>6} {'max':>6}"
      f"   {'toburo.exe':>10} {'wineserver':>10} {'explorer':>9} {'Xvfb':>6}   (% of one core)")
cpu_lines = [line.split() for line in (work / "cpu.cpu").read_text().splitlines()]
for screen, (start, end) in windows("frames").items():
    times = [t for t in flips if start <= t <= end]
    gaps = [b - a for a, b in zip(times, times[1:])]
    fps = (len(times) - 1) / ((times[-1] - times[0]) / 1000) if len(times) > 1 else 0.0
    shares = {}
    for label in ("toburo.exe", "wineserver", "explorer.exe", "Xvfb"):
        samples = {w: (int(t), float(ms)) for s, w, l, t, ms in cpu_lines if s == screen and l == label}
        if "start" in samples and "end" in samples:
            ticks = samples["end"][0] - samples["start"][0]
            wall = (samples["end"][1] - samples["start"][1]) / 1000
            shares[label] = 100.0 * ticks / ticks_per_second / wall
    def share(label):
        return f"{shares[label]:.1f}" if label in shares else "-"
    mean = statistics.mean(gaps) if gaps else 0
    sd = statistics.pstdev(gaps) if gaps else 0
    print(f"{screen:8} {fps:9.1f} {mean:19.2f} {sd:6.2f} {max(gaps, default=0):6.1f}"
          f"   {share('toburo.exe'):>10} {share('wineserver'):>10} {share('explorer.exe'):>9}"
          f" {share('Xvfb'):>6}")
print(f"({seconds} s per screen; frames from the traced run, processor shares from the untraced "
      f"one; clock ticks of {1000 / ticks_per_second:.0f} ms)")
PY

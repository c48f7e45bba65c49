# shellcheck shell=bash
# The one harness of the tests that run the Windows programs under Wine (source it from bash):
# the suite's opening, a private X server (Xvfb) on a free display, a fresh Wine prefix with the
# game's settings (tools/wine-prefix.sh), one Wine server kept up for the whole session,
# screenshots, polls, keys, windows, the programs' start and end, and the report of the checks
# (test_report.sh). Everything stops when the sourcing script exits, and the prefix is removed then.
#
#   ws_suite NAME ARGS...    the suite's opening: ARGS must be one windows build folder; sets
#                            build, release, assets, programs (the test programs) and out
#                            (BUILD/NAME, made afresh), and loads the report's helpers
#   ws_require FILE...       every FILE exists, or the suite stops with exit code 2
#   ws_python SCRIPT ARGS... runs one of this folder's Python checks with the one interpreter
#   ws_finish                the report's last line; fails when any check failed
#   png NAME / shot NAME     the path of the suite's screenshot NAME (OUT/NAME.png) / takes it
#   poll_shot SECONDS NAME COMMAND...   ws_poll into the screenshot NAME
#   ws_begin WORK_DIR        Xvfb, a fresh prefix in WORK_DIR/prefix, Wine server; sets DISPLAY,
#                            WINEPREFIX; the session ends by itself at exit (ws_end)
#   ws_now_ms                the clock of Wine's QueryPerformanceCounter, in ms
#   ws_shot FILE             a screenshot of the 640x480 desktop into FILE (png), and the times
#                            it was begun and done (ws_now_ms) into FILE.ms
#   ws_poll SECONDS FILE COMMAND...   screenshots into FILE until COMMAND succeeds or time is up
#   ws_until SECONDS COMMAND...       runs COMMAND until it succeeds or time is up
#   ws_window TITLE [W H]    the X window id of a window with that exact title (and size)
#   ws_wait_window SECONDS TITLE [W H]   the same, waiting for it; fails after SECONDS
#   ws_count_windows TITLE   how many windows with that exact title exist
#   ws_no_window TITLE [W H] whether no window with that exact title (and size) exists
#   ws_key WINDOW KEY...     focuses the window and types the keys (xdotool key names)
#   ws_keydown WINDOW KEY / ws_keyup WINDOW KEY
#   ws_start NAME DIR PROGRAM [VAR=VALUE...]   starts PROGRAM under Wine in DIR, output in
#                            WORK_DIR/NAME.log; its process id in WS_PID
#   ws_wait_exit SECONDS     waits for the program of WS_PID and sets WS_STATUS to its exit
#                            code, or to "timeout" (then it is ended)
#   ws_ends_cleanly TITLE NAME   the check that the program of run NAME ends by itself, without a
#                            crash, with exit code 0
#   ws_crashed NAME          whether the program of that name crashed (Wine's report in its log)
#   ws_pids PATTERN          the Unix process ids of programs matching PATTERN (pgrep -f) in this
#                            session's prefix, one a line

ws_here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ws_tools="$(cd "$ws_here/../../tools" && pwd)"
WS_PID=""
WS_XVFB_PID=""
WS_SERVER_UP=""
WS_EXTRA_PIDS=()
WS_STATUS=""
# Debian's own interpreter, where python3-pil is installed; the build runs the same.
WS_PYTHON=/usr/bin/python3

# shellcheck disable=SC2034  # the suite's folders, for the suite that sources this
ws_suite() {
    ws_name="$1"
    shift
    if [ $# -ne 1 ] || [ ! -d "$1" ]; then
        echo "usage: $0 <windows build folder>" >&2
        exit 2
    fi
    build="$(cd "$1" && pwd)"
    release="$build/release"
    assets="$build/assets"
    programs="$build/tests/wine"
    out="$build/$ws_name"
    rm -rf "$out"
    mkdir -p "$out"
    # shellcheck source=test_report.sh
    source "$ws_here/test_report.sh"
}

ws_require() {
    local needed
    for needed in "$@"; do
        if [ ! -e "$needed" ]; then
            echo "$ws_name: $needed is missing; build the windows preset first" >&2
            exit 2
        fi
    done
}

ws_python() {
    local script="$1"
    shift
    "$WS_PYTHON" -B "$ws_here/$script" "$@"
}

png() { echo "$out/$1.png"; }
shot() { ws_shot "$(png "$1")"; }
poll_shot() {
    local seconds="$1" name="$2"
    shift 2
    ws_poll "$seconds" "$(png "$name")" "$@"
}

ws_finish() {
    echo "screenshots and logs: $out"
    report_end
}

ws_log() { echo "[wine session] $*" >&2; }

ws_begin() {
    WS_WORK="$1"
    mkdir -p "$WS_WORK"
    WS_WORK="$(cd "$WS_WORK" && pwd)"
    trap ws_end EXIT
    export WINEDEBUG=-all WINEARCH=win64
    unset WAYLAND_DISPLAY

    # Xvfb picks a free display itself and writes its number when it is ready for clients.
    local number_file="$WS_WORK/xvfb.display"
    : >"$number_file"
    Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$number_file" \
        >"$WS_WORK/xvfb.log" 2>&1 &
    WS_XVFB_PID=$!
    local tries=0
    while [ ! -s "$number_file" ]; do
        if ! kill -0 "$WS_XVFB_PID" 2>/dev/null || [ $tries -ge 100 ]; then
            ws_log "Xvfb did not start (see $WS_WORK/xvfb.log)"
            return 1
        fi
        sleep 0.1
        tries=$((tries + 1))
    done
    DISPLAY=":$(head -n 1 "$number_file")"
    export DISPLAY
    ws_log "Xvfb on display $DISPLAY"

    export WINEPREFIX="$WS_WORK/prefix"
    rm -rf "$WINEPREFIX"
    ws_log "a fresh Wine prefix in $WINEPREFIX"
    "$ws_tools/wine-prefix.sh" "$WINEPREFIX" || return 1
    # One Wine server for the whole session, so that every program starts at once.
    wineserver -p
    WS_SERVER_UP=1
    # A program that crashes ends at once with its report in its log, instead of waiting in
    # Wine's crash dialog.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
        >/dev/null 2>&1
}

ws_end() {
    local status=$?
    if [ -n "$WS_PID" ] && kill -0 "$WS_PID" 2>/dev/null; then
        kill "$WS_PID" 2>/dev/null || true
    fi
    local pid
    for pid in "${WS_EXTRA_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    if [ -n "$WS_SERVER_UP" ]; then
        wineserver -k 2>/dev/null || true
        WS_SERVER_UP=""
        # The prefix is some 700 MB and made afresh for every session: only the logs stay.
        rm -rf "$WINEPREFIX"
    fi
    if [ -n "$WS_XVFB_PID" ]; then
        kill "$WS_XVFB_PID" 2>/dev/null || true
        wait "$WS_XVFB_PID" 2>/dev/null || true
        WS_XVFB_PID=""
    fi
    return $status
}

ws_now_ms() {
    "$WS_PYTHON" -c 'import time; print("%.3f" % (time.clock_gettime(time.CLOCK_MONOTONIC_RAW) * 1000))'
}

ws_shot() {
    local begun
    begun="$(ws_now_ms)"
    import -display "$DISPLAY" -window root -crop 640x480+0+0 +repage "$1"
    echo "$begun $(ws_now_ms)" >"$1.ms"
}

# ws_poll SECONDS FILE COMMAND...: takes screenshots into FILE until COMMAND succeeds or the time is
# up; prints the command's last output and succeeds as it did.
ws_poll() {
    local seconds="$1"
    shift
    ws_until "$seconds" ws_shot_then "$@"
}
# ws_shot_then FILE COMMAND...: a screenshot into FILE, then COMMAND.
ws_shot_then() {
    ws_shot "$1"
    shift
    "$@"
}

# ws_until SECONDS COMMAND...: runs COMMAND until it succeeds or the time is up; prints its last
# output and succeeds as it did.
ws_until() {
    local deadline=$((SECONDS + $1)) output
    shift
    while :; do
        if output="$("$@" 2>&1)"; then
            echo "$output"
            return 0
        fi
        if [ $SECONDS -ge $deadline ]; then
            echo "$output"
            return 1
        fi
        sleep 0.2
    done
}

# Window ids with exactly this title; with W and H only those of that size.
ws_windows() {
    local title="$1" width="${2:-}" height="${3:-}" id geometry
    for id in $(xdotool search --name "^${title}\$" 2>/dev/null); do
        if [ -n "$width" ]; then
            geometry="$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/.*Geometry: //p')"
            [ "$geometry" = "${width}x${height}" ] || continue
        fi
        echo "$id"
    done
}

ws_window() {
    ws_windows "$@" | head -n 1
}

ws_count_windows() {
    ws_windows "$@" | wc -l
}

ws_no_window() {
    [ -z "$(ws_windows "$@")" ]
}

ws_wait_window() {
    local seconds="$1"
    shift
    local deadline=$((SECONDS + seconds)) id
    while [ $SECONDS -le $deadline ]; do
        id="$(ws_window "$@")"
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.2
    done
    return 1
}

ws_key() {
    local window="$1"
    shift
    xdotool windowfocus "$window" 2>/dev/null || true
    xdotool key --delay 60 "$@"
}

ws_keydown() {
    xdotool windowfocus "$1" 2>/dev/null || true
    xdotool keydown "$2"
}

ws_keyup() {
    xdotool windowfocus "$1" 2>/dev/null || true
    xdotool keyup "$2"
}

ws_start() {
    local name="$1" dir="$2" program="$3"
    shift 3
    (cd "$dir" && exec env "$@" wine "$program") >"$WS_WORK/$name.log" 2>&1 &
    WS_PID=$!
}

ws_wait_exit() {
    local deadline=$((SECONDS + $1))
    WS_STATUS=0
    while kill -0 "$WS_PID" 2>/dev/null; do
        if [ $SECONDS -gt $deadline ]; then
            kill "$WS_PID" 2>/dev/null || true
            wait "$WS_PID" 2>/dev/null || true
            WS_PID=""
            WS_STATUS=timeout
            return 0
        fi
        sleep 0.2
    done
    wait "$WS_PID" || WS_STATUS=$?
    WS_PID=""
}

ws_ends_cleanly() {
    local title="$1" name="$2"
    ws_wait_exit 15
    if ws_crashed "$name"; then
        fail "$title" "the program crashed: $(grep -m 1 '^wine: Unhandled' "$WS_WORK/$name.log")"
    elif [ "$WS_STATUS" = 0 ]; then
        pass "$title" "exit code 0"
    else
        fail "$title" "exit code $WS_STATUS (log: $WS_WORK/$name.log)"
    fi
}

ws_crashed() {
    grep -q "^wine: Unhandled" "$WS_WORK/$1.log" 2>/dev/null
}

# Other sessions may run the same programs at the same time: only this prefix's count.
ws_pids() {
    local pid
    for pid in $(pgrep -f "$1"); do
        # A process may end between pgrep and here: then it does not count.
        tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "WINEPREFIX=$WINEPREFIX" &&
            echo "$pid"
    done
}

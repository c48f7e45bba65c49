# shellcheck shell=bash
# The Wine layer of the end-to-end harness (source it from bash): what is the Windows programs' own
# on top of tests/e2e/harness.sh (the X server, windows, screenshots, polls, keys, the clock and
# the report, which it loads): the suite's opening, a fresh Wine prefix with the game's settings
# (tools/wine-prefix.sh), one Wine server kept up for the whole session, and the programs' start
# and end. Everything stops when the sourcing script exits, and the prefix is removed then.
#
#   ws_suite NAME ARGS...    the suite's opening: ARGS must be one windows build folder; sets
#                            build, release, assets, programs (the test programs) and out
#                            (BUILD/NAME, made afresh)
#   ws_require FILE...       every FILE exists, or the suite stops with exit code 2
#   ws_python SCRIPT ARGS... runs one of this folder's Python checks
#   ws_finish                the report's last line; fails when any check failed
#   shot NAME                a timed screenshot of the 640x480 desktop into png NAME
#   poll_shot SECONDS NAME COMMAND...   e2e_poll of the desktop into png NAME
#   ws_begin WORK_DIR        an X server of 640x480, a fresh prefix in WORK_DIR/prefix, the Wine
#                            server; sets DISPLAY, WINEPREFIX; screenshots are timed from here
#                            on (FILE.ms, the clock of Wine's QueryPerformanceCounter)
#   ws_end                   the session's end: the program, the Wine server, the prefix, the X
#                            server (at exit by itself)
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
# shellcheck source=tests/e2e/harness.sh
source "$ws_here/../e2e/harness.sh"
WS_PID=""
WS_XVFB_PID=""
WS_SERVER_UP=""
WS_STATUS=""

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
    e2e_python "$ws_here/$script" "$@"
}

shot() { e2e_shot "$(png "$1")"; }
poll_shot() {
    local seconds="$1" name="$2"
    shift 2
    e2e_poll "$seconds" "$(png "$name")" root "$@"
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
    e2e_on_end ws_end
    export WINEDEBUG=-all WINEARCH=win64
    unset WAYLAND_DISPLAY

    e2e_xserver "$WS_WORK/xvfb" 640x480 || return 1
    WS_XVFB_PID="$E2E_XPID"
    export DISPLAY="$E2E_DISPLAY"
    ws_log "Xvfb on display $DISPLAY"
    # The checks set the screenshots' times beside the times the programs log.
    E2E_SHOT_TIMES=1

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
    if [ -n "$WS_PID" ] && kill -0 "$WS_PID" 2>/dev/null; then
        kill "$WS_PID" 2>/dev/null || true
    fi
    if [ -n "$WS_SERVER_UP" ]; then
        wineserver -k 2>/dev/null || true
        WS_SERVER_UP=""
        # The prefix is some 700 MB and made afresh for every session: only the logs stay.
        rm -rf "$WINEPREFIX"
    fi
    if [ -n "$WS_XVFB_PID" ]; then
        e2e_stop "$WS_XVFB_PID"
        WS_XVFB_PID=""
    fi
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

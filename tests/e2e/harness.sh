# shellcheck shell=bash
# The one harness of the end-to-end tests and measurements of both programs (source it from bash):
# private X servers (Xvfb), windows, screenshots, polls, keys, the tests' clock, and the report of
# the checks (report.sh). The Wine layer (tests/wine/wine_session.sh) and the native layer
# (tests/sdl/sdl_session.sh) add only what is their program's own. Everything started here stops
# when the sourcing script exits.
#
#   e2e_xserver FILES SIZE [ARG...]   an Xvfb of SIZE (WxH, 24 bits) on a free display, with the
#                            extra Xvfb ARGs (say -noreset); its display number in FILES.display,
#                            its output in FILES.log; sets E2E_DISPLAY and E2E_XPID (not DISPLAY:
#                            a measurement runs two side by side); fails when it does not start
#   e2e_track PID            one more process for e2e_end to stop
#   e2e_on_end COMMAND       runs COMMAND at e2e_end, before the processes and servers stop (the
#                            layers' own ending: their programs, the Wine server)
#   e2e_end                  what e2e_on_end asked, then every tracked process and X server
#                            stopped and waited for; runs by itself at exit, keeps the exit code
#   e2e_stop PID             stops one tracked process (or X server) now and waits for it
#   e2e_now_ms               the monotonic clock Wine's QueryPerformanceCounter matches, in ms
#                            (now_ms.py)
#   e2e_shot FILE [WINDOW]   a screenshot (png) of the whole screen, or of the window WINDOW;
#                            with E2E_SHOT_TIMES set, the times it was begun and done
#                            (e2e_now_ms) go to FILE.ms as well
#   e2e_until SECONDS COMMAND...   runs COMMAND until it succeeds or time is up; prints its last
#                            output and succeeds as it did
#   e2e_poll SECONDS FILE WINDOW COMMAND...   screenshots into FILE (of WINDOW, or of the whole
#                            screen for "root") until COMMAND succeeds; as e2e_until
#   e2e_windows [--visible] TITLE [W H]   the ids of the windows with exactly that title (and
#                            size; only the shown ones with --visible), one a line
#   e2e_window ARGS          the first of them; e2e_count_windows ARGS: how many;
#                            e2e_no_window ARGS: whether there is none
#   e2e_wait_window [--pid PID] SECONDS ARGS   the first of them, waited for up to SECONDS, or
#                            until process PID has ended; prints nothing and fails without one
#   e2e_focus [--sync] WINDOW   focuses the window (and waits for the focus with --sync)
#   e2e_key [--delay MS] [--sync] WINDOW KEY...   focuses the window (and waits for the focus
#                            with --sync), then types the keys (xdotool key names), MS apart (60)
#   e2e_keydown [--sync] WINDOW KEY / e2e_keyup [--sync] WINDOW KEY
#   png NAME                 the path of a suite's screenshot NAME: $out/NAME.png
#   e2e_python SCRIPT ARGS...    runs a Python file with the one interpreter the checks need
#   screen ARGS              the screen checks shared by both programs (screen_check.py)
#   and from report.sh: say, pass, fail, check, report_end

# Loaded once, however many layers load it: a second load would forget what is to stop.
[ -z "${e2e_here:-}" ] || return 0
e2e_here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/report.sh
source "$e2e_here/report.sh"
# Debian's own interpreter, where python3-pil is installed; the build runs the same.
E2E_PYTHON=/usr/bin/python3
E2E_DISPLAY=""
E2E_XPID=""
E2E_PIDS=()
E2E_AT_END=()
E2E_SHOT_TIMES=""

e2e_python() {
    local script="$1"
    shift
    "$E2E_PYTHON" -B "$script" "$@"
}
screen() { e2e_python "$e2e_here/screen_check.py" "$@"; }
# shellcheck disable=SC2154  # out is the suite's folder, set by the suite
png() { echo "$out/$1.png"; }

e2e_track() {
    E2E_PIDS+=("$1")
    trap e2e_end EXIT
}

e2e_on_end() {
    E2E_AT_END+=("$1")
    trap e2e_end EXIT
}

# Safe under `set -e` too: what has already ended is no failure.
e2e_end() {
    local status=$? command pid
    for command in "${E2E_AT_END[@]}"; do
        eval "$command" || true
    done
    E2E_AT_END=()
    for pid in "${E2E_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${E2E_PIDS[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    E2E_PIDS=()
    return $status
}

e2e_stop() {
    local pid others=()
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    for pid in "${E2E_PIDS[@]}"; do
        [ "$pid" = "$1" ] || others+=("$pid")
    done
    E2E_PIDS=("${others[@]}")
}

e2e_xserver() {
    local files="$1" size="$2" tries=0
    shift 2
    # Xvfb picks a free display itself and writes its number when it is ready for clients.
    : >"$files.display"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "$@" 3>"$files.display" \
        >>"$files.log" 2>&1 &
    E2E_XPID=$!
    e2e_track "$E2E_XPID"
    while [ ! -s "$files.display" ]; do
        if ! kill -0 "$E2E_XPID" 2>/dev/null || [ $tries -ge 100 ]; then
            echo "Xvfb did not start (see $files.log)" >&2
            return 1
        fi
        sleep 0.1
        tries=$((tries + 1))
    done
    # shellcheck disable=SC2034  # the caller's
    E2E_DISPLAY=":$(head -n 1 "$files.display")"
}

e2e_now_ms() { "$E2E_PYTHON" -B "$e2e_here/now_ms.py"; }

e2e_shot() {
    local begun=""
    [ -z "$E2E_SHOT_TIMES" ] || begun="$(e2e_now_ms)"
    if [ "${2:-root}" = root ]; then
        import -display "$DISPLAY" -window root "$1"
    else
        import -display "$DISPLAY" -window "$2" "$1"
    fi
    [ -z "$E2E_SHOT_TIMES" ] || echo "$begun $(e2e_now_ms)" >"$1.ms"
}

e2e_until() {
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

e2e_poll() {
    local seconds="$1"
    shift
    e2e_until "$seconds" e2e_shot_then "$@"
}
# e2e_shot_then FILE WINDOW COMMAND...: a screenshot, then COMMAND.
e2e_shot_then() {
    e2e_shot "$1" "$2"
    shift 2
    "$@"
}

e2e_windows() {
    local visible=()
    if [ "$1" = --visible ]; then
        visible=(--onlyvisible)
        shift
    fi
    local title="$1" width="${2:-}" height="${3:-}" id geometry
    for id in $(xdotool search "${visible[@]}" --name "^${title}\$" 2>/dev/null); do
        if [ -n "$width" ]; then
            geometry="$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/.*Geometry: //p')"
            [ "$geometry" = "${width}x${height}" ] || continue
        fi
        echo "$id"
    done
}
e2e_window() { e2e_windows "$@" | head -n 1; }
e2e_count_windows() { e2e_windows "$@" | wc -l; }
e2e_no_window() { [ -z "$(e2e_windows "$@")" ]; }

e2e_wait_window() {
    local pid=""
    if [ "$1" = --pid ]; then
        pid="$2"
        shift 2
    fi
    local deadline=$((SECONDS + $1)) id
    shift
    while :; do
        id="$(e2e_window "$@")"
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        [ $SECONDS -le $deadline ] || return 1
        [ -z "$pid" ] || kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.05
    done
}

# e2e_focus [--sync] WINDOW: the number of arguments it took, in focus_taken.
e2e_focus() {
    focus_taken=1
    if [ "$1" = --sync ]; then
        focus_taken=2
        xdotool windowfocus --sync "$2" 2>/dev/null || true
    else
        xdotool windowfocus "$1" 2>/dev/null || true
    fi
}
e2e_key() {
    local delay=60
    if [ "$1" = --delay ]; then
        delay="$2"
        shift 2
    fi
    e2e_focus "$@"
    shift "$focus_taken"
    xdotool key --delay "$delay" "$@"
}
e2e_keydown() {
    e2e_focus "$@"
    shift "$focus_taken"
    xdotool keydown "$1"
}
e2e_keyup() {
    e2e_focus "$@"
    shift "$focus_taken"
    xdotool keyup "$1"
}

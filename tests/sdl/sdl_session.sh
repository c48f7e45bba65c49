# shellcheck shell=bash
# shellcheck disable=SC2154  # out and program are set by the script that sources this
# The harness of the tests that drive kerimo2 in a private X server (source it from bash): Xvfb,
# the program's start and end, screenshots, polls, keys, the play of a game to its ranking, and
# the report of the checks (tests/wine/test_report.sh). Everything it starts stops when the
# sourcing script exits.
#
#   sdl_session OUT          Xvfb (1400x1050, room for the window at twice the size) on a free
#                            display, its log in OUT; sets DISPLAY, SDL's dummy audio driver
#   visible_window TITLE [SECONDS [PID]]   the id of the visible window titled TITLE, waited
#                            for up to SECONDS (10), or until process PID has ended
#   start NAME ARGS...       starts $program with ARGS, its output in $out/NAME.log; its process
#                            id in game_pid, its window (titled GAME_TITLE, ケリモⅡ) in WINDOW;
#                            fails without a window in 30 s, saying what became of the program
#   png NAME / shot NAME     the path of screenshot NAME ($out/NAME.png) / takes it of WINDOW
#   key KEY...               focuses WINDOW and types the keys (xdotool key names)
#   poll SECONDS NAME CHECK...   screenshots NAME until CHECK succeeds or time is up
#   await_end                waits up to 10 s for the program to end; its exit code, or
#                            "timeout" (it is then killed), in end_status
#   ends NAME [LOG]          the check that the program ends by itself within 10 s, exit code 0
#   dialog_of WINDOW         the id of a shown window that stands over WINDOW (a message box:
#                            SDL's has no class, and xdotool cannot read its UTF-8 title)
#   japanese_x_fonts DIR     makes DIR an X core font folder holding the game's Japanese font
#                            (what SDL's X11 message box needs to draw Japanese); fails without
#                            mkfontscale
#   drop_until MOST CHECK... fast drops (Down held 0.4 s, repeating) until CHECK succeeds after
#                            one, at most MOST of them; their count in drops; fails when CHECK
#                            never succeeded
#   screen ARGS / native ARGS    tests/wine/screen_check.py / tests/sdl/native_check.py

sdl_here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/wine/test_report.sh
source "$sdl_here/../wine/test_report.sh"
screen() { /usr/bin/python3 "$sdl_here/../wine/screen_check.py" "$@"; }
native() { /usr/bin/python3 "$sdl_here/native_check.py" "$@"; }
png() { echo "$out/$1.png"; }
GAME_TITLE="ケリモⅡ"

xvfb_pid=""
game_pid=""
# Safe under `set -e` too: what has already ended is no failure.
sdl_finish() {
    [ -z "$game_pid" ] || kill "$game_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
}

sdl_session() {
    trap sdl_finish EXIT
    : >"$1/xvfb.display"
    # -noreset: what a test sets in the server (its font path) stays when the last program ends.
    Xvfb -displayfd 3 -screen 0 1400x1050x24 -nolisten tcp -noreset 3>"$1/xvfb.display" \
        >"$1/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$1/xvfb.display" ] && break
        sleep 0.1
    done
    DISPLAY=":$(head -n 1 "$1/xvfb.display")"
    export DISPLAY
    unset WAYLAND_DISPLAY
    # No sound device here: SDL's dummy driver plays into nothing, as a machine without one would.
    export SDL_AUDIODRIVER=dummy
}

visible_window() {
    local id="" deadline=$((SECONDS + ${2:-10}))
    while :; do
        id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)" || true
        [ -n "$id" ] || [ $SECONDS -ge $deadline ] && break
        [ -z "${3:-}" ] || kill -0 "$3" 2>/dev/null || break
        sleep 0.1
    done
    echo "$id"
    [ -n "$id" ]
}
start() {
    local name="$1"
    shift
    "$program" "$@" >"$out/$name.log" 2>&1 &
    game_pid=$!
    # A loaded machine can take a while to start a program; a window is usually there in 0.1 s.
    if ! WINDOW="$(visible_window "$GAME_TITLE" 30 "$game_pid")"; then
        if kill -0 "$game_pid" 2>/dev/null; then
            echo "no window within 30 s: $name still runs; the windows there are:" >&2
            xdotool search --name '.' getwindowname %@ 2>/dev/null | sed 's/^/    /' >&2
        else
            wait "$game_pid"
            echo "no window: $name ended with exit code $?" >&2
        fi
        echo "its output:" >&2
        tail -n 20 "$out/$name.log" | sed 's/^/    /' >&2
        # A program without a window must not outlive the check: the harness's end waits for
        # what it started.
        kill "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
        game_pid=""
        return 1
    fi
    xdotool windowfocus --sync "$WINDOW" 2>/dev/null
    return 0
}
shot() { import -display "$DISPLAY" -window "$WINDOW" "$(png "$1")"; }
key() { xdotool windowfocus --sync "$WINDOW" 2>/dev/null; xdotool key --delay 60 "$@"; }
poll() {
    local deadline=$((SECONDS + $1)) name="$2" output
    shift 2
    while :; do
        shot "$name"
        output="$("$@" 2>&1)" && { echo "$output"; return 0; }
        [ $SECONDS -ge $deadline ] && { echo "$output"; return 1; }
        sleep 0.2
    done
}
await_end() {
    end_status=timeout
    for _ in $(seq 100); do
        if ! kill -0 "$game_pid" 2>/dev/null; then
            wait "$game_pid"
            end_status=$?
            break
        fi
        sleep 0.1
    done
    if [ "$end_status" = timeout ]; then
        # For good, with what it started: a program held in a message box outlives SIGTERM, SDL
        # shows the box from a child process, and a window of theirs (titled as the game's, and
        # holding the keyboard) would be taken for the next program's.
        pkill -KILL -P "$game_pid" 2>/dev/null
        kill -KILL "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
    fi
    game_pid=""
}
ends() {
    await_end
    if [ "$end_status" = 0 ]; then
        pass "$1" "exit code 0"
    else
        fail "$1" "exit code $end_status (log: $out/${2:-game}.log)"
    fi
}
drop_until() {
    local most="$1"
    shift
    drops=0
    while [ "$drops" -lt "$most" ]; do
        xdotool keydown Down
        sleep 0.4
        xdotool keyup Down
        sleep 0.1
        drops=$((drops + 1))
        "$@" && return 0
    done
    return 1
}
dialog_of() {
    local over id
    over="$(printf '0x%x' "$1")"
    for id in $(xwininfo -root -children 2>/dev/null | awk '/^ +0x/ {print $1}'); do
        [ "$((id))" = "$(($1))" ] && continue
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
        if xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -q "# $over\$"; then
            echo "$id"
            return 0
        fi
    done
    return 1
}
japanese_x_fonts() {
    command -v mkfontscale >/dev/null || return 1
    mkdir -p "$1"
    ln -sf /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf "$1/"
    mkfontscale "$1" && mkfontdir "$1"
}

# shellcheck shell=bash
# shellcheck disable=SC2154  # out and program are set by the script that sources this
# The native layer of the end-to-end harness (source it from bash): what is kerimo2's own on top
# of tests/e2e/harness.sh (the X server, windows, screenshots, polls, keys, the clock and the
# report, which it loads): the program's start and end, its message boxes, the fonts SDL's boxes
# need, and the play of a game to its ranking. Everything it starts stops when the sourcing script
# exits.
#
#   sdl_suite NAME FOLDER    a native suite's opening: FOLDER is an sdl build folder holding
#                            kerimo2 (else the suite stops with exit code 2); sets build, program,
#                            assets and out (FOLDER/NAME, made afresh), then the session in out
#   sdl_session OUT          an X server of 1400x1050 (room for the window at twice the size) on
#                            a free display, its log in OUT; sets DISPLAY, SDL's dummy audio
#                            driver
#   start NAME ARGS...       starts $program with ARGS, its output in $out/NAME.log; its process
#                            id in game_pid, its window (titled GAME_TITLE, ケリモⅡ) in WINDOW;
#                            fails without a window in 30 s, saying what became of the program
#   shot NAME / key KEY... / poll SECONDS NAME CHECK...   e2e_shot, e2e_key (focus waited for)
#                            and e2e_poll of WINDOW, into png NAME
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
#   native ARGS              tests/sdl/native_check.py (the screen checks of both programs are
#                            the harness's screen)

sdl_here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=tests/e2e/harness.sh
source "$sdl_here/../e2e/harness.sh"
native() { e2e_python "$sdl_here/native_check.py" "$@"; }
GAME_TITLE="ケリモⅡ"

game_pid=""
# Safe under `set -e` too: what has already ended is no failure.
sdl_finish() {
    [ -z "$game_pid" ] || kill "$game_pid" 2>/dev/null || true
    [ -z "$game_pid" ] || wait "$game_pid" 2>/dev/null || true
}

# shellcheck disable=SC2034  # the suite's folders, for the suite that sources this
sdl_suite() {
    local name="$1" folder="$2"
    build="$(cd "$folder" && pwd)"
    program="$build/kerimo2"
    assets="$build/assets"
    out="$build/$name"
    if [ ! -x "$program" ]; then
        echo "$name: $program is missing; build the sdl preset first" >&2
        exit 2
    fi
    rm -rf "$out"
    mkdir -p "$out"
    sdl_session "$out"
}

sdl_session() {
    e2e_on_end sdl_finish
    # -noreset: what a test sets in the server (its font path) stays when the last program ends.
    e2e_xserver "$1/xvfb" 1400x1050 -noreset || return 1
    export DISPLAY="$E2E_DISPLAY"
    unset WAYLAND_DISPLAY
    # No sound device here: SDL's dummy driver plays into nothing, as a machine without one would.
    export SDL_AUDIODRIVER=dummy
}

start() {
    local name="$1"
    shift
    "$program" "$@" >"$out/$name.log" 2>&1 &
    game_pid=$!
    # A loaded machine can take a while to start a program; a window is usually there in 0.1 s.
    if ! WINDOW="$(e2e_wait_window --pid "$game_pid" 30 --visible "$GAME_TITLE")"; then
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
    e2e_focus --sync "$WINDOW"
    return 0
}
shot() { e2e_shot "$(png "$1")" "$WINDOW"; }
key() { e2e_key --sync "$WINDOW" "$@"; }
poll() {
    local seconds="$1" name="$2"
    shift 2
    e2e_poll "$seconds" "$(png "$name")" "$WINDOW" "$@"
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
        e2e_keydown "$WINDOW" Down
        sleep 0.4
        e2e_keyup "$WINDOW" Down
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

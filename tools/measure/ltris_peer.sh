# shellcheck shell=bash
# Sourced by the measurement scripts: the peer they measure our programs beside, LTris (Debian's
# 640x480 falling-blocks game) playing its demo game in a private X server of its own, and what
# they share to measure with, on the end-to-end harness (tests/e2e/harness.sh, which it loads:
# X servers, windows, keys, screenshots, the clock; everything started stops at exit). The caller
# sets PEER_WORK (a folder for logs and screenshots).
#   build_present_log           tools/measure/sdl_present_log.c as PEER_WORK/sdl_present_log.so
#   start_peer                  LTris's demo game, proven to play; its picture updates from then
#                               on in PEER_WORK/peer-presents.log; PEER_PID, PEER_XVFB_PID
#   peer_shot NAME, peer_playing EARLIER LATER   screenshots of it, and the proof that it plays
#   cpu_ticks PID               user + system clock ticks a process has used so far (0 when gone)

measure_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# shellcheck source=tests/e2e/harness.sh
source "$measure_root/tests/e2e/harness.sh"
PEER_PID=""
PEER_XVFB_PID=""
PEER_DISPLAY=""
PEER_WINDOW=""
peer_program=/usr/games/ltris
measure_name="$(basename "$0" .sh)"

cpu_ticks() {
    local ticks
    # utime and stime: fields 14 and 15 of /proc/PID/stat (after the command in brackets).
    ticks="$(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | awk '{print $12 + $13}')"
    echo "${ticks:-0}"
}

build_present_log() {
    [ -f "$PEER_WORK/sdl_present_log.so" ] ||
        gcc -shared -fPIC -O2 -o "$PEER_WORK/sdl_present_log.so" \
            "$measure_root/tools/measure/sdl_present_log.c" -ldl
}

peer_shot() {
    DISPLAY="$PEER_DISPLAY" e2e_shot "$PEER_WORK/$1.png"
}

# Differing pixels of two screenshots, in the whole picture or in a region WxH+X+Y.
pixels_differing() {
    compare -metric AE ${3:+-extract "$3"} "$PEER_WORK/$1.png" "$PEER_WORK/$2.png" null: 2>&1 \
        >/dev/null | sed 's/ .*//' || true
}

# launch_peer: an X server and LTris in it, up to its menu; fails when no LTris window shows. A
# home of its own makes its settings afresh, so the game kind on its menu is the demo.
launch_peer() {
    e2e_xserver "$PEER_WORK/peer-xvfb" 640x480 || return 1
    PEER_XVFB_PID="$E2E_XPID"
    PEER_DISPLAY="$E2E_DISPLAY"
    rm -rf "$PEER_WORK/peer-home"
    mkdir -p "$PEER_WORK/peer-home"
    (cd "$PEER_WORK" && exec env HOME="$PEER_WORK/peer-home" DISPLAY="$PEER_DISPLAY" \
        SDL_AUDIODRIVER=dummy LD_PRELOAD="$PEER_WORK/sdl_present_log.so" \
        PRESENT_LOG="$PEER_WORK/peer-presents.log" ./ltris) >>"$PEER_WORK/peer.log" 2>&1 &
    PEER_PID=$!
    e2e_track "$PEER_PID"
    PEER_WINDOW="$(DISPLAY="$PEER_DISPLAY" e2e_wait_window --pid "$PEER_PID" 20 LTris)"
}

start_peer() {
    if [ ! -x "$peer_program" ]; then
        echo "$measure_name: $peer_program is missing; run tools/install-deps.sh windows" >&2
        exit 2
    fi
    build_present_log
    # A copy: the installed program is set-group-id, which ignores preloading.
    cp "$peer_program" "$PEER_WORK/ltris"
    # A display number that another X server starting at the same moment takes from under ours
    # leaves LTris without a display: one more try on a new one.
    local attempt
    for attempt in 1 2 3; do
        launch_peer && break
        e2e_stop "$PEER_PID"
        e2e_stop "$PEER_XVFB_PID"
        if [ "$attempt" = 3 ]; then
            echo "$measure_name: no LTris window (logs: $PEER_WORK/peer.log, peer-xvfb.log)" >&2
            exit 1
        fi
    done
    sleep 2
    peer_shot ltris-1-menu
    # Its menus keep no item selected until a key moves to one: Down selects the first item.
    DISPLAY="$PEER_DISPLAY" e2e_key --delay 300 "$PEER_WINDOW" Down Return
    sleep 0.8
    peer_shot ltris-2-new-game
    DISPLAY="$PEER_DISPLAY" e2e_key --delay 300 "$PEER_WINDOW" Down Return
    sleep 3
    peer_shot ltris-3-demo
    sleep 2
    peer_shot ltris-4-demo-2s-later
    peer_playing ltris-3-demo ltris-4-demo-2s-later || exit 1
    : >"$PEER_WORK/peer-presents.log" # its frames from here on
}

# peer_playing EARLIER LATER: the screenshots show a game (not the menu) whose field changed.
peer_playing() {
    local menu field
    menu="$(pixels_differing ltris-1-menu "$2")"
    field="$(pixels_differing "$1" "$2" 210x400+62+0)"
    if [ "${menu:-0}" -lt 100000 ] || [ "${field:-0}" -lt 100 ]; then
        echo "$measure_name: LTris's demo game does not play ($menu pixels differ from its menu," \
            "$field in its field between $1 and $2; see $PEER_WORK)" >&2
        return 1
    fi
    echo "LTris plays its demo game: $menu pixels differ from its menu, $field in its field in 2 s"
}

#!/usr/bin/env bash
# A replay watched and the opening's demo, in kerimo2 under a private X server.
#
# A game of 中級 is played with keys to its end while its window is recorded frame by frame; the
# last frame of the play screen before the ranking is the game's last board. `kerimo2 --replay` of
# the replay it kept, played at ×4, ends on the same board (the board area pixel for pixel), holds
# it instead of showing the ranking, ends with exit code 0 on RETURN and writes no file (the data
# folder byte for byte, and nothing in its home). A file that is not a replay: exit 2 and its
# message, no window. The opening left alone for 30 s plays the demo: the DEMO mark and moving
# pieces; a key brings back the opening with 中級 selected; no file of the data folder changed.
#
# Screenshots for a reader: watch_x4.png (a replay watched at ×4) and demo.png, in
# <build>/watch_e2e.
#
# Usage: tests/sdl/watch_e2e.sh <sdl build folder>
# Uses the harness of tests/sdl/sdl_session.sh: sdl_session, start, key, shot, png, poll,
# drop_until, native (is-ranking, craft), screen (opening, changed), ends, and
# say/pass/fail/check/report_end; the window's frames and boards through tests/sdl/watch_check.py.
set -uo pipefail

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
    echo "usage: $0 <sdl build folder>" >&2
    exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tests/sdl/sdl_session.sh
source "$here/sdl_session.sh"
sdl_suite watch_e2e "$1"
data="$out/data"
mkdir -p "$data" "$out/home"
# Whatever the program would write outside the data folder would land here.
export HOME="$out/home" XDG_DATA_HOME="$out/home/data"
watch() { /usr/bin/python3 "$here/watch_check.py" "$@"; }
# Every file of the data folder with its checksum: a change of any byte shows.
folder_sums() { (cd "$data" && find . -type f ! -name kerimo2.lock -print0 | sort -z |
    xargs -0 sha256sum); }
home_files() { find "$out/home" -mindepth 1 | wc -l; }

say "a game of 中級 played to its end, its window recorded frame by frame"
minus_one_rows='[["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""]]'
native craft "$data/tyuu.pod" "$minus_one_rows"
if start game --data-dir "$data" --name Tester --no-music --no-demo --scale 1; then
    key Return
    sleep 0.5
    key Return
    watch record "$out/frames" "$WINDOW" "$out/frames.stop" >"$out/record.log" 2>&1 &
    recorder=$!
    ranking_shows() { shot ranking && native is-ranking "$(png ranking)" "$assets" >/dev/null 2>&1; }
    if drop_until 120 ranking_shows; then
        pass "fast drops end the game and the ranking screen shows" "after $drops drops"
    else
        fail "fast drops end the game and the ranking screen shows" "not after $drops drops"
    fi
    touch "$out/frames.stop"
    wait "$recorder"
    key Escape
    ends "ESC on the ranking ends the program"
fi
check "the game's last board, from its recorded frames" \
    watch last-board "$out/frames" "$(png live_end)"
last="$data/replays/last.krp"
check "replays/last.krp is kept" test -s "$last"
sums_before="$(folder_sums)"

say "a file that is not a replay"
"$program" --replay "$data/tyuu.pod" >"$out/not_replay.log" 2>&1
check "--replay of a ranking file exits 2" test $? -eq 2
check "it says the file is not a replay" grep -F "not a replay" "$out/not_replay.log"
check "no window was opened for it" \
    bash -c "! xdotool search --onlyvisible --name '^$GAME_TITLE\$' >/dev/null 2>&1"

say "the replay watched at ×4"
if start replay --replay "$last" --no-music --scale 1; then
    key Right Right
    sleep 1
    shot watch_x4
    check "the speed is marked on the play screen" watch mark "$(png watch_x4)"
    same_end() { watch same-board "$(png replay_end)" "$(png live_end)"; }
    check "the replay ends on the game's last board" poll 120 replay_end same_end
    sleep 2
    shot replay_held
    check "the last board is held, no ranking" watch same-board "$(png replay_held)" "$(png live_end)"
    check "the end is marked" watch mark "$(png replay_held)"
    key Return
    ends "RETURN at the end ends the watching" replay
fi
check "watching changed no file of the data folder" test "$(folder_sums)" = "$sums_before"
check "watching wrote nothing in its home" test "$(home_files)" -eq 0

say "the opening left alone for 30 s plays the demo"
if start demo --data-dir "$data" --name Tester --no-music --scale 1; then
    sleep 20
    shot still_opening
    check "20 s on: the opening, 中級 selected" screen opening "$(png still_opening)" "$assets" 1
    check "the DEMO mark comes within 30 s of the start" \
        poll 25 demo_start watch mark "$(png demo_start)"
    sleep 1.5
    shot demo
    sleep 1.5
    shot demo_later
    check "the demo's pieces move" screen changed "$(png demo)" "$(png demo_later)" 200
    check "the demo is marked" watch mark "$(png demo)"
    key space
    check "a key brings back the opening, 中級 selected" \
        poll 5 back screen opening "$(png back)" "$assets" 1
    key Escape
    ends "ESC on the opening ends the program" demo
fi
check "the demo changed no file of the data folder" test "$(folder_sums)" = "$sums_before"

report_end

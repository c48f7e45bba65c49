#!/usr/bin/env bash
# A game of kerimo2 played with keys in a private X server until it ends keeps its replay: after
# the ranking, replays/last.krp and the ranked game's file (named by difficulty, score and date)
# are there, `kerimo2 --verify` prints the score the ranking file holds and exits 0; the same file
# with one input byte changed (its checksum made right again) exits 1, cut short exits 2 saying it
# is truncated. The ranking file keeps its 590 bytes.
#
# Usage: tests/sdl/replay_e2e.sh <sdl build folder>
# Uses the harness of tests/sdl/sdl_session.sh: sdl_session, start, key, shot, png, poll,
# drop_until, native (is-ranking, craft), ends, and say/pass/fail/check/report_end.
set -uo pipefail

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
    echo "usage: $0 <sdl build folder>" >&2
    exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=tests/sdl/sdl_session.sh
source "$here/sdl_session.sh"
sdl_suite replay_e2e "$1"
data="$out/data"
mkdir -p "$data"

say "a game of 中級 played to its end keeps its replay"
# Rows of -1 points: whatever the game scores enters the table at the top.
minus_one_rows='[["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""]]'
native craft "$data/tyuu.pod" "$minus_one_rows"
if start game --data-dir "$data" --name Tester --no-music --scale 1; then
    key Return
    sleep 0.5
    key Return
    ranking_shows() { shot ranking && native is-ranking "$(png ranking)" "$assets" >/dev/null 2>&1; }
    if drop_until 120 ranking_shows; then
        pass "fast drops end the game and the ranking screen shows" "after $drops drops"
    else
        fail "fast drops end the game and the ranking screen shows" "not after $drops drops"
    fi
    sleep 0.5
    key Escape
    ends "ESC on the ranking ends the program"
fi

last="$data/replays/last.krp"
check "replays/last.krp is kept" test -s "$last"
# The ranking row's score, from the stored ranking file (every byte shifted by 0x80).
row_score="$(/usr/bin/python3 -B "$here/../e2e/ranking_file.py" score "$data/tyuu.pod" 0)"
check "tyuu.pod keeps its 590 bytes" test "$(stat -c %s "$data/tyuu.pod")" -eq 590
check "the ranked game's replay is named by difficulty, score and date" \
    bash -c "ls '$data/replays' | grep -E '^normal-$row_score-[0-9]{8}-[0-9]{6}\.krp\$'"
check "the ranked replay is the last game's" \
    bash -c "cmp '$last' '$data/replays/'normal-$row_score-*.krp"
verify_output="$("$program" --verify "$last" 2>&1)"
verify_status=$?
check "--verify exits 0: verified" test "$verify_status" -eq 0
check "--verify prints the score the ranking holds ($row_score)" \
    grep -F "reached:  score $row_score," <<<"$verify_output"

# An input byte changed: the first key becomes ESC (the rest then comes after the game's end).
/usr/bin/python3 -B "$here/replay_file_edit.py" first-key "$last" "$out/edited.krp" 0x81 >/dev/null
"$program" --verify "$out/edited.krp" >"$out/edited.log" 2>&1
check "one input byte changed: --verify exits 1" test $? -eq 1
head -c 150 "$last" >"$out/cut.krp"
"$program" --verify "$out/cut.krp" >"$out/cut.log" 2>&1
cut_status=$?
check "cut short: --verify exits 2" test "$cut_status" -eq 2
check "cut short: it says the replay is truncated" grep -F "truncated" "$out/cut.log"

report_end

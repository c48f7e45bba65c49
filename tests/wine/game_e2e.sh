#!/usr/bin/env bash
# End-to-end tests of the game under Wine: toburo.exe runs from the release folder in a private
# X server and a fresh Wine prefix, is driven with real key presses, and is judged by screenshots
# (against the pictures the build made, tests/e2e/screen_check.py), by its exit codes, and by
# the MIDI messages its music sends (through the logging stand-in for the MIDI mapper,
# tests/wine/game_music_check.py). A last run has no MIDI output at all, as on a machine without
# a synthesizer: the game must play on in silence.
#
# Usage: tests/wine/game_e2e.sh <windows build folder>
# Needs the windows preset built and the packages of tools/install-deps.sh windows, and the
# ja_JP.UTF-8 locale. Every screenshot and log of the run stays in <build>/e2e/. Prints
# "N passed, M failed" at the end and exits non-zero on any failure.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=wine_session.sh
source "$here/wine_session.sh"
ws_suite e2e "$@"
ws_require "$release"/{toburo.exe,KBGM32.dll,music1.mid,music2.mid,Clap.wav} \
    "$programs"/{toburo_without_sprites.exe,taskbar_click.exe,midimap.dll}
ws_begin "$out/session" || exit 1

timeline="$out/timeline.txt"
: >"$timeline"
music() { ws_python game_music_check.py "$@"; }
# mark NAME: the moment of a step, on the clock of the music log, into the timeline and printed.
mark() {
    local now
    now="$(e2e_now_ms)"
    echo "$now $1" >>"$timeline"
    echo "$now"
}
# poll SECONDS NAME CHECK-ARGS...: screenshots NAME until the screen check holds or time is up.
poll() {
    local seconds="$1" name="$2"
    shift 2
    poll_shot "$seconds" "$name" screen "$@"
}
# The board a play check read from a named shot.
json() { echo "$out/$1.json"; }
# board NAME: the play check's arguments for the running game of 初級 in a named shot, in BOARD.
board() { BOARD=(play "$(png "$1")" "$assets" 2 running "$(json "$1")"); }
# The times (begun, done) a named shot was taken, in ms.
shot_begun() { cut -d ' ' -f 1 "$(png "$1").ms"; }
shot_done() { cut -d ' ' -f 2 "$(png "$1").ms"; }
# Message boxes of the game: windows titled Kerimo2 that are not the 640x480 game window.
message_boxes() {
    local id
    for id in $(e2e_windows Kerimo2); do
        xdotool getwindowgeometry "$id" 2>/dev/null | grep -q 'Geometry: 640x480' || echo "$id"
    done
}

# The logging MIDI mapper takes the place of Wine's, in this prefix only.
cp "$programs/midimap.dll" "$WINEPREFIX/drive_c/windows/system32/midimap.dll"
music_log="$out/music.log"
japanese=(LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8)
english=(LANG=C.UTF-8 LC_ALL=C.UTF-8)
with_music_log=(KERIMO_MIDI_LOG="$music_log" WINEDLLOVERRIDES=midimap=n)

########################################################################################
say "run 1: a game from the opening screen and back, in Japanese, with the music logged"
launched="$(mark launched)"
ws_start game "$release" toburo.exe "${japanese[@]}" "${with_music_log[@]}"
if ! game="$(e2e_wait_window 30 Kerimo2 640 480)"; then
    fail "the game window appears" "no 640x480 window titled Kerimo2 within 30 s"
    ws_finish
    exit 1
fi

check "opening screen with 中級 selected in red" poll 20 01-opening opening "$(png 01-opening)" "$assets" 1
check "the balloons rise" \
    poll 5 02-opening-later balloons "$(png 01-opening)" "$(png 02-opening-later)"

e2e_key "$game" Up
check "Up selects 初級 (the label above)" poll 5 03-up opening "$(png 03-up)" "$assets" 2
e2e_key "$game" Down
check "Down selects 中級 again" poll 5 04-down opening "$(png 04-down)" "$assets" 1

# A held key repeats (first after ~0.66 s, then every ~40 ms): the selection moves once. From the
# first shot that shows the move, four more follow over 1.2 s, well into the repeats.
e2e_keydown "$game" Up
check "holding Up moves once (shot 1 of 5, over 1.5 s)" \
    poll 5 05-holding-up-1 opening "$(png 05-holding-up-1)" "$assets" 2
for i in 2 3 4 5; do
    sleep 0.3  # the time a repeat has to show: nothing to wait for but the clock
    shot "05-holding-up-$i"
    check "holding Up moves once (shot $i of 5, over 1.5 s)" \
        screen opening "$(png "05-holding-up-$i")" "$assets" 2
done
e2e_keyup "$game" Up
sleep 0.3  # time for a wrong move on the release to show
shot 05-up-released
check "releasing Up leaves 初級 selected" screen opening "$(png 05-up-released)" "$assets" 2

# Up from 初級 wraps to 上級; Down pressed while Up is held moves nothing, nor do its repeats.
e2e_keydown "$game" Up
e2e_poll 5 "$(png 06-up-held)" root screen opening "$(png 06-up-held)" "$assets" 0 >/dev/null
e2e_keydown "$game" Down
sleep 0.3  # time for a wrong move of Down to show, then for its repeats
shot 06-up-held-then-down-1
sleep 1.0
shot 06-up-held-then-down-2
e2e_keyup "$game" Down
e2e_keyup "$game" Up
check "Up from 初級 selects 上級" screen opening "$(png 06-up-held-then-down-1)" "$assets" 0
check "Down while Up is held does not move, nor do its repeats" \
    screen opening "$(png 06-up-held-then-down-2)" "$assets" 0
sleep 0.3  # both releases reach the game before the next press
e2e_key "$game" Down
check "Down from 上級 selects 初級" poll 5 07-down-wraps opening "$(png 07-down-wraps)" "$assets" 2

start_game="$(mark start_game)"
e2e_key "$game" Return
check "RETURN starts a paused game of 初級 showing the key help" \
    poll 5 08-play-paused play "$(png 08-play-paused)" "$assets" 2 paused "$(json 08-play-paused)"
# Measured against the grid, 8 pixels a byte and 16 high, whatever font the machine has.
check "the key help stands in its white box from x 120 to x 303" screen grid \
    "$(png 08-play-paused)" "$assets" bfune.bmp 120 230 "RETURN : Start and Stop" black white
check "the score 0 stands right-aligned on x 450" screen grid \
    "$(png 08-play-paused)" "$assets" bfune.bmp 442 130 0 black white

mark unpause >/dev/null
e2e_key "$game" Return
board 09-trio-spawned
check "RETURN again: a trio appears in the spawn cells, made of the pieces shown as next" \
    poll 5 09-trio-spawned "${BOARD[@]}" spawn "$(json 08-play-paused)"

# The screen changed between two screenshots (ImageMagick's compare: quick, so a poll on it
# sees a change at once, where the full check takes a while on a busy machine).
differs() { ! compare -metric AE "$1" "$2" null: 2>/dev/null; }
# changed_then_check NAME BEFORE SECONDS CHECK-ARGS...: screenshots NAME until it differs from
# BEFORE, then the screen check on it; if that does not hold yet, polls the check.
changed_then_check() {
    local name="$1" before="$2" seconds="$3" output
    shift 3
    e2e_poll "$seconds" "$(png "$name")" root differs "$(png "$before")" "$(png "$name")" >/dev/null
    if output="$(screen "$@")"; then
        echo "$output"
    else
        poll "$seconds" "$name" "$@"
    fi
}
# step NAME KEY MOVE BEFORE: one key, then the trio must have moved so, and fallen no more rows
# than the falls that can come between the two screenshots ("timed": 0 or 1 on an idle machine).
step() {
    e2e_key "$game" "$2"
    board "$1"
    check "$2 moves the trio ($3)" \
        changed_then_check "$1" "$4" 5 "${BOARD[@]}" move "$(json "$4")" "$3" 0 timed
}
step 10-left Left left 09-trio-spawned
step 11-right Right right 10-left
# Turned in the top row, a piece would go into the hidden row: let it fall one row first.
board 12-fallen
check "the trio falls by itself" \
    changed_then_check 12-fallen 11-right 5 "${BOARD[@]}" move "$(json 11-right)" none 1 timed
step 13-up Up clockwise 12-fallen
step 14-space space counterclockwise 13-up

e2e_keydown "$game" Left
sleep 1.5  # the key held: the repeats come by the clock
e2e_keyup "$game" Left
board 15-left-held
check "Left held repeats and takes the trio to the wall" \
    poll 5 15-left-held "${BOARD[@]}" move "$(json 14-space)" left-wall 0 timed

e2e_keydown "$game" Down
sleep 1.0  # the key held
e2e_keyup "$game" Down
board 16-dropped
check "Down drops the trio onto the bottom row" \
    poll 5 16-dropped "${BOARD[@]}" move "$(json 15-left-held)" floor 0 0
board 17-next-trio
check "the next trio spawns after the landing" \
    poll 6 17-next-trio "${BOARD[@]}" spawn "$(json 16-dropped)"

# Another program's window takes the focus: the game must stand still until it has it back.
WINEDEBUG=-all wine notepad >"$out/session/notepad.log" 2>&1 &
notepad=$!
e2e_track "$notepad"
e2e_until 15 e2e_no_window Kerimo2 640 480 >/dev/null
inactive="$(e2e_now_ms)"
if e2e_no_window Kerimo2 640 480; then
    pass "another window taking the focus makes the game inactive" "its full-screen window went away"
else
    fail "another window taking the focus makes the game inactive" "the game window stayed"
fi
# Four falls' worth of time (the 初級 interval is 2 s) in which nothing may fall: only the clock
# can tell when it has passed.
sleep 8
shot 18-another-window-active
back="$(e2e_now_ms)"
check "the taskbar click brings the game back" \
    env WINEDEBUG=-all wine "$programs/taskbar_click.exe" Kerimo2
board 19-back-in-game
e2e_poll 5 "$(png 19-back-in-game)" root screen "${BOARD[@]}" >/dev/null
# The falls that may come while the game runs: from the last screenshot until it lost the focus,
# and from the taskbar click until the screenshot back in the game. A game that went on would
# have fallen four rows more.
may_fall="$(screen most-falls 2 "$(shot_begun 17-next-trio)" "$inactive" \
    "$back" "$(shot_done 19-back-in-game)")"
check "back in the game: the play screen is whole and nothing moved meanwhile" \
    screen "${BOARD[@]}" move "$(json 17-next-trio)" none 0 "$may_fall"
board 20-play-goes-on
check "play goes on from where it stood" \
    changed_then_check 20-play-goes-on 19-back-in-game 6 \
    "${BOARD[@]}" move "$(json 19-back-in-game)" none 1 timed

leave_game="$(mark leave_game)"
e2e_key "$game" Escape
check "ESC leads back to the opening, 初級 still selected" \
    poll 5 21-back-to-opening opening "$(png 21-back-to-opening)" "$assets" 2

quit="$(mark quit)"
e2e_key "$game" Escape
ws_ends_cleanly "ESC on the opening ends the program" game
check "the opening music (music2.mid) plays on the opening screen" \
    music plays "$music_log" "$assets/music2.mid" "$launched" "$start_game"
check "RETURN stops it and the play music (music1.mid) starts" \
    music stops "$music_log" "$start_game" "$assets/music1.mid"
check "the play music plays through the game" \
    music plays "$music_log" "$assets/music1.mid" "$start_game" "$leave_game"
check "ESC in the game stops it and the opening music starts again" \
    music stops "$music_log" "$leave_game" "$assets/music2.mid"
check "ESC on the opening stops the music; nothing sounds after" \
    music stops "$music_log" "$quit"
# Notepad runs on in its own process: close it before the next run.
wine taskkill /f /im notepad.exe >/dev/null 2>&1
e2e_stop "$notepad"

########################################################################################
say "run 2: Alt+F4 during a game"
ws_start alt_f4 "$release" toburo.exe "${japanese[@]}" "${with_music_log[@]}"
if game="$(e2e_wait_window 30 Kerimo2 640 480)"; then
    poll 20 22-alt-f4-opening opening "$(png 22-alt-f4-opening)" "$assets" 1 >/dev/null
    e2e_key "$game" Return
    poll 5 22-alt-f4-paused play "$(png 22-alt-f4-paused)" "$assets" 1 paused >/dev/null
    e2e_key "$game" Return
    poll 5 22-before-alt-f4 play "$(png 22-before-alt-f4)" "$assets" 1 running >/dev/null
    e2e_key "$game" alt+F4
    ws_ends_cleanly "Alt+F4 ends the program" alt_f4
else
    fail "Alt+F4 ends the program" "the game window did not appear"
    ws_wait_exit 1
fi

########################################################################################
say "run 3: a program whose sprite sheet is missing"
ws_start missing_picture "$programs" toburo_without_sprites.exe "${japanese[@]}" \
    WINEDEBUG=-all,+msgbox
boxes_seen=0
deadline=$((SECONDS + 30))
box=""
while [ $SECONDS -lt $deadline ] && kill -0 "$WS_PID" 2>/dev/null; do
    box="$(message_boxes | head -n 1)"
    [ -n "$box" ] && break
    sleep 0.2
done
if [ -n "$box" ]; then
    sleep 0.5  # the window is there; its text is drawn a moment later, for the screenshot
    shot 23-missing-picture-box
    boxes_seen=1
    seen=" $box "
    e2e_key "$box" Return
    # A second box would come at once; watch until the program has ended. A box counts once,
    # however long it takes to go after its RETURN.
    deadline=$((SECONDS + 10))
    while kill -0 "$WS_PID" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
        for box in $(message_boxes); do
            [[ "$seen" == *" $box "* ]] && continue
            seen+="$box "
            boxes_seen=$((boxes_seen + 1))
            shot 23-missing-picture-second-box
            e2e_key "$box" Return
        done
        sleep 0.2
    done
fi
if [ "$boxes_seen" = 1 ]; then
    pass "a missing picture shows one message box titled Kerimo2"
else
    fail "a missing picture shows one message box titled Kerimo2" "$boxes_seen boxes seen"
fi
ws_ends_cleanly "after the box the program ends" missing_picture
check "the box says \"DirectDrawのセットアップに失敗\"" \
    ws_python message_box_check.py "$out/session/missing_picture.log" "DirectDrawのセットアップに失敗"

########################################################################################
say "run 4: the texts under an English locale"
ws_start english "$release" toburo.exe "${english[@]}" "${with_music_log[@]}"
if game="$(e2e_wait_window 30 Kerimo2 640 480)"; then
    check "opening screen under C.UTF-8" \
        poll 20 24-opening-english opening "$(png 24-opening-english)" "$assets" 1
    check "its texts are drawn as under Japanese" \
        screen same-texts "$(png 01-opening)" "$(png 24-opening-english)" opening
    e2e_key "$game" Return
    check "paused game under C.UTF-8" \
        poll 5 25-paused-english play "$(png 25-paused-english)" "$assets" 1 paused
    check "the key help is drawn as under Japanese" \
        screen same-texts "$(png 08-play-paused)" "$(png 25-paused-english)" paused
    e2e_key "$game" Escape
    poll 5 25-english-back opening "$(png 25-english-back)" "$assets" 1 >/dev/null
    e2e_key "$game" Escape
    ws_ends_cleanly "the English run ends with ESC, ESC" english
else
    fail "the game starts under C.UTF-8" "the game window did not appear"
    ws_wait_exit 1
fi

########################################################################################
say "run 5: a machine without a MIDI synthesizer (Wine's own MIDI mapper finds no port)"
ws_start no_synthesizer "$release" toburo.exe "${japanese[@]}" WINEDLLOVERRIDES=midimap=b
if game="$(e2e_wait_window 30 Kerimo2 640 480)"; then
    poll 20 26-silent-opening opening "$(png 26-silent-opening)" "$assets" 1 >/dev/null
    e2e_key "$game" Return
    check "without music the game starts all the same" \
        poll 5 26-silent-play play "$(png 26-silent-play)" "$assets" 1 paused
    e2e_key "$game" Escape
    poll 5 26-silent-back opening "$(png 26-silent-back)" "$assets" 1 >/dev/null
    e2e_key "$game" Escape
    ws_ends_cleanly "without music the game ends with ESC, ESC" no_synthesizer
else
    fail "the game starts without a MIDI synthesizer" "the game window did not appear"
    ws_wait_exit 1
fi

ws_finish

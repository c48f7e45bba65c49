#!/usr/bin/env bash
# End-to-end tests of the game under Wine: toburo.exe runs from the release folder in a private
# X server and a fresh Wine prefix, is driven with real key presses, and is judged by screenshots
# (against the pictures the build made, tests/wine/screen_check.py), by its exit codes, and by
# the MIDI messages its music sends (through the logging stand-in for the MIDI mapper,
# tests/wine/game_music_check.py). A last run has no MIDI output at all, as on a machine without
# a synthesizer: the game must play on in silence.
#
# Usage: tests/wine/game_e2e.sh <windows build folder>
# Needs the windows preset built and the packages of tools/install-deps.sh windows, and the
# ja_JP.UTF-8 locale. Every screenshot and log of the run stays in <build>/e2e/. Prints
# "N passed, M failed" at the end and exits non-zero on any failure.
set -uo pipefail

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
    echo "usage: $0 <windows build folder>" >&2
    exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
release="$build/release"
assets="$build/assets"
programs="$build/tests/wine"
out="$build/e2e"
for needed in "$release/toburo.exe" "$release/KBGM32.dll" "$release/music1.mid" \
    "$release/music2.mid" "$release/Clap.wav" "$programs/toburo_without_sprites.exe" \
    "$programs/taskbar_click.exe" "$programs/midimap.dll"; do
    if [ ! -f "$needed" ]; then
        echo "e2e: $needed is missing; build the windows preset first" >&2
        exit 2
    fi
done

rm -rf "$out"
mkdir -p "$out"
# shellcheck source=tests/wine/wine_session.sh
source "$here/wine_session.sh"
ws_begin "$out/session" || exit 1

source "$here/test_report.sh"
timeline="$out/timeline.txt"
: >"$timeline"
screen() { /usr/bin/python3 "$here/screen_check.py" "$@"; }
music() { /usr/bin/python3 "$here/game_music_check.py" "$@"; }
shot() { ws_shot "$out/$1.png"; }
# The moment of a step, on the clock of the music log.
mark() {
    local now
    now="$(ws_now_ms)"
    echo "$now $1" >>"$timeline"
    printf -v "$1" '%s' "$now"
}
# poll SECONDS NAME CHECK-ARGS...: screenshots NAME until the screen check holds or time is up.
poll() {
    local seconds="$1" name="$2"
    shift 2
    ws_poll "$seconds" "$out/$name.png" screen "$@"
}
# The screenshot's check argument for a named shot.
png() { echo "$out/$1.png"; }
json() { echo "$out/$1.json"; }
# board NAME: the play check's arguments for the running game of 初級 in a named shot, in BOARD.
board() { BOARD=(play "$(png "$1")" "$assets" 2 running "$(json "$1")"); }
# Message boxes of the game: windows titled Kerimo2 that are not the 640x480 game window.
message_boxes() {
    local id
    for id in $(ws_windows Kerimo2); do
        xdotool getwindowgeometry "$id" 2>/dev/null | grep -q 'Geometry: 640x480' || echo "$id"
    done
}
# finish_run TITLE NAME: the program of run NAME must end by itself, without a crash, with exit
# code 0.
finish_run() {
    ws_wait_exit 15
    if ws_crashed "$2"; then
        fail "$1" "the program crashed: $(grep -m 1 '^wine: Unhandled' "$out/session/$2.log")"
    elif [ "$WS_STATUS" = 0 ]; then
        pass "$1" "exit code 0"
    else
        fail "$1" "exit code $WS_STATUS (log: $out/session/$2.log)"
    fi
}

# The logging MIDI mapper takes the place of Wine's, in this prefix only.
cp "$programs/midimap.dll" "$WINEPREFIX/drive_c/windows/system32/midimap.dll"
music_log="$out/music.log"
japanese=(LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8)
english=(LANG=C.UTF-8 LC_ALL=C.UTF-8)
with_music_log=(KERIMO_MIDI_LOG="$music_log" WINEDLLOVERRIDES=midimap=n)

########################################################################################
say "run 1: a game from the opening screen and back, in Japanese, with the music logged"
mark launched
ws_start game "$release" toburo.exe "${japanese[@]}" "${with_music_log[@]}"
if ! game="$(ws_wait_window 30 Kerimo2 640 480)"; then
    fail "the game window appears" "no 640x480 window titled Kerimo2 within 30 s"
    echo "$passed passed, $failed failed"
    exit 1
fi

check "opening screen with 中級 selected in red" poll 20 01-opening opening "$(png 01-opening)" "$assets" 1
sleep 1
shot 02-opening-1s-later
check "the balloons rise" screen balloons "$(png 01-opening)" "$(png 02-opening-1s-later)"

ws_key "$game" Up
sleep 0.4
shot 03-up
check "Up selects 初級 (the label above)" screen opening "$(png 03-up)" "$assets" 2
ws_key "$game" Down
sleep 0.4
shot 04-down
check "Down selects 中級 again" screen opening "$(png 04-down)" "$assets" 1

# A held key repeats (first after ~0.66 s, then every ~40 ms): the selection moves once.
ws_keydown "$game" Up
for i in 1 2 3 4 5; do
    sleep 0.3
    shot "05-holding-up-$i"
    check "holding Up moves once (shot $i of 5, over 1.5 s)" \
        screen opening "$(png "05-holding-up-$i")" "$assets" 2
done
ws_keyup "$game" Up
sleep 0.3
shot 05-up-released
check "releasing Up leaves 初級 selected" screen opening "$(png 05-up-released)" "$assets" 2

# Up from 初級 wraps to 上級; Down pressed while Up is held moves nothing, nor do its repeats.
ws_keydown "$game" Up
sleep 0.3
ws_keydown "$game" Down
sleep 0.3
shot 06-up-held-then-down-1
sleep 1.0
shot 06-up-held-then-down-2
ws_keyup "$game" Down
ws_keyup "$game" Up
check "Up from 初級 selects 上級" screen opening "$(png 06-up-held-then-down-1)" "$assets" 0
check "Down while Up is held does not move, nor do its repeats" \
    screen opening "$(png 06-up-held-then-down-2)" "$assets" 0
sleep 0.3
ws_key "$game" Down
sleep 0.4
shot 07-down-wraps
check "Down from 上級 selects 初級" screen opening "$(png 07-down-wraps)" "$assets" 2

mark start_game
ws_key "$game" Return
check "RETURN starts a paused game of 初級 showing the key help" \
    poll 5 08-play-paused play "$(png 08-play-paused)" "$assets" 2 paused "$(json 08-play-paused)"
# Measured against the grid, 8 pixels a byte and 16 high, whatever font the machine has.
check "the key help stands in its white box from x 120 to x 303" screen grid \
    "$(png 08-play-paused)" "$assets" bfune.bmp 120 230 "RETURN : Start and Stop" black white
check "the score 0 stands right-aligned on x 450" screen grid \
    "$(png 08-play-paused)" "$assets" bfune.bmp 442 130 0 black white

mark unpause
ws_key "$game" Return
board 09-trio-spawned
check "RETURN again: a trio appears in the spawn cells, made of the pieces shown as next" \
    poll 5 09-trio-spawned "${BOARD[@]}" spawn "$(json 08-play-paused)"

# step NAME KEY MOVE MIN_FALL MAX_FALL BEFORE: one key, then the trio must have moved so.
step() {
    ws_key "$game" "$2"
    sleep 0.35
    shot "$1"
    board "$1"
    check "$2 moves the trio ($3)" screen "${BOARD[@]}" move "$(json "$6")" "$3" "$4" "$5"
}
step 10-left Left left 0 1 09-trio-spawned
step 11-right Right right 0 1 10-left
# Turned in the top row, a piece would go into the hidden row: let it fall one row first.
board 12-fallen
check "the trio falls by itself" \
    poll 5 12-fallen "${BOARD[@]}" move "$(json 11-right)" none 1 2
step 13-up Up clockwise 0 1 12-fallen
step 14-space space counterclockwise 0 1 13-up

ws_keydown "$game" Left
sleep 1.5
ws_keyup "$game" Left
sleep 0.2
shot 15-left-held
board 15-left-held
check "Left held repeats and takes the trio to the wall" screen "${BOARD[@]}" move "$(json 14-space)" left-wall 0 2

ws_keydown "$game" Down
sleep 1.0
ws_keyup "$game" Down
sleep 0.2
shot 16-dropped
board 16-dropped
check "Down drops the trio onto the bottom row" screen "${BOARD[@]}" move "$(json 15-left-held)" floor 0 0
board 17-next-trio
check "the next trio spawns after the landing" \
    poll 6 17-next-trio "${BOARD[@]}" spawn "$(json 16-dropped)"

# Another program's window takes the focus: the game must stand still until it has it back.
WINEDEBUG=-all wine notepad >"$out/session/notepad.log" 2>&1 &
WS_EXTRA_PIDS+=($!)
deadline=$((SECONDS + 15))
while [ -n "$(ws_window Kerimo2 640 480)" ] && [ $SECONDS -lt $deadline ]; do
    sleep 0.2
done
if [ -z "$(ws_window Kerimo2 640 480)" ]; then
    pass "another window taking the focus makes the game inactive" "its full-screen window went away"
else
    fail "another window taking the focus makes the game inactive" "the game window stayed"
fi
# Four falls' worth of time (the 初級 interval is about 2 s). Of the falls due from the last
# screenshot to the first one back in the game, one may come before the game loses the focus
# and one after it has it back: a game that went on would have fallen four rows more.
sleep 8
shot 18-another-window-active
check "the taskbar click brings the game back" \
    env WINEDEBUG=-all wine "$programs/taskbar_click.exe" Kerimo2
sleep 0.5
board 19-back-in-game
check "back in the game: the play screen is whole and nothing moved meanwhile" \
    poll 5 19-back-in-game "${BOARD[@]}" move "$(json 17-next-trio)" none 0 2
sleep 2.5
shot 20-play-goes-on
board 20-play-goes-on
check "play goes on from where it stood" screen "${BOARD[@]}" move "$(json 19-back-in-game)" none 1 2

mark leave_game
ws_key "$game" Escape
check "ESC leads back to the opening, 初級 still selected" \
    poll 5 21-back-to-opening opening "$(png 21-back-to-opening)" "$assets" 2

mark quit
ws_key "$game" Escape
finish_run "ESC on the opening ends the program" game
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
sleep 0.5
for pid in "${WS_EXTRA_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
done
WS_EXTRA_PIDS=()

########################################################################################
say "run 2: Alt+F4 during a game"
ws_start alt_f4 "$release" toburo.exe "${japanese[@]}" "${with_music_log[@]}"
if game="$(ws_wait_window 30 Kerimo2 640 480)"; then
    poll 20 22-alt-f4-opening opening "$(png 22-alt-f4-opening)" "$assets" 1 >/dev/null
    ws_key "$game" Return
    sleep 0.5
    ws_key "$game" Return
    sleep 1
    shot 22-before-alt-f4
    ws_key "$game" alt+F4
    finish_run "Alt+F4 ends the program" alt_f4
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
    sleep 0.5
    shot 23-missing-picture-box
    boxes_seen=1
    ws_key "$box" Return
    # A second box would come at once; watch until the program has ended.
    deadline=$((SECONDS + 10))
    while kill -0 "$WS_PID" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
        if [ -n "$(message_boxes)" ]; then
            boxes_seen=$((boxes_seen + 1))
            shot 23-missing-picture-second-box
            ws_key "$(message_boxes | head -n 1)" Return
            sleep 0.5
        fi
        sleep 0.2
    done
fi
if [ "$boxes_seen" = 1 ]; then
    pass "a missing picture shows one message box titled Kerimo2"
else
    fail "a missing picture shows one message box titled Kerimo2" "$boxes_seen boxes seen"
fi
finish_run "after the box the program ends" missing_picture
# Wine writes the text of each message box it shows into the log (debug channel msgbox).
check "the box says \"DirectDrawのセットアップに失敗\"" /usr/bin/python3 -c '
import re, sys
texts = []
for line in open(sys.argv[1], encoding="utf-8", errors="replace"):
    found = re.search(r"MSGBOX_OnInit L\"(.*)\"", line)
    if found:
        texts.append(re.sub(r"\\([0-9a-f]{4})", lambda m: chr(int(m.group(1), 16)), found.group(1)))
print("message boxes:", texts)
sys.exit(0 if texts == ["DirectDrawのセットアップに失敗"] else 1)
' "$out/session/missing_picture.log"

########################################################################################
say "run 4: the texts under an English locale"
ws_start english "$release" toburo.exe "${english[@]}" "${with_music_log[@]}"
if game="$(ws_wait_window 30 Kerimo2 640 480)"; then
    check "opening screen under C.UTF-8" \
        poll 20 24-opening-english opening "$(png 24-opening-english)" "$assets" 1
    check "its texts are drawn as under Japanese" \
        screen same-texts "$(png 01-opening)" "$(png 24-opening-english)" opening
    ws_key "$game" Return
    check "paused game under C.UTF-8" \
        poll 5 25-paused-english play "$(png 25-paused-english)" "$assets" 1 paused
    check "the key help is drawn as under Japanese" \
        screen same-texts "$(png 08-play-paused)" "$(png 25-paused-english)" paused
    ws_key "$game" Escape
    sleep 0.5
    ws_key "$game" Escape
    finish_run "the English run ends with ESC, ESC" english
else
    fail "the game starts under C.UTF-8" "the game window did not appear"
    ws_wait_exit 1
fi

########################################################################################
say "run 5: a machine without a MIDI synthesizer (Wine's own MIDI mapper finds no port)"
ws_start no_synthesizer "$release" toburo.exe "${japanese[@]}" WINEDLLOVERRIDES=midimap=b
if game="$(ws_wait_window 30 Kerimo2 640 480)"; then
    poll 20 26-silent-opening opening "$(png 26-silent-opening)" "$assets" 1 >/dev/null
    ws_key "$game" Return
    check "without music the game starts all the same" \
        poll 5 26-silent-play play "$(png 26-silent-play)" "$assets" 1 paused
    ws_key "$game" Escape
    sleep 0.5
    ws_key "$game" Escape
    finish_run "without music the game ends with ESC, ESC" no_synthesizer
else
    fail "the game starts without a MIDI synthesizer" "the game window did not appear"
    ws_wait_exit 1
fi

echo "screenshots and logs: $out"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

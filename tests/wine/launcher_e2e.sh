#!/usr/bin/env bash
# End-to-end tests of the launcher under Wine: pelbo.exe runs in a copy of the release folder, in
# a private X server and a fresh Wine prefix, is driven with real key presses, and is judged by the
# name file it writes, by the windows that appear (the game "Kerimo2", the About box, the help
# viewer, the message box) and by screenshots kept for a look.
#
# Usage: tests/wine/launcher_e2e.sh <windows build folder>
# Needs the windows preset built, the packages of tools/install-deps.sh windows and the
# ja_JP.UTF-8 locale. Screenshots and logs stay in <build>/launcher_e2e/. Prints
# "N passed, M failed" at the end and exits non-zero on any failure.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=wine_session.sh
source "$here/wine_session.sh"
ws_suite launcher_e2e "$@"
taskbar_click="$programs/taskbar_click.exe"
ws_require "$release"/{pelbo.exe,toburo.exe,KBGM32.dll,ケリモⅡ.HLP,ケリモⅡ.html} "$taskbar_click"
ws_begin "$out/session" || exit 1

DIALOG="ケリモⅡ"
ABOUT="pelboのﾊﾞｰｼﾞｮﾝ情報"
GAME="Kerimo2"
# The player's folder: a copy of the release folder, so the name file never lands in the build.
run="$out/run"
fresh_folder() {
    rm -rf "$run"
    cp -r "$release" "$run"
    rm -f "$run/krm.ini"
}
# The name file's bytes as hex, e.g. "416c69636500...".
name_file() { od -An -v -tx1 "$run/krm.ini" 2>/dev/null | tr -d ' \n'; }
hex_of() { printf '%s' "$1" | iconv -f UTF-8 -t CP932 | od -An -v -tx1 | tr -d ' \n'; }
zeros() { printf '%0*d' $((2 * $1)) 0; }
# expect_name HEX: the name file holds exactly these 17 bytes. The launcher writes it when the key
# reaches it, a moment after xdotool returns, so the file is given up to 5 s to show them.
expect_name() {
    local got deadline=$((SECONDS + 5))
    got="$(name_file)"
    while [ "$got" != "$1" ] && [ $SECONDS -lt $deadline ]; do
        sleep 0.2
        got="$(name_file)"
    done
    if [ "$got" = "$1" ]; then
        echo "krm.ini = $got"
    else
        echo "krm.ini = '$got', wanted '$1'"
        return 1
    fi
}

start_launcher() {  # LANG
    ws_start pelbo "$run" pelbo.exe "LANG=$1"
    LAUNCHER_PID=$WS_PID
    dialog="$(e2e_wait_window 30 "$DIALOG")" || return 1
    sleep 1  # the window is mapped before the dialog takes keys; nothing on the screen tells when
}
stop_launcher() {
    if kill -0 "$LAUNCHER_PID" 2>/dev/null; then
        e2e_key "$dialog" Escape
        WS_PID=$LAUNCHER_PID
        ws_wait_exit 10
    fi
}
# The game has started: its window appears. Then it is closed with ESC on its opening screen.
game_runs_and_closes() {
    local game
    game="$(e2e_wait_window 30 "$GAME")" || {
        echo "no game window"
        return 1
    }
    # ESC ends the game on its opening screen.
    e2e_poll 15 "$out/game_opening.png" root opening_shown "$out/game_opening.png" >/dev/null
    e2e_key "$game" Escape
    if ! e2e_until 15 no_game_window >/dev/null; then
        echo "the game window did not close"
        return 1
    fi
    echo "the game window appeared and closed"
}
no_game_window() { [ "$(e2e_count_windows "$GAME")" -eq 0 ]; }
opening_shown() { screen opening "$1" "$assets" 1; }
# type_each TEXT: types TEXT into the focused box one character at a time, each once the one
# before has shown. xdotool maps a spare key to a character for as long as half its delay after
# the key: a character still on its way when the key is mapped to the next one arrives as that
# one, or not at all, so each gets half a second and the next waits until it has shown.
type_each() {
    local character before="$out/typing-before.png" after="$out/typing-after.png"
    while IFS= read -r character; do
        e2e_shot "$before"
        LANG=ja_JP.UTF-8 xdotool type --delay 1000 "$character"
        e2e_poll 5 "$after" root screen changed "$before" "$after" 20 >/dev/null
    done < <(printf '%s' "$1" | LC_ALL=C.UTF-8 grep -o .)
}
window_closed() { ! xdotool getwindowname "$1" >/dev/null 2>&1; }
no_game_within() {
    sleep "$1"
    [ "$(e2e_count_windows "$GAME")" -eq 0 ] && echo "no game window after $1 s"
}
games() { ws_pids 'toburo\.exe' | wc -l; }
one_game() {
    local processes windows
    processes="$(games)"
    windows="$(e2e_count_windows "$GAME")"
    echo "$processes toburo.exe, $windows game window(s)"
    [ "$processes" -eq 1 ] && [ "$windows" -eq 1 ]
}
# The game's opening screen fills the display, so the game is neither hidden nor minimised.
game_shown() { e2e_poll 15 "$out/$1.png" root opening_shown "$out/$1.png"; }

echo "-- first start without a name file"
fresh_folder
start_launcher ja_JP.UTF-8 || fail "dialog opens" "no window titled $DIALOG"
e2e_shot "$out/dialog_ja.png"
# Space presses the focused button: the name file of an empty name proves that Start had the
# focus (in the name box, Space would have typed a blank).
e2e_key "$dialog" space
check "Start is focused; an empty name is stored as 17 zero bytes" expect_name "$(zeros 17)"
check "Start starts the game" game_runs_and_closes

echo "-- a typed name"
e2e_key "$dialog" Tab Tab Tab
xdotool type --delay 80 "Alice"
e2e_key "$dialog" Return
check "a typed name is stored as exactly 17 bytes" expect_name "$(hex_of Alice)$(zeros 12)"
check "the game starts again" game_runs_and_closes
printf 'an older, longer name file of 40 bytes.' >"$run/krm.ini"
e2e_key "$dialog" Return
check "a second Start rewrites the name file" expect_name "$(hex_of Alice)$(zeros 12)"
check "a second Start starts the game again" game_runs_and_closes

echo "-- about box from the button and from the system menu"
e2e_key "$dialog" shift+Tab shift+Tab shift+Tab shift+Tab space
if about="$(e2e_wait_window 10 "$ABOUT")"; then
    sleep 1  # for the screenshot only
    e2e_shot "$out/about_ja.png"
    pass "the ･… button opens the About box"
    e2e_key "$about" Return
    e2e_until 10 e2e_no_window "$ABOUT" >/dev/null
else
    fail "the ･… button opens the About box"
fi
# The system menu's last item is the About item.
e2e_key "$dialog" alt+space
sleep 0.8  # the menu opens; Wine draws it in a window without a title to wait for
e2e_shot "$out/system_menu_ja.png"
xdotool key Up Return
if about="$(e2e_wait_window 10 "$ABOUT")"; then
    pass "the system menu item opens the About box"
    e2e_key "$about" Return
    e2e_until 10 e2e_no_window "$ABOUT" >/dev/null
else
    fail "the system menu item opens the About box"
fi

echo "-- help"
e2e_key "$dialog" alt+h
if viewer="$(xdotool search --sync --name "ケリモⅡ ヘルプ" 2>/dev/null | head -n 1)" &&
    [ -n "$viewer" ]; then
    sleep 2  # the contents page is drawn after the window appears; the next check compares to it
    e2e_shot "$out/help_ja.png"
    viewer_title="$(xdotool getwindowname "$viewer")"
    pass "Help opens ケリモⅡ.HLP in the help viewer" "$viewer_title"
    # The contents page leads on to the topics: the viewer's ">>" button (the fifth, in the
    # viewer at the desktop's top left) opens the first one, which it must read and show.
    xdotool mousemove --window "$viewer" 318 54 click 1
    topic_shown() {
        [ "$(xdotool getwindowname "$viewer" 2>/dev/null)" = "$viewer_title" ] &&
            ! cmp -s "$out/help_ja.png" "$out/help_topic.png"
    }
    if e2e_poll 10 "$out/help_topic.png" root topic_shown >/dev/null; then
        pass "the help viewer goes on from the contents page to a topic"
    else
        fail "the help viewer goes on from the contents page to a topic"
    fi
    e2e_key "$viewer" alt+F4
    e2e_until 10 window_closed "$viewer" >/dev/null
else
    fail "Help opens ケリモⅡ.HLP in the help viewer"
fi

echo "-- an eight-character Japanese name"
NAME8="ケリモⅡケリモⅡ"
e2e_key "$dialog" Tab Tab Tab Tab Tab Tab
e2e_key "$dialog" ctrl+a BackSpace
type_each "$NAME8"
# The ninth is refused: nothing shows for it.
LANG=ja_JP.UTF-8 xdotool type --delay 1000 "ケ"
sleep 0.5  # time for the refused character to arrive before Start
e2e_shot "$out/japanese_name.png"
e2e_key "$dialog" Return
check "eight double-byte characters are stored whole, the ninth refused" \
    expect_name "$(hex_of "$NAME8")00"
check "the game starts with the Japanese name" game_runs_and_closes
stop_launcher
start_launcher ja_JP.UTF-8 || fail "dialog opens again"
# The launcher has read the name; other bytes in the file now prove that Start writes it anew
# from the name box.
printf 'an older, longer name file of 40 bytes.' >"$run/krm.ini"
e2e_key "$dialog" space
check "the Japanese name comes back at the next start" expect_name "$(hex_of "$NAME8")00"
check "and the game starts" game_runs_and_closes
stop_launcher

echo "-- one game at a time"
start_launcher ja_JP.UTF-8 || fail "dialog opens"
# How many copies run at once, sampled while ten Starts 40 ms apart race each other.
echo 0 >"$out/peak_games"
(
    peak=0 end=$((SECONDS + 12))
    while [ $SECONDS -lt $end ]; do
        n="$(games)"
        [ "$n" -gt "$peak" ] && peak=$n && echo "$peak" >"$out/peak_games"
        sleep 0.05
    done
) &
sampler=$!
e2e_track "$sampler"
e2e_key --delay 40 "$dialog" Return Return Return Return Return Return Return Return Return Return
wait "$sampler"
e2e_stop "$sampler"
check "the Starts raced: several copies ran at once" test "$(cat "$out/peak_games")" -ge 2
check "ten quick Starts leave exactly one game" one_game
# On a slow machine the last Returns can reach the game once it has taken the front, and its
# opening starts a round on RETURN: ESC takes it back to the opening the checks below look at.
e2e_shot "$out/after_ten_starts.png"
if ! opening_shown "$out/after_ten_starts.png" >/dev/null 2>&1; then
    echo "   (the game took some of the Returns: ESC back to its opening)"
    e2e_key "$(e2e_window "$GAME" 640 480)" Escape
fi
check "and it is shown, not minimised" game_shown one_game_after_ten_starts
# The player clicks the launcher's taskbar button: the full-screen game gives way and is
# minimised. Start then brings it back instead of starting a second one.
check "the launcher comes to the front" env LANG=ja_JP.UTF-8 wine "$taskbar_click" "$DIALOG"
e2e_until 15 e2e_no_window "$GAME" 640 480 >/dev/null
e2e_shot "$out/game_given_way.png"
check "and the game gives way" test -z "$(e2e_window "$GAME" 640 480)"
e2e_key "$dialog" Return
check "Start while the game is minimised brings it back to the front" game_shown game_brought_back
check "still one game" one_game
# A start of the game itself ends at once with exit code 0 and writes no file.
touch "$out/before_second_start"
ws_start second_game "$run" toburo.exe LANG=ja_JP.UTF-8
ws_wait_exit 15
check "a second game program ends with exit code 0" test "$WS_STATUS" = 0
check "and writes nothing" test -z "$(find "$run" -newer "$out/before_second_start")"
check "the one game closes as usual" game_runs_and_closes
stop_launcher

# A folder in the name file's place cannot be written by anyone. A read-only file could be opened
# for writing under Wine run by root, yet it must be kept all the same; its 40 bytes differ from
# the 17 that Start would write.
two_dialogs() { [ "$(e2e_count_windows "$DIALOG")" -ge 2 ]; }
for blocker in folder read-only; do
    echo "-- the name file cannot be written: $blocker"
    rm -rf "$run/krm.ini"
    if [ "$blocker" = folder ]; then
        mkdir "$run/krm.ini"
    else
        printf 'an older, longer name file of 40 bytes.' >"$run/krm.ini"
        chmod a-w "$run/krm.ini"
    fi
    kept="$(name_file)"
    start_launcher ja_JP.UTF-8 || fail "dialog opens"
    e2e_key "$dialog" space
    e2e_until 10 two_dialogs >/dev/null
    e2e_shot "$out/cannot_store_${blocker}_ja.png"
    if two_dialogs; then
        pass "Start tells the player that the name cannot be stored" "a second window titled $DIALOG"
    else
        fail "Start tells the player that the name cannot be stored"
    fi
    check "and does not start the game" no_game_within 4
    check "the $blocker name file is kept" test "$(name_file)" = "$kept"
    for id in $(e2e_windows "$DIALOG"); do
        [ "$id" != "$dialog" ] && e2e_key "$id" Return
    done
    stop_launcher
done
rm -rf "$run/krm.ini"

echo "-- the dialog under an English locale"
start_launcher C.UTF-8 || fail "dialog opens under C.UTF-8"
e2e_shot "$out/dialog_en.png"
e2e_key "$dialog" shift+Tab space
if about="$(e2e_wait_window 10 "$ABOUT")"; then
    sleep 1  # for the screenshot only
    e2e_shot "$out/about_en.png"
    pass "the About box opens under C.UTF-8"
    e2e_key "$about" Return
    e2e_until 10 e2e_no_window "$ABOUT" >/dev/null
else
    fail "the About box opens under C.UTF-8"
fi
e2e_key "$dialog" Escape
WS_PID=$LAUNCHER_PID
ws_wait_exit 10
check "ESC ends the launcher" test "$WS_STATUS" = 0

ws_finish

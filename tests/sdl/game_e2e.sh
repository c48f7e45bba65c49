#!/usr/bin/env bash
# End-to-end tests of kerimo2, the native program: it runs in a private X server (Xvfb), is
# driven with real key presses (xdotool), and is judged by screenshots (the Windows tests' screen
# checks, tests/e2e/screen_check.py, and tests/sdl/native_check.py), by its files and by its exit
# codes.
#
#   1. the opening, the difficulty choice, a paused game, play, a game of 初級 played to its end,
#      the ranking with the new entry in red, and the ranking file in the stored form
#   2. with a Windows build's screenshots at hand (tests/wine/game_e2e.sh leaves them in
#      <windows build>/e2e/): the opening and the paused play screen identical to them outside
#      the rising balloons and the next pieces
#   3. the command line: --help, --version, wrong options, a name too long (nothing made), a name
#      that cannot be stored (no game)
#   4. the user's data folder (XDG_DATA_HOME unset, empty, relative): the ranking files made where
#      missing, never over a player's own; one game per folder
#   5. twice the size: the window 1280x960 showing the same picture, every pixel doubled
#   6. another window with the focus: the game stands still meanwhile; a read-only ranking file
#      is kept and the clap plays (recorded by SDL's disk audio driver)
#   7. a picture missing: the player is told once, naming the file and its folder, in an error box
#      (its Japanese text with a Japanese X core font, its English one with Latin fonts only; no
#      box without fonts) closed with Return, and on the terminal; the program ends
#   8. the name entry (no --name): the name from krm.ini, a refused character told on the screen,
#      a Japanese name, Help handing the manual to the browser, a click on Start writing krm.ini
#      and opening the opening screen; a krm.ini that cannot be written, and Escape; Help without
#      a browser telling where the manual is; an input method (a stand-in on D-Bus): a long
#      commit refused whole, the caret's place given to it, a click on Start committing it
#   9. the window without a window manager: a --scale larger than the screen, full screen (F11
#      and --fullscreen) and back, a window made smaller than the picture
#  10. no sound device: one line on the terminal, none of ALSA's; a FIFO as the sound font: the
#      game does not wait on it, and ESC ends it
#
# The window's title and icon are checked in run 1; its quits in tests/sdl/quit_test.sh.
#
# The drive helpers (Xvfb, start, keys, screenshots, polls) are tests/sdl/sdl_session.sh's, on
# tests/e2e/harness.sh.
#
# Usage: tests/sdl/game_e2e.sh <sdl build folder> [<windows build folder>]
# Needs the sdl preset built and the packages of tools/install-deps.sh sdl sdl_tests. Screenshots,
# logs and files stay in <sdl build>/e2e/ (name-entry-long-commit.png: the name entry after a long commit);
# the name entry with a Japanese name is also kept as <sdl build>/name-entry-japanese.png. Prints "N passed, M failed" and exits non-zero on any
# failure.
set -uo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ ! -d "$1" ]; then
    echo "usage: $0 <sdl build folder> [<windows build folder>]" >&2
    exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
windows_shots=""
if [ $# -eq 2 ] && [ -d "$2/e2e" ]; then
    windows_shots="$(cd "$2/e2e" && pwd)"
fi
# shellcheck source=tests/sdl/sdl_session.sh
source "$here/sdl_session.sh"
sdl_suite e2e "$1"

########################################################################################
say "run 1: a game of 初級 from the opening to the ranking, with --name"
data="$out/data"
mkdir -p "$data"
minus_one_rows='[["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""]]'
native craft "$data/syo.pod" "$minus_one_rows"
cp "$data/syo.pod" "$out/syo-before.pod"
native craft "$data/tyuu.pod" '[["ABCDEFGHIJKLMNOP","Mon Jan 05 07:08:09 2026","123456789","12345"],["ケリモ","Tue Feb 10 10:00:00 2026","4200","77"]]'
cp "$data/tyuu.pod" "$out/tyuu-before.pod"
if start game --scale 1 --data-dir "$data" --name Tester; then
    check "the window is 640x480 at --scale 1" \
        bash -c "xdotool getwindowgeometry '$WINDOW' | grep -q 'Geometry: 640x480'"
    check "the window is titled ケリモⅡ, in WM_NAME and in _NET_WM_NAME" bash -c "
        LANG=C.UTF-8 xprop -id '$WINDOW' WM_NAME _NET_WM_NAME | tee '$out/title.txt'
        [ \"\$(grep -c '= \"ケリモⅡ\"\$' '$out/title.txt')\" = 2 ]"
    xprop -id "$WINDOW" -f _NET_WM_ICON 32c ' $0+' _NET_WM_ICON >"$out/icon.txt"
    check "the window shows the game's icon (_NET_WM_ICON), the one the package installs" \
        native icon "$out/icon.txt" "$assets/hicolor/64x64/apps/kerimo2.png"
    check "opening screen with 中級 selected in red" \
        poll 10 01-opening screen opening "$(png 01-opening)" "$assets" 1
    sleep 1
    shot 02-opening-1s-later
    check "the balloons rise" screen balloons "$(png 01-opening)" "$(png 02-opening-1s-later)"
    key F1
    check "F1 shows the table of 中級, every row in white" \
        poll 3 02-ranking native ranking "$(png 02-ranking)" "$assets" "$out/tyuu-before.pod" -1
    key Return
    check "RETURN leads back to the opening" \
        poll 3 02-opening-again screen opening "$(png 02-opening-again)" "$assets" 1
    check "tyuu.pod written back byte for byte" cmp "$out/tyuu-before.pod" "$data/tyuu.pod"
    key Up
    sleep 0.3
    shot 03-up
    check "Up selects 初級" screen opening "$(png 03-up)" "$assets" 2
    key Down Down
    check "Down, Down selects 上級" poll 2 04-down screen opening "$(png 04-down)" "$assets" 0
    key Up Up
    key Return
    check "RETURN starts a paused game of 初級 showing the key help" \
        poll 3 05-paused screen play "$(png 05-paused)" "$assets" 2 paused "$out/05-paused.json"
    key KP_Enter
    check "keypad Enter: a trio appears in the spawn cells, the pieces shown as next" \
        poll 6 06-spawned screen play "$(png 06-spawned)" "$assets" 2 running "$out/06.json" \
        spawn "$out/05-paused.json"
    key Left
    sleep 0.3
    shot 07-left
    check "Left moves the trio" screen play "$(png 07-left)" "$assets" 2 running "$out/07.json" \
        move "$out/06.json" left 0 11
    # A pause of three seconds, which on 初級 is more than a fall: the shots just before the pause
    # and just after it must show the trio where it stood.
    shot 08-before-pause
    key Return
    shot 09-paused
    sleep 3
    key Return
    shot 10-resumed
    check "the trio before the pause" screen play "$(png 08-before-pause)" "$assets" 2 running \
        "$out/08.json" move "$out/07.json" none 0 11
    check "RETURN pauses the game: the key help instead of the board" \
        screen play "$(png 09-paused)" "$assets" 2 paused
    check "RETURN again: the trio stands where it stood before the pause" \
        screen play "$(png 10-resumed)" "$assets" 2 running "$out/10.json" \
        move "$out/08.json" none 0 1
    # Fast drops, held keys repeating, until the stack reaches the spawn cells.
    ranking_shows() { shot 11-ranking && native is-ranking "$(png 11-ranking)" "$assets" >/dev/null 2>&1; }
    if drop_until 120 ranking_shows; then
        pass "fast drops end the game and the ranking screen shows" "after $drops drops"
        sleep 0.5
        shot 11-ranking
        check "the ranking shows the new entry in red, the other rows in white" \
            native ranking "$(png 11-ranking)" "$assets" "$data/syo.pod" 0
        check "syo.pod holds the entry of Tester made now, in the stored form" \
            native entered "$out/syo-before.pod" "$data/syo.pod" Tester
    else
        fail "fast drops end the game and the ranking screen shows" "not after $drops drops"
    fi
    check "krm.ini holds the name as the launcher writes it (17 bytes)" \
        /usr/bin/python3 -B "$here/data_folder_check.py" krm-ini "$data/krm.ini" Tester
    key Return
    check "RETURN leads back to the opening" \
        poll 3 12-back screen opening "$(png 12-back)" "$assets" 2
    key Escape
    ends "ESC on the opening ends the program"
else
    fail "the game window appears" "no window titled $GAME_TITLE within 30 s"
fi

########################################################################################
say "run 2: the same pictures as the Windows build"
if [ -n "$windows_shots" ] && [ -f "$windows_shots/03-up.png" ] &&
    [ -f "$windows_shots/08-play-paused.png" ]; then
    check "the opening equals the Windows build's outside the rising balloons" \
        native same-picture "$(png 03-up)" "$windows_shots/03-up.png" opening
    check "the paused play screen equals the Windows build's outside the next pieces" \
        native same-picture "$(png 05-paused)" "$windows_shots/08-play-paused.png" paused
else
    say "skipped: no Windows screenshots (run tests/wine/game_e2e.sh and name its build folder)"
fi

########################################################################################
say "run 3: the command line"
check "--help prints the options and exits with 0" \
    bash -c "'$program' --help | grep -q -- '--data-dir DIR'"
check "--version exits with 0" bash -c "'$program' --version | grep -q '^kerimo2 '"
for wrong in "--bogus" "--scale 0" "--scale" "--no-music=1" "--name ケリモケリモケリモ"; do
    # shellcheck disable=SC2086
    "$program" $wrong --data-dir "$data" >"$out/wrong.out" 2>"$out/wrong.err"
    status=$?
    if [ $status = 2 ] && [ -s "$out/wrong.err" ] && [ ! -s "$out/wrong.out" ]; then
        pass "'$wrong' is refused with exit code 2" "$(head -n 1 "$out/wrong.err")"
    else
        fail "'$wrong' is refused with exit code 2" "exit code $status: $(cat "$out/wrong.err")"
    fi
done

# A name that does not fit makes nothing, not even the ranking files; a name that cannot be
# stored (a FIFO in krm.ini's place, which nobody reads) starts no game under the old name.
mkdir -p "$out/empty" "$out/fifo"
mkfifo "$out/fifo/krm.ini"
check "an unfit --name leaves an empty data folder empty" bash -c "
    '$program' --data-dir '$out/empty' --name ケリモケリモケリモ 2>/dev/null
    status=\$?; echo \"exit code \$status, folder: \$(ls -A '$out/empty')\"
    [ \$status = 2 ] && [ -z \"\$(ls -A '$out/empty')\" ]"
check "--name that cannot be stored in krm.ini (a FIFO) is refused: exit 1, no game, no file" bash -c "
    timeout 10 '$program' --scale 1 --data-dir '$out/fifo' --name Tester 2>'$out/fifo.err'
    status=\$?; cat '$out/fifo.err'; echo \"exit code \$status\"
    [ \$status = 1 ] && [ \"\$(wc -l <'$out/fifo.err')\" = 1 ] &&
        grep -q 'cannot store the name in .*krm.ini' '$out/fifo.err' && ! ls '$out/fifo/'*.pod"

########################################################################################
say "run 4: the user's data folder"
home="$out/home"
mkdir -p "$home/.local/share/kerimo2"
native craft "$home/.local/share/kerimo2/tyuu.pod" '[["Mine","Mon Jan 05 07:08:09 2026","42","1"]]'
cp "$home/.local/share/kerimo2/tyuu.pod" "$out/tyuu-mine.pod"
HOME="$home" SDL_VIDEODRIVER=dummy env -u XDG_DATA_HOME "$program" >"$out/pref.log" 2>&1 &
game_pid=$!
for _ in $(seq 50); do
    [ -f "$home/.local/share/kerimo2/syo.pod" ] && break
    sleep 0.1
done
sleep 0.3
# One game per data folder; an empty XDG_DATA_HOME counts as unset and a relative one is ignored,
# so these starts all find the game above on the same folder.
mkdir -p "$out/cwd"
for xdg in unset empty relative; do
    case $xdg in
        unset) xdg_env=(-u XDG_DATA_HOME) ;;
        empty) xdg_env=(XDG_DATA_HOME=) ;;
        relative) xdg_env=(XDG_DATA_HOME=data) ;;
    esac
    check "a second start with XDG_DATA_HOME $xdg says the folder is in use and ends" bash -c "
        cd '$out/cwd' && HOME='$home' SDL_VIDEODRIVER=dummy timeout 10 env ${xdg_env[*]} \
            '$program' --name Other 2>'$out/second.err'
        status=\$?; cat '$out/second.err'; echo \"exit code \$status\"
        [ \$status = 1 ] && [ \"\$(wc -l <'$out/second.err')\" = 1 ] &&
            grep -q 'already running on the data folder $home/.local/share/kerimo2/\$' \
                '$out/second.err' && [ -z \"\$(ls -A '$out/cwd')\" ]"
done
check "and the running game's folder is untouched by them" \
    bash -c "[ ! -e '$home/.local/share/kerimo2/krm.ini' ]"
kill -TERM "$game_pid"
ends "the game ends cleanly on SIGTERM" pref
check "the missing ranking files are made, empty, in ~/.local/share/kerimo2" \
    /usr/bin/python3 -B "$here/data_folder_check.py" empty-rankings "$home/.local/share/kerimo2" \
        zyou.pod syo.pod
check "the player's own tyuu.pod is left as it was" cmp "$out/tyuu-mine.pod" \
    "$home/.local/share/kerimo2/tyuu.pod"
check "each ranking file made is told by its full path" \
    grep -x "kerimo2: created $home/.local/share/kerimo2/zyou.pod" "$out/pref.log"

########################################################################################
say "run 5: twice the size"
if start scale2 --scale 2 --data-dir "$data"; then
    check "the window is 1280x960 at --scale 2" \
        bash -c "xdotool getwindowgeometry '$WINDOW' | grep -q 'Geometry: 1280x960'"
    # Without --name the name entry comes first; RETURN in its field starts with the name.
    sleep 0.5
    key Return
    sleep 1
    key F1
    sleep 0.5
    shot 20-ranking-2x
    check "the ranking at twice the size is the 640x480 one, every pixel doubled" \
        native scaled "$(png 20-ranking-2x)" "$(png 02-ranking)" 2
    # Only what changes is copied to the window from frame to frame: a window made larger must
    # still get the whole picture, centred on black.
    xdotool windowmove --sync "$WINDOW" 0 0 windowsize --sync "$WINDOW" 1400 1000
    check "a window made larger shows the whole picture, centred on black" \
        poll 3 20-ranking-2x-larger native scaled "$(png 20-ranking-2x-larger)" "$(png 02-ranking)" 2
    xdotool windowsize --sync "$WINDOW" 1280 960
    key Return
    sleep 0.5
    shot 21-opening-2x
    key Return
    sleep 0.5
    shot 22-paused-2x
    key Return
    sleep 2.5
    shot 23-play-2x
    key Escape
    sleep 0.3
    key Escape
    ends "the game at twice the size ends with ESC, ESC" scale2
else
    fail "the window at twice the size appears"
fi

########################################################################################
say "run 6: another window takes the focus during a game, and the clap of a read-only file"
# The clap is the only sound of a run without music: SDL's disk driver records it in real time.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/sound.f32"
if start focus --scale 1 --data-dir "$data" --no-music --name Tester; then
    game_window="$WINDOW"
    first_game="$game_pid"
    key Up Return
    poll 3 29-paused screen play "$(png 29-paused)" "$assets" 2 paused "$out/29.json" >/dev/null
    key Return
    # The board, once a trio has come.
    running_trio() {
        screen play "$(png 30-running)" "$assets" 2 running "$out/30.json" &&
            grep -q '"cells": \[\[' "$out/30.json"
    }
    check "a game of 初級 runs" poll 5 30-running running_trio
    # Another program's window, away from the game's, takes the focus.
    xmessage -geometry +1100+900 "another program" >"$out/other.log" 2>&1 &
    other_pid=$!
    other="$(e2e_wait_window 10 --visible xmessage)"
    e2e_focus --sync "$other"
    WINDOW="$game_window"
    shot 31-before-inactive
    # Three falls' worth of time on 初級 while the other window has the focus.
    sleep 6
    shot 32-while-inactive
    kill "$other_pid"
    wait "$other_pid" 2>/dev/null
    e2e_focus --sync "$game_window"
    shot 33-active-again
    check "the board before another window took the focus" screen play "$(png 31-before-inactive)" \
        "$assets" 2 running "$out/31.json" move "$out/30.json" none 0 11
    check "while another window has the focus the game stands still" \
        screen play "$(png 32-while-inactive)" "$assets" 2 running "$out/32.json" \
        move "$out/31.json" none 0 0
    sleep 4.5
    shot 34-goes-on
    check "with the focus back it goes on from where it stood" screen play "$(png 33-active-again)" \
        "$assets" 2 running "$out/33.json" move "$out/31.json" none 0 1
    check "and falls on the timer again" screen play "$(png 34-goes-on)" \
        "$assets" 2 running "$out/34.json" move "$out/33.json" none 1 5
    key Escape
    sleep 0.3
    # F1 shows the table of the difficulty played last: 初級.
    chmod a-w "$data/syo.pod"
    cp "$data/syo.pod" "$out/syo-read-only.pod"
    key F1
    sleep 2
    key Escape
    game_pid="$first_game"
    ends "ESC on the ranking ends the program" focus
    chmod u+w "$data/syo.pod"
    check "a read-only syo.pod keeps its content" cmp "$out/syo-read-only.pod" "$data/syo.pod"
    check "and the clap played: the recording holds it" \
        /usr/bin/python3 -B "$here/recording_check.py" clap "$out/sound.f32" "$assets/Clap.wav"
else
    fail "the game window appears" "no window for run 6"
fi
export SDL_AUDIODRIVER=dummy
unset SDL_DISKAUDIOFILE

########################################################################################
say "run 7: a picture missing from the data folder"
broken="$out/broken"
mkdir -p "$broken/assets"
cp "$program" "$broken/"
cp "$assets"/*.bmp "$assets"/*.mid "$assets/Clap.wav" "$broken/assets/"
rm "$broken/assets/brank.bmp"
program_saved="$program"
program="$broken/kerimo2"
# SDL's message box draws with the X server's core fonts: with a Japanese one it shows the game's
# Japanese text; with Latin ones only (fonts-urw-base35), the English text; with none it cannot
# appear at all, and the terminal's line is all the player gets. The X server's font path is set
# for each case, so that all of them are seen whatever fonts the machine has.
# missing_picture NAME FONT_PATH BOX(yes/no): F1 asks for the ranking's missing picture.
missing_picture() {
    local name="$1" box="" pid
    xset fp= "$2"
    if ! xset q | grep -qxF "  $2"; then
        fail "$name: the X server takes the font path $2" "$(xset q | grep -A1 'Font Path')"
        return
    fi
    # In a UTF-8 locale, as the box needs for anything but Latin text.
    # A folder of its own: a game left hanging here would keep the next runs off theirs.
    mkdir -p "$broken/data-$name"
    if LC_ALL=C.UTF-8 start "$name" --scale 1 --data-dir "$broken/data-$name" --name Tester; then
        pid="$game_pid"
        key F1
        for _ in $(seq 100); do
            box="$(dialog_of "$WINDOW")" && break
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        if [ "$3" = yes ]; then
            if [ -n "$box" ]; then
                # Drawn once mapped: a moment for its text.
                sleep 0.5
                e2e_shot "$out/$name.png" "$box"
                pass "$name: the error box shows over the game's window" "$out/$name.png"
                e2e_key --sync "$box" Return
            else
                fail "$name: the error box shows over the game's window" "no box"
            fi
        elif [ -n "$box" ]; then
            fail "$name: no box can show without X core fonts" "a box: $box"
            e2e_key --sync "$box" Return
        fi
        ends "$name: the program ends" "$name"
        local folder="$broken/assets/"
        check "$name: the terminal names the missing picture and the folder it was looked for in, once" \
            bash -c "grep -F 'kerimo2: ' '$out/$name.log'
                [ \"\$(grep -cF '画像ファイルがありません: ${folder}brank.bmp' '$out/$name.log')\" = 1 ] &&
                [ \"\$(grep -cxF 'kerimo2: 探したフォルダ: $folder' '$out/$name.log')\" = 1 ] &&
                ! grep -q DirectDraw '$out/$name.log'"
    else
        fail "the game window appears" "no window for $name"
    fi
}
fonts="$out/xfonts"
if japanese_x_fonts "$fonts"; then
    missing_picture error-box "$fonts,built-ins" yes
    # Kept beside the build, out of the folder the next run empties.
    [ -f "$out/error-box.png" ] && cp "$out/error-box.png" "$build/error-box.png"
else
    fail "an X core font folder with the game's Japanese font" "mkfontscale is missing"
fi
if [ -s /usr/share/fonts/X11/Type1/fonts.dir ]; then
    missing_picture error-box-latin "/usr/share/fonts/X11/Type1,built-ins" yes
else
    say "no Latin X core fonts (fonts-urw-base35): the English box is not shown"
fi
missing_picture no-box built-ins no
xset fp default
program="$program_saved"
# SDL would fall back on a windowless driver and run the game unseen; it must not.
check "without a display the program says so and ends" bash -c "
    DISPLAY=:999 timeout 10 '$program' --scale 1 --data-dir '$data' --name Tester \
        >'$out/no-display.log' 2>&1
    status=\$?; echo \"exit code \$status\"
    grep 'no display' '$out/no-display.log' && [ \$status = 1 ]"

########################################################################################
say "run 8: the name entry"
# A stand-in for the desktop's opener, which SDL_OpenURL runs: it notes the URL it was given.
mkdir -p "$out/bin"
cat >"$out/bin/xdg-open" <<EOF
#!/bin/sh
echo "\$1" >>"$out/opened-urls"
EOF
chmod +x "$out/bin/xdg-open"
entry() { native name-entry "$(png "$1")" "$assets" "$2" "${3:-}"; }
krm_ini_is() {
    /usr/bin/python3 -B "$here/data_folder_check.py" krm-ini "$1" "$2"
}
# Without an input method the characters of ケリモ太郎 and a balloon emoji come from keys of their
# own, mapped in this private X server for the run (xdotool's own mapping of a key for the moment
# loses characters to a program slow to read them).
xmodmap -e "keycode 200 = U30B1" -e "keycode 201 = U30EA" -e "keycode 202 = U30E2" \
    -e "keycode 203 = U592A" -e "keycode 204 = U90CE" -e "keycode 205 = U1F388"
if PATH="$out/bin:$PATH" start entry --scale 1 --data-dir "$data"; then
    check "without --name the name entry opens, its field filled from krm.ini" \
        poll 5 50-name-entry entry 50-name-entry none 6
    key U1F388
    check "a character code page 932 lacks is refused with a message on the screen" \
        poll 2 51-refused entry 51-refused message
    key BackSpace BackSpace BackSpace
    xdotool type --delay 30 "la"
    sleep 0.3
    shot 52-tesla
    check "Backspace, typing, and the message gone" entry 52-tesla none 5
    # Backspace takes whole characters: all of Tesla, then a Japanese name.
    key BackSpace BackSpace BackSpace BackSpace BackSpace
    key U30B1 U30EA U30E2 U592A U90CE
    check "a Japanese name typed" poll 2 53-name-entry-japanese entry 53-name-entry-japanese none 10
    # Kept beside the build for the documentation, out of the folder the next run empties.
    cp "$(png 53-name-entry-japanese)" "$build/name-entry-japanese.png"
    xdotool type --delay 30 "ABCDEFG"
    check "the seventeenth byte is refused with a message" \
        poll 2 54-too-long entry 54-too-long message
    key F1
    check "Help hands the manual to the desktop's browser as a file:// URL" bash -c "
        for _ in \$(seq 30); do [ -s '$out/opened-urls' ] && break; sleep 0.1; done
        url=\$(head -n 1 '$out/opened-urls'); echo \"\$url\"
        [ \"\$url\" = 'file://$assets/%E3%82%B1%E3%83%AA%E3%83%A2%E2%85%A1.html' ] &&
            [ -s '$assets/ケリモⅡ.html' ]"
    # The mouse on 起動.
    xdotool mousemove --window "$WINDOW" 180 308 click 1
    check "a click on 起動: the opening screen" \
        poll 3 55-opening screen opening "$(png 55-opening)" "$assets" 1
    check "krm.ini holds the typed name as the launcher writes it (17 bytes)" \
        krm_ini_is "$data/krm.ini" "ケリモ太郎ABCDEF"
    key Escape
    ends "ESC on the opening ends the program" entry
else
    fail "the name entry's window appears"
fi
unwritable="$out/unwritable"
mkdir -p "$unwritable/krm.ini"
if start entry-unwritable --scale 1 --data-dir "$unwritable"; then
    poll 5 57-entry entry 57-entry none >/dev/null
    key Tab Return  # on 起動
    check "a krm.ini that cannot be written is told on the screen; the game does not start" \
        poll 2 58-not-stored entry 58-not-stored message
    key Escape
    ends "ESC on the name entry ends the program" entry-unwritable
else
    fail "the name entry's window appears" "no window with krm.ini unwritable"
fi

# Help when the desktop cannot open the manual: an xdg-open that finds no browser (it exits 3), and
# none at all. The screen says where the manual is, on the message's lines under the buttons.
mkdir -p "$out/failing-bin" "$out/empty-bin"
cat >"$out/failing-bin/xdg-open" <<'END'
#!/bin/sh
echo "xdg-open: no method available for opening '$1'" >&2
exit 3
END
chmod +x "$out/failing-bin/xdg-open"
cat >"$out/kerimo2-without-opener" <<END
#!/bin/sh
PATH="$out/empty-bin" exec "$program" "\$@"
END
chmod +x "$out/kerimo2-without-opener"
# The message's third line, where the path begins, is drawn.
third_line_drawn() {
    native message-line "$1" 3
}
program_saved="$program"
for opener in failing none; do
    if [ "$opener" = failing ]; then
        what="an xdg-open that finds no browser"
        PATH="$out/failing-bin:$PATH" start "help-$opener" --scale 1 --data-dir "$data"
    else
        what="no xdg-open"
        program="$out/kerimo2-without-opener" start "help-$opener" --scale 1 --data-dir "$data"
    fi || {
        fail "the name entry's window appears" "for Help with $what"
        continue
    }
    poll 5 "59-entry-$opener" entry "59-entry-$opener" none >/dev/null
    key F1
    check "Help with $what: a message on the screen" \
        poll 3 "60-help-$opener" entry "60-help-$opener" message
    check "and where the manual is, on the message's lines" third_line_drawn "$(png "60-help-$opener")"
    check "and on the terminal" grep -F "$assets/ケリモⅡ.html" "$out/help-$opener.log"
    key Escape
    ends "ESC after Help ends the program" "help-$opener"
done
program="$program_saved"

# An input method: a stand-in for fcitx 5 (tests/sdl/stand_in_input_method.py) on a private
# session bus, which SDL speaks to when SDL_IM_MODULE is fcitx. Its commits reach the program
# through SDL's own code, cut into text events of at most 31 bytes, as a real input method's do.
ime_data="$out/ime-data"
mkdir -p "$ime_data"
: >"$out/bus.address"
dbus-daemon --session --nofork --print-address=3 3>"$out/bus.address" >"$out/dbus.log" 2>&1 &
bus_pid=$!
e2e_track "$bus_pid"
for _ in $(seq 50); do
    [ -s "$out/bus.address" ] && break
    sleep 0.1
done
DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$out/bus.address")"
export DBUS_SESSION_BUS_ADDRESS
/usr/bin/python3 "$here/stand_in_input_method.py" "$out/ime.log" >"$out/ime.out" 2>&1 &
ime_pid=$!
e2e_track "$ime_pid"
for _ in $(seq 50); do
    grep -q '^ready$' "$out/ime.log" 2>/dev/null && break
    sleep 0.1
done
ime() {
    dbus-send --session --print-reply --dest=org.freedesktop.portal.Fcitx \
        /org/freedesktop/portal/inputcontext/1 "org.kerimo2.test.StandInInputMethod.$1" \
        "string:$2" >/dev/null
}
# The last rectangle the input method was given is the caret's after BYTES bytes of the field, on
# the screen (name_entry_layout.h: the text from x 128, the caret 2 wide a pixel after it, from
# y 238 down to the field's lower edge at 260).
caret_given() {
    local x y wanted last=""
    read -r x y < <(xdotool getwindowgeometry "$WINDOW" |
        sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
    wanted="SetCursorRect $((x + 129 + 8 * $1)) $((y + 238)) 2 22"
    for _ in $(seq 20); do
        last="$(grep SetCursorRect "$out/ime.log" | tail -n 1)"
        [ "$last" = "$wanted" ] && break
        sleep 0.1
    done
    echo "$last (the caret's: $wanted)"
    [ "$last" = "$wanted" ]
}
if SDL_IM_MODULE=fcitx start entry-ime --scale 1 --data-dir "$ime_data"; then
    poll 5 62-entry-ime entry 62-entry-ime none 0 >/dev/null
    check "SDL takes the stand-in input method" grep CreateInputContext "$out/ime.log"
    # The reading tanakatarouyamadahanako converted: 36 bytes of UTF-8, two text events.
    ime Commit たなかたろうやまだはなこ
    check "a long commit is refused whole with a message, no tail of it left in the field" \
        poll 2 name-entry-long-commit entry name-entry-long-commit message 0
    ime Commit たなかたろうやまだ
    sleep 0.3
    shot 63-commit-18-bytes
    check "a commit of 18 bytes is refused whole with a message" \
        entry 63-commit-18-bytes message 0
    ime Commit たなか
    check "a commit that fits goes in, the message gone" poll 2 64-commit entry 64-commit none 6
    ime Compose たろう
    check "the input method is given the caret's place, after the composition" caret_given 12
    shot 65-composing
    # The mouse on 起動, the composition not committed.
    xdotool mousemove --window "$WINDOW" 180 308 click 1
    check "a click on 起動 while composing: the opening screen" \
        poll 3 66-opening screen opening "$(png 66-opening)" "$assets" 1
    check "krm.ini holds the name with the composition committed" \
        krm_ini_is "$ime_data/krm.ini" "たなかたろう"
    key Escape
    ends "ESC on the opening ends the program" entry-ime
else
    fail "the name entry's window appears" "with the stand-in input method"
fi
e2e_stop "$ime_pid"
e2e_stop "$bus_pid"
unset DBUS_SESSION_BUS_ADDRESS

########################################################################################
say "run 9: the window's place and size, without a window manager"
# geometry_is X Y WIDTH HEIGHT: the window's place as the X server has it, within 3 s (a key's
# effect takes a moment)
geometry_is() {
    local where
    for _ in $(seq 30); do
        where="$(xdotool getwindowgeometry "$WINDOW" | tr '\n' ' ')"
        [[ "$where" == *"Position: $1,$2 "*"Geometry: $3x$4 "* ]] && break
        sleep 0.1
    done
    echo "$where"
    [[ "$where" == *"Position: $1,$2 "*"Geometry: $3x$4 "* ]]
}
if start place --scale 3 --data-dir "$data" --name Tester; then
    check "--scale 3 on a 1400x1050 screen: twice the size, centred, all of it on the screen" \
        geometry_is 60 45 1280 960
    check "and the terminal says why, once" bash -c "
        grep 'scale 3' '$out/place.log'; [ \"\$(grep -c 'scale 3' '$out/place.log')\" = 1 ]"
    key F1
    check "the ranking, every pixel doubled" \
        poll 3 70-place-ranking native scaled "$(png 70-place-ranking)" "$(png 02-ranking)" 2
    key F11
    check "F11: the window covers the screen" geometry_is 0 0 1400 1050
    check "full screen shows all of the picture at twice the size, centred on black" \
        poll 3 71-full-screen native scaled "$(png 71-full-screen)" "$(png 02-ranking)" 2
    key F11
    check "F11 again: the window where it was" geometry_is 60 45 1280 960
    check "and all of the picture in it" \
        poll 3 72-windowed-again native scaled "$(png 72-windowed-again)" "$(png 02-ranking)" 2
    check "the window asks for at least 640x480" bash -c "
        xprop -id '$WINDOW' WM_NORMAL_HINTS | grep 'minimum size: 640 by 480'"
    xdotool windowsize --sync "$WINDOW" 400 300
    check "a window made smaller than the picture shows all of it, scaled down" \
        poll 3 73-smaller native fitted "$(png 73-smaller)" "$(png 02-ranking)"
    xdotool windowsize --sync "$WINDOW" 1280 960
    check "made 1280x960 again: every pixel doubled once more" \
        poll 3 74-larger-again native scaled "$(png 74-larger-again)" "$(png 02-ranking)" 2
    key Escape
    ends "ESC on the ranking ends the program" place
else
    fail "the window with --scale 3 appears"
fi
if start fullscreen --fullscreen --data-dir "$data" --name Tester; then
    check "--fullscreen: the window covers the screen" geometry_is 0 0 1400 1050
    key F1
    check "and shows all of the picture at twice the size" \
        poll 3 75-fullscreen native scaled "$(png 75-fullscreen)" "$(png 02-ranking)" 2
    key F11
    check "F11: a window of twice the size, centred" geometry_is 60 45 1280 960
    check "showing all of the picture" \
        poll 3 76-windowed native scaled "$(png 76-windowed)" "$(png 02-ranking)" 2
    key Escape
    ends "ESC ends the program" fullscreen
else
    fail "the window with --fullscreen appears"
fi

########################################################################################
say "run 10: no sound device, and a sound font that is no file"
# ALSA sent to a sound card that is not there, whatever the machine has: SDL cannot open a device.
printf 'pcm.!default { type hw; card 31 }\nctl.!default { type hw; card 31 }\n' >"$out/no-card.conf"
if SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$out/no-card.conf" \
    start no-sound --scale 1 --data-dir "$data" --name Tester; then
    sleep 1
    key Escape
    ends "without a sound device the game runs and ESC ends it" no-sound
    check "without a sound device: one line a player understands, none of ALSA's" bash -c "
        cat '$out/no-sound.log'
        [ \"\$(grep -cx 'kerimo2: no sound device: playing without sound' '$out/no-sound.log')\" = 1 ] &&
            ! grep -q '^ALSA' '$out/no-sound.log'"
else
    fail "the game window appears" "no window without a sound device"
fi
# A FIFO named as the sound font: opening it to read would wait for a writer for ever.
mkfifo "$out/music.sf2"
if start fifo-font --scale 1 --data-dir "$data" --name Tester --soundfont "$out/music.sf2"; then
    fifo_game="$game_pid"
    # Past the first frame, after which the sound font is loaded.
    sleep 1.5
    key Escape
    ends "a FIFO as the sound font: ESC still ends the game" fifo-font
    # A game stuck on the FIFO must not outlive the check.
    kill -KILL "$fifo_game" 2>/dev/null
    check "a FIFO as the sound font: one line says why there is no music" \
        grep -x "kerimo2: no music: cannot use the sound font $out/music.sf2: not a regular file" \
        "$out/fifo-font.log"
else
    fail "the game window appears" "no window with a FIFO as the sound font"
fi

echo "screenshots, logs and files: $out"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

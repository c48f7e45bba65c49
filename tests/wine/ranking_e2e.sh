#!/usr/bin/env bash
# End-to-end tests of the rankings under Wine: toburo.exe runs in a fresh copy of the release
# folder for every case, in one private X server and Wine prefix, and is judged by screenshots
# of the ranking screen (against the built background "brank.bmp"), by the ranking files on disk
# before and after, and, for the clap, by what Wine plays into a WAV file through an ALSA file
# sink.
#
#   1. a game of 上級 played to its end with a name in "krm.ini" enters row 0 in red with that
#      name, today's date, the score and the count; the file holds it and the old rows moved down
#   2. F1 from the opening shows the table of 中級 (the difficulty before any game) in white and
#      writes the file back byte for byte, entering nothing above its row below 0, and no sound
#      plays
#   3. a read-only ranking file makes the clap play and keeps its content
#   4. with no name file a qualifying result is not entered and the file is not changed
#
# Usage: tests/wine/ranking_e2e.sh <windows build folder>
# Needs the windows preset built and the packages of tools/install-deps.sh windows. Every
# screenshot, log and file of the run stays in <build>/ranking_e2e/. Prints "N passed, M failed"
# at the end and exits non-zero on any failure.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=wine_session.sh
source "$here/wine_session.sh"
ws_suite ranking_e2e "$@"
ws_require "$release"/{toburo.exe,KBGM32.dll,Clap.wav,zyou.pod,tyuu.pod,syo.pod} "$assets/brank.bmp"
ws_begin "$out/session" || exit 1

rc() { ws_python ranking_check.py "$@"; }
same_bytes() {
    if cmp "$1" "$2"; then
        echo "$(stat -c %s "$2") bytes, unchanged"
    else
        return 1
    fi
}
# A fresh copy of the release folder for one case.
run_folder() {
    rm -rf "${out:?}/$1"
    cp -r "$release" "$out/$1"
    echo "$out/$1"
}
# The name file as the launcher writes it: the name (ASCII here), then zero bytes up to 17.
name_file() {
    local name="$2"
    { printf '%s' "$name"; head -c $((17 - ${#name})) /dev/zero; } >"$1/krm.ini"
}
# An ALSA configuration whose default device writes what is played into FILE.
sound_sink() {
    cat >"$1" <<EOF
pcm.!default { type file; slave.pcm "null"; file "$2"; format "wav" }
EOF
}
japanese=(LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8)
# A table with texts in every column, a 16-byte name and a 9-digit score among them, and a row
# below 0 (an edited file) that the 0 points of a visit without a game would beat.
full_rows='[["ABCDEFGHIJKLMNOP","Mon Jan 05 07:08:09 2026","123456789","12345"],["Tester","Tue Feb 10 10:00:00 2026","4200","77"],["","Wed Mar 11 11:11:11 2026","0","0"],["Minus","Thu Apr 02 02:02:02 2026","-5","1"]]'

# opening_shows SECONDS NAME SELECTED: screenshots NAME until the opening screen shows.
opening_shows() { poll_shot "$1" "$2" screen opening "$(png "$2")" "$assets" "$3"; }
# play_to_the_end CASE GAME: from the opening, 上級, RETURN, RETURN, then fast drops until the
# ranking screen shows; leaves the game on the ranking screen.
play_to_the_end() {
    local case="$1" game="$2" tries=0
    check "$case: the opening screen, 中級 selected" opening_shows 30 "$case-01-opening" 1
    e2e_key "$game" Down
    opening_shows 5 "$case-01-hard" 0 >/dev/null
    e2e_key "$game" Return
    poll_shot 5 "$case-02-paused" screen play "$(png "$case-02-paused")" "$assets" 0 paused >/dev/null
    e2e_key "$game" Return
    poll_shot 5 "$case-02-playing" screen play "$(png "$case-02-playing")" "$assets" 0 running >/dev/null
    while [ $tries -lt 200 ]; do
        e2e_keydown "$game" Down
        sleep 0.5  # the key held: the trio drops fast while it is down
        e2e_keyup "$game" Down
        tries=$((tries + 1))
        shot "$case-03-ranking"
        if rc is-ranking "$(png "$case-03-ranking")" "$assets" >/dev/null 2>&1; then
            pass "$case: fast drops end the game and the ranking screen shows" "after $tries drops"
            return 0
        fi
    done
    fail "$case: fast drops end the game and the ranking screen shows" "not after $tries drops"
    return 1
}
# rows_shown CASE SHOT FILE RED_ROW: the ranking screen of SHOT shows the rows of FILE as it is
# now, row RED_ROW in red.
rows_shown() { rc screen "$(png "$2")" "$assets" "$(rc decode "$3")" "$4"; }
# leave CASE GAME SELECTED: RETURN to the opening (SELECTED as it was), ESC to the end of the
# program, which must end cleanly.
leave() {
    local case="$1" game="$2"
    e2e_key "$game" Return
    opening_shows 10 "$case-04-opening-again" "$3" >/dev/null
    e2e_key "$game" Escape
    ws_ends_cleanly "$case: the program ends cleanly" "$case"
}

########################################################################################
say "case 1: a game of 上級 to its end, with a name in krm.ini"
dir="$(run_folder case1)"
rc craft "$dir/zyou.pod" below-any
cp "$dir/zyou.pod" "$out/case1-zyou-before.pod"
name_file "$dir" Tester
ws_start case1 "$dir" toburo.exe "${japanese[@]}"
if game="$(e2e_wait_window 30 Kerimo2 640 480)"; then
    if play_to_the_end case1 "$game"; then
        check "case1: row 0 shows the new entry in red, every other row in white" \
            poll_shot 10 case1-03-ranking rows_shown case1 case1-03-ranking "$dir/zyou.pod" 0
        echo "zyou.pod after the game: $(rc decode "$dir/zyou.pod")"
    fi
    leave case1 "$game" 0
    check "case1: zyou.pod holds the entry of Tester, made now, the other rows moved down" \
        rc entered "$out/case1-zyou-before.pod" "$dir/zyou.pod" Tester
else
    fail "case1: the game window appears" "no window within 30 s"
    ws_wait_exit 1
fi

########################################################################################
say "case 2: F1 from the opening shows the table of 中級 and writes it back unchanged"
dir="$(run_folder case2)"
rc craft "$dir/tyuu.pod" "$full_rows"
cp "$dir/tyuu.pod" "$out/case2-tyuu-before.pod"
cp "$dir/zyou.pod" "$out/case2-zyou-before.pod"
name_file "$dir" Tester
sound_sink "$out/case2-asound.conf" "$out/case2-sound.wav"
ws_start case2 "$dir" toburo.exe "${japanese[@]}" \
    ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$out/case2-asound.conf"
if game="$(e2e_wait_window 30 Kerimo2 640 480)"; then
    check "case2: the opening screen, 中級 selected" opening_shows 30 case2-01-opening 1
    # The selection moves to 上級, but F1 shows the difficulty of the last game started: 中級.
    e2e_key "$game" Down
    opening_shows 5 case2-01-hard 0 >/dev/null
    e2e_key "$game" F1
    if poll_shot 10 case2-02-ranking rc is-ranking "$(png case2-02-ranking)" "$assets" >/dev/null; then
        check "case2: the rows of tyuu.pod show, all in white" \
            poll_shot 10 case2-02-ranking rows_shown case2 case2-02-ranking "$out/case2-tyuu-before.pod" -1
    else
        fail "case2: F1 shows the ranking screen" "no ranking screen within 10 s"
    fi
    leave case2 "$game" 0
    check "case2: tyuu.pod written back byte for byte" \
        same_bytes "$out/case2-tyuu-before.pod" "$dir/tyuu.pod"
    check "case2: zyou.pod (the selection, not the current difficulty) untouched" \
        same_bytes "$out/case2-zyou-before.pod" "$dir/zyou.pod"
    check "case2: no leftover of the save beside the file" test ! -e "$dir/tyuu.pod.new"
    check "case2: no clap when the file can be written" rc sound "$out/case2-sound.wav" silence
else
    fail "case2: the game window appears" "no window within 30 s"
    ws_wait_exit 1
fi

########################################################################################
say "case 3: a read-only ranking file makes the clap play and keeps its content"
dir="$(run_folder case3)"
rc craft "$dir/tyuu.pod" "$full_rows"
cp "$dir/tyuu.pod" "$out/case3-tyuu-before.pod"
name_file "$dir" Tester
chmod a-w "$dir/tyuu.pod"
sound_sink "$out/case3-asound.conf" "$out/case3-sound.wav"
ws_start case3 "$dir" toburo.exe "${japanese[@]}" \
    ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$out/case3-asound.conf"
if game="$(e2e_wait_window 30 Kerimo2 640 480)"; then
    check "case3: the opening screen, 中級 selected" opening_shows 30 case3-01-opening 1
    e2e_key "$game" F1
    if poll_shot 10 case3-02-ranking rc is-ranking "$(png case3-02-ranking)" "$assets" >/dev/null; then
        check "case3: the rows of the read-only tyuu.pod show, all in white" \
            poll_shot 10 case3-02-ranking rows_shown case3 case3-02-ranking "$out/case3-tyuu-before.pod" -1
        # The clap plays out before the program ends; its sound file tells nothing until then.
        sleep 2
    else
        fail "case3: F1 shows the ranking screen" "no ranking screen within 10 s"
    fi
    leave case3 "$game" 1
    check "case3: the clap played (Wine's sound output holds it)" rc sound "$out/case3-sound.wav" sound "$dir/Clap.wav"
    check "case3: the read-only tyuu.pod keeps its content" \
        same_bytes "$out/case3-tyuu-before.pod" "$dir/tyuu.pod"
    check "case3: no leftover of the save beside the file" test ! -e "$dir/tyuu.pod.new"
else
    fail "case3: the game window appears" "no window within 30 s"
    ws_wait_exit 1
fi
chmod u+w "$dir/tyuu.pod"

########################################################################################
say "case 4: without a name file a qualifying result is not entered and nothing is written"
dir="$(run_folder case4)"
rc craft "$dir/zyou.pod" below-any
cp "$dir/zyou.pod" "$out/case4-zyou-before.pod"
rm -f "$dir/krm.ini"
ws_start case4 "$dir" toburo.exe "${japanese[@]}"
if game="$(e2e_wait_window 30 Kerimo2 640 480)"; then
    if play_to_the_end case4 "$game"; then
        check "case4: the table shows as loaded, without a new row" \
            poll_shot 10 case4-03-ranking rows_shown case4 case4-03-ranking "$out/case4-zyou-before.pod" -1
    fi
    leave case4 "$game" 0
    check "case4: zyou.pod unchanged" same_bytes "$out/case4-zyou-before.pod" "$dir/zyou.pod"
    check "case4: no name file made" test ! -e "$dir/krm.ini"
else
    fail "case4: the game window appears" "no window within 30 s"
    ws_wait_exit 1
fi

ws_finish

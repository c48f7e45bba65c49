#!/usr/bin/env bash
# Refreshes the README's pictures in docs/ from one end-to-end run of the native program: kerimo2
# in a private X server (Xvfb), driven with real key presses (xdotool), its window's screenshots
# read with the end-to-end tests' screen checks and kept as small palette PNGs
# (tools/docs_pictures.py). The run plays the way a player meets the screens: the name entry with
# the player's name typed, the opening, a game of 中級 in which a chain goes off, and its end on the
# ranking with the new entry in red.
#
# The pieces are dealt at random, so the game is played with a fixed round of moves until a
# screenshot shows balloons bursting and pins flying; the one with the most of them is kept.
#
# Usage: tools/refresh-docs-pictures.sh <sdl build folder>
# Needs the sdl preset built and the packages of tools/install-deps.sh sdl sdl_tests. The raw
# screenshots, the data folder and the log stay in <sdl build>/docs-pictures/.
set -euo pipefail

if [ $# -ne 1 ] || [ ! -x "$1/kerimo2" ]; then
    echo "usage: $0 <sdl build folder with kerimo2 built>" >&2
    exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
program="$build/kerimo2"
assets="$build/assets"
work="$build/docs-pictures"
docs="$root/docs"
rm -rf "$work"
mkdir -p "$work/frames" "$work/data" "$docs"

# The player whose result enters the ranking, and the difficulty played (1: 中級).
PLAYER="あなた"
DIFFICULTY=1

pictures_py() { /usr/bin/python3 -B "$root/tools/docs_pictures.py" "$@"; }
# The native tests' harness: Xvfb, the program's start, screenshots ($work/NAME.png), keys and
# fast drops; everything it starts stops when this script exits.
out="$work"
# shellcheck source=tests/sdl/sdl_session.sh
source "$root/tests/sdl/sdl_session.sh"
sdl_session "$work"

# keep NAME [SHOT]: the README's picture docs/NAME.png, from SHOT or a screenshot taken now.
keep() {
    local raw="${2:-$work/$1.png}"
    [ $# -eq 2 ] || shot "$1"
    pictures_py small "$raw" "$docs/$1.png"
}

# A ranking of earlier games, so the new entry stands among others; eight rows, so that any
# result enters it.
native craft "$work/data/tyuu.pod" '[
    ["みどり", "Sat Mar 14 20:31:07 2026", "12480", "96"],
    ["Taro", "Sun Feb 01 10:12:44 2026", "8650", "81"],
    ["さくら", "Fri Apr 03 22:05:19 2026", "5210", "64"],
    ["Pin", "Mon Jan 19 18:47:02 2026", "3370", "57"],
    ["ふうせん", "Wed May 20 07:58:33 2026", "1960", "42"],
    ["ケリモ", "Tue Jun 09 12:00:00 2026", "990", "31"],
    ["Hanako", "Thu Jul 16 16:16:16 2026", "420", "18"],
    ["Ken", "Sat Aug 01 09:30:45 2026", "160", "9"]]'

########################################################################################
# The pictures, one function each, in the order a player meets the screens. Each keeps
# docs/<name>.png and leaves the game on the screen the next one starts from.

# The name entry, before the opening when kerimo2 starts without --name: the player's name typed.
# Without an input method its characters come from keys of their own, mapped in this private X
# server for the run.
picture_name_entry() {
    xmodmap -e "keycode 200 = U3042" -e "keycode 201 = U306A" -e "keycode 202 = U305F"
    sleep 1
    key U3042 U306A U305F
    sleep 0.5
    keep name-entry
    key Return
    sleep 0.5
}

picture_opening() {
    sleep 1.5  # the balloons have risen into the picture
    keep opening
}

# The next pieces shown beside the board: they change when a trio is dealt.
next_area() { convert "$1" -crop 120x40+370+40 +repage -depth 8 rgb:- | md5sum; }

# Plays trios, each shifted and dropped fast: first, as low as they go and striking nothing, until
# the board holds 24 pieces; then to where the most of its pins land on balloons of their colour.
# Screenshots the board settling after each landing, and keeps the screenshot with
# the most of a chain going off: done once a burst and two more bursts or flying pins show at
# once on a board of 24 pieces or more, or after 50 trios (or at the game's end) with the best seen by then. The game
# is paused while the screenshots are read, so a slow machine plays the same.
picture_chain() {
    local trio=0 best=0 frame last before plan=0 found path bursts flying pieces rank ended=""
    key Return # the game starts paused, with the key help and the first trio as next
    sleep 0.5
    shot frames/0
    before="$(next_area "$work/frames/0.png")"
    key Return
    for _ in $(seq 50); do
        shot dealt
        [ "$(next_area "$work/dealt.png")" = "$before" ] || break
        sleep 0.1
    done
    while [ $trio -lt 50 ]; do
        # shellcheck disable=SC2086  # the plan's keys, after the count of its bursts
        set -- $plan
        shift
        [ $# -eq 0 ] || key "$@"
        e2e_keydown "$WINDOW" Down
        sleep 0.3
        e2e_keyup "$WINDOW" Down
        rm -f "$work"/frames/[1-9]*.png
        trio=$((trio + 1))
        # The landing and the settling, until the next trio is dealt (its pieces leave the next).
        before="$(next_area "$work/dealt.png")"
        last=""
        for frame in $(seq 10 60); do
            shot "frames/$frame"
            [ "$(next_area "$work/frames/$frame.png")" = "$before" ] || break
            last="$frame"
        done
        # A change there is the next trio dealt, or the game's end: the ranking, fully drawn a
        # moment later, where RETURN would lead away.
        sleep 0.3
        shot now
        if native is-ranking "$work/now.png" "$assets" >/dev/null 2>&1; then
            ended=1
        else
            key Return # paused while the screenshots are read
            cp "$work/frames/$frame.png" "$work/dealt.png"
        fi
        # The board settled, the trio now dealt shown as next.
        cp "$work/frames/${last:-$frame}.png" "$work/frames/0.png"
        if [ "${plan%% *}" != 0 ] &&
            found="$(pictures_py chain "$assets" "$DIFFICULTY" "$work"/frames/[1-9]*.png)"; then
            echo "trio $trio: $found"
            read -r path bursts _ flying _ _ pieces _ <<<"$found"
            # A burst with three or more going off at once beats fewer; then the fuller board.
            rank=$(((bursts + flying) * 100 + pieces))
            [ "$bursts" -eq 0 ] || [ $((bursts + flying)) -lt 3 ] || rank=$((1000 + pieces))
            if [ "$rank" -ge "$best" ]; then
                best="$rank"
                cp "$path" "$work/chain.png"
            fi
        fi
        [ -z "$ended" ] || break
        plan="$(pictures_py plan "$assets" "$DIFFICULTY" "$work/frames/0.png" 24)"
        echo "trio $((trio + 1)): plan $plan" >>"$work/plans.log"
        cp "$work/frames/0.png" "$work/plan-$((trio + 1)).png"
        key Return
        [ "$best" -lt 1024 ] || break
    done
    if [ "$best" -eq 0 ]; then
        echo "refresh-docs-pictures: no chain in the $trio trios played" >&2
        return 1
    fi
    keep chain "$work/chain.png"
}

ranking_now() { shot ranking && native is-ranking "$(png ranking)" "$assets" >/dev/null 2>&1; }
# Drops the rest of the game in the middle until the ranking shows; the new entry is checked to
# be there, in red.
picture_ranking() {
    local row
    drop_until 150 ranking_now || true
    sleep 0.5
    shot ranking
    row="$(/usr/bin/python3 -B "$root/tests/e2e/ranking_file.py" row "$work/data/tyuu.pod" "$PLAYER")"
    native ranking "$work/ranking.png" "$assets" "$work/data/tyuu.pod" "$row"
    keep ranking "$work/ranking.png"
}

pictures=(name_entry opening chain ranking)

########################################################################################
args=(--scale 1 --no-music --data-dir "$work/data")
[ "${pictures[0]}" = name_entry ] || args+=(--name "$PLAYER")
if ! start game "${args[@]}"; then
    echo "refresh-docs-pictures: no kerimo2 window (log: $work/game.log)" >&2
    exit 1
fi
for picture in "${pictures[@]}"; do
    echo "== $picture"
    "picture_$picture"
done
key Escape
echo "pictures in $docs:"
for picture in "${pictures[@]}"; do
    identify -format "  %f %wx%h %b\n" "$docs/${picture//_/-}.png"
done

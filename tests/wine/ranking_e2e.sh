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

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
    echo "usage: $0 <windows build folder>" >&2
    exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
release="$build/release"
assets="$build/assets"
out="$build/ranking_e2e"
for needed in "$release/toburo.exe" "$release/KBGM32.dll" "$release/Clap.wav" \
    "$release/zyou.pod" "$release/tyuu.pod" "$release/syo.pod" "$assets/brank.bmp"; do
    if [ ! -f "$needed" ]; then
        echo "ranking e2e: $needed is missing; build the windows preset first" >&2
        exit 2
    fi
done

rm -rf "$out"
mkdir -p "$out"
# shellcheck source=tests/wine/wine_session.sh
source "$here/wine_session.sh"
ws_begin "$out/session" || exit 1

source "$here/test_report.sh"

# The checks of the ranking files, screens and sound, written out for this run.
helper="$out/ranking_check.py"
cat >"$helper" <<'PY'
"""Ranking files (stored form), ranking screenshots and WAV files, for ranking_e2e.sh."""
import json
import re
import sys
import time
import wave
from array import array

sys.path.insert(0, sys.argv.pop(1))
from screen_check import (BLACK, RED, WHITE, Check, Image, as_displayed, colours, load, near,
                          outside_matches, text_box)

OFFSET = 0x80  # the game's fixed shift of every stored byte
WIDTHS = (16, 29, 9, 5)  # name, date, score text, popped text
ROWS = 10
COLUMNS_X = (64, 198, 480, 577)


def craft(path, rows_json):
    """A full ranking file in the stored form from rows of four plain texts."""
    rows = json.loads(rows_json)
    rows += [["", "", "", ""]] * (ROWS - len(rows))
    data = bytearray()
    for field, width in enumerate(WIDTHS):
        for row in rows:
            plain = row[field].encode("cp932")[:width].ljust(width, b"\0")
            data += bytes((b - OFFSET) % 256 for b in plain)
    open(path, "wb").write(data)


def decode(path):
    data = open(path, "rb").read()
    plain = bytes((b + OFFSET) % 256 for b in data)
    rows = [["", "", "", ""] for _ in range(ROWS)]
    at = 0
    for field, width in enumerate(WIDTHS):
        for row in rows:
            row[field] = plain[at:at + width].split(b"\0")[0].decode("cp932", "replace")
            at += width
    return rows


def is_ranking(shot_path, assets):
    """The ranking background shows everywhere outside the rows' texts."""
    check = Check()
    background = as_displayed(Image.open(f"{assets}/brank.bmp"))
    outside_matches(check, load(shot_path), background, row_boxes(), "ranking background")
    return check.finish("the ranking screen shows")


def row_boxes():
    return [(60, 90 + 40 * i, 640, 106 + 40 * i) for i in range(ROWS)]


def drawn_text(check, shot, box, ink, what):
    """Only ink and black in the text's box, and ink enough for its characters (a short text
    such as "-1" has few ink pixels)."""
    found = colours(shot, box)
    inks = sum(n for c, n in found.items() if near(c, ink))
    papers = sum(n for c, n in found.items() if near(c, BLACK))
    others = {c: n for c, n in found.items() if not near(c, ink) and not near(c, BLACK)}
    if others:
        check.fail(f"{what}: colours other than ink {ink} and black in {box}: "
                   f"{sorted(others.items(), key=lambda i: -i[1])[:4]}")
    if inks < 6 * (box[2] - box[0]) // 8:
        check.fail(f"{what}: hardly any ink {ink} in {box} ({inks} pixels)")
    if papers < 20:
        check.fail(f"{what}: no black box in {box}")


def screen(shot_path, assets, rows_json, red_row):
    """The ranking screen shows these rows, row RED_ROW in red and every other in white; an
    empty text leaves the background as it is."""
    check = Check()
    shot = load(shot_path)
    background = as_displayed(Image.open(f"{assets}/brank.bmp"))
    rows = json.loads(rows_json)
    covered = []
    for i, row in enumerate(rows):
        ink = RED if i == red_row else WHITE
        for x, text in zip(COLUMNS_X, row):
            length = len(text.encode("cp932"))
            if length:
                box = text_box(x, 90 + 40 * i, length)
                covered.append(box)
                drawn_text(check, shot, box, ink, f"row {i} text {text!r}")
    outside_matches(check, shot, background, covered, "ranking background")
    colour = "none" if red_row < 0 else f"row {red_row} red"
    return check.finish(f"{sum(1 for r in rows if any(r))} rows drawn as in the file ({colour})")


def entered(before_path, after_path, name):
    """Row 0 of AFTER is a new entry of NAME made now; the rows of BEFORE moved down by one."""
    check = Check()
    before, after = decode(before_path), decode(after_path)
    new = after[0]
    if new[0] != name:
        check.fail(f"row 0 name {new[0]!r}, wanted {name!r}")
    if not re.fullmatch(r"(Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct"
                        r"|Nov|Dec) \d\d \d\d:\d\d:\d\d \d{4}", new[1]):
        check.fail(f"row 0 date {new[1]!r} is not of the form Www Mmm dd hh:mm:ss yyyy")
    else:
        stamp = time.mktime(time.strptime(new[1], "%a %b %d %H:%M:%S %Y"))
        if abs(stamp - time.time()) > 600:
            check.fail(f"row 0 date {new[1]!r} is not now ({time.asctime()})")
    for what, text in (("score", new[2]), ("count", new[3])):
        if not re.fullmatch(r"0|[1-9][0-9]*", text):
            check.fail(f"row 0 {what} text {text!r} is not a decimal number")
    if after[1:] != before[:9]:
        check.fail(f"the other rows did not move down by one: {after[1:]} after {before[:9]}")
    if len(open(after_path, "rb").read()) != 590:
        check.fail("the file is not 590 bytes long")
    return check.finish(f"row 0 now {new}; the old rows moved down")


def sound(path, wanted, reference=None):
    """WANTED 'sound': the WAV file holds samples above silence, and lasts at least as long as
    the REFERENCE sound; 'silence': nothing above silence was played, or nothing at all."""
    try:
        with wave.open(path) as w:
            frames = w.readframes(w.getnframes())
            width, seconds = w.getsampwidth(), w.getnframes() / w.getframerate()
    except (OSError, EOFError, wave.Error) as error:
        print(f"no sound output at all ({error})")
        return 0 if wanted == "silence" else 1
    if width == 2:
        loud = sum(1 for s in array("h", frames[: len(frames) // 2 * 2]) if abs(s) > 64)
    else:
        loud = sum(1 for b in frames if abs(b - 128) > 1)
    said = f"{loud} samples above silence in {seconds:.2f} s of sound output"
    if wanted == "silence":
        print(said)
        return 0 if loud == 0 else 1
    if reference is not None:
        with wave.open(reference) as w:
            least = w.getnframes() / w.getframerate()
        said += f" (the clap lasts {least:.2f} s)"
        if seconds < 0.9 * least:
            loud = 0
    print(said)
    return 0 if loud > 0 else 1


command, args = sys.argv[1], sys.argv[2:]
if command == "craft":
    craft(*args)
    sys.exit(0)
if command == "decode":
    print(json.dumps(decode(args[0]), ensure_ascii=False))
    sys.exit(0)
if command == "is-ranking":
    sys.exit(is_ranking(*args))
if command == "screen":
    sys.exit(screen(args[0], args[1], args[2], int(args[3])))
if command == "entered":
    sys.exit(entered(*args))
if command == "sound":
    sys.exit(sound(*args))
sys.exit(2)
PY
rc() { /usr/bin/python3 "$helper" "$here" "$@"; }
png() { echo "$out/$1.png"; }
shot() { ws_shot "$(png "$1")"; }
# poll SECONDS NAME CHECK-ARGS...: screenshots NAME until the check holds or time is up.
poll() {
    local seconds="$1" name="$2"
    shift 2
    ws_poll "$seconds" "$out/$name.png" rc "$@"
}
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
# The name file as the launcher writes it: the name, then zero bytes up to 17.
name_file() {
    /usr/bin/python3 -c 'import sys; open(sys.argv[1], "wb").write(sys.argv[2].encode().ljust(17, b"\0"))' \
        "$1/krm.ini" "$2"
}
# An ALSA configuration whose default device writes what is played into FILE.
sound_sink() {
    cat >"$1" <<EOF
pcm.!default { type file; slave.pcm "null"; file "$2"; format "wav" }
EOF
}
japanese=(LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8)
# Every row scores -1 in its text, so any result of 0 or more enters row 0.
minus_one_rows='[["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""],["","","-1",""]]'
# A table with texts in every column, a 16-byte name and a 9-digit score among them, and a row
# below 0 (an edited file) that the 0 points of a visit without a game would beat.
full_rows='[["ABCDEFGHIJKLMNOP","Mon Jan 05 07:08:09 2026","123456789","12345"],["Tester","Tue Feb 10 10:00:00 2026","4200","77"],["","Wed Mar 11 11:11:11 2026","0","0"],["Minus","Thu Apr 02 02:02:02 2026","-5","1"]]'

# opening_shows SECONDS NAME SELECTED: screenshots NAME until the opening screen shows.
opening_shows() {
    local deadline=$((SECONDS + $1)) output
    while :; do
        shot "$2"
        output="$(/usr/bin/python3 "$here/screen_check.py" opening "$(png "$2")" "$assets" "$3" 2>&1)" &&
            { echo "$output"; return 0; }
        [ $SECONDS -ge $deadline ] && { echo "$output"; return 1; }
        sleep 0.3
    done
}
# play_to_the_end CASE: from the opening, 上級, RETURN, RETURN, then fast drops until the
# ranking screen shows; leaves the game on the ranking screen.
play_to_the_end() {
    local case="$1" game="$2" tries=0
    check "$case: the opening screen, 中級 selected" opening_shows 30 "$case-01-opening" 1
    ws_key "$game" Down
    sleep 0.4
    ws_key "$game" Return
    sleep 0.8
    ws_key "$game" Return
    sleep 0.5
    shot "$case-02-playing"
    while [ $tries -lt 200 ]; do
        ws_keydown "$game" Down
        sleep 0.5
        ws_keyup "$game" Down
        sleep 0.1
        tries=$((tries + 1))
        shot "$case-03-ranking"
        if rc is-ranking "$(png "$case-03-ranking")" "$assets" >/dev/null 2>&1; then
            sleep 0.5
            shot "$case-03-ranking"
            pass "$case: fast drops end the game and the ranking screen shows" "after $tries drops"
            return 0
        fi
    done
    fail "$case: fast drops end the game and the ranking screen shows" "not after $tries drops"
    return 1
}
# leave: RETURN to the opening, ESC to the end of the program, which must end cleanly.
leave() {
    local case="$1" game="$2"
    ws_key "$game" Return
    sleep 0.8
    ws_key "$game" Escape
    ws_wait_exit 15
    if ws_crashed "$case"; then
        fail "$case: the program ends cleanly" "it crashed (log: $out/session/$case.log)"
    elif [ "$WS_STATUS" = 0 ]; then
        pass "$case: the program ends cleanly" "RETURN, ESC: exit code 0"
    else
        fail "$case: the program ends cleanly" "exit code $WS_STATUS"
    fi
}

########################################################################################
say "case 1: a game of 上級 to its end, with a name in krm.ini"
dir="$(run_folder case1)"
rc craft "$dir/zyou.pod" "$minus_one_rows"
cp "$dir/zyou.pod" "$out/case1-zyou-before.pod"
name_file "$dir" Tester
ws_start case1 "$dir" toburo.exe "${japanese[@]}"
if game="$(ws_wait_window 30 Kerimo2 640 480)"; then
    if play_to_the_end case1 "$game"; then
        rows="$(rc decode "$dir/zyou.pod")"
        echo "zyou.pod after the game: $rows"
        check "case1: row 0 shows the new entry in red, every other row in white" \
            rc screen "$(png case1-03-ranking)" "$assets" "$rows" 0
    fi
    leave case1 "$game"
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
if game="$(ws_wait_window 30 Kerimo2 640 480)"; then
    check "case2: the opening screen, 中級 selected" opening_shows 30 case2-01-opening 1
    # The selection moves to 上級, but F1 shows the difficulty of the last game started: 中級.
    ws_key "$game" Down
    sleep 0.4
    ws_key "$game" F1
    if poll 10 case2-02-ranking is-ranking "$(png case2-02-ranking)" "$assets" >/dev/null; then
        sleep 0.5
        shot case2-02-ranking
        check "case2: the rows of tyuu.pod show, all in white" \
            rc screen "$(png case2-02-ranking)" "$assets" "$(rc decode "$out/case2-tyuu-before.pod")" -1
    else
        fail "case2: F1 shows the ranking screen" "no ranking screen within 10 s"
    fi
    leave case2 "$game"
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
if game="$(ws_wait_window 30 Kerimo2 640 480)"; then
    check "case3: the opening screen, 中級 selected" opening_shows 30 case3-01-opening 1
    ws_key "$game" F1
    if poll 10 case3-02-ranking is-ranking "$(png case3-02-ranking)" "$assets" >/dev/null; then
        sleep 2
        shot case3-02-ranking
        check "case3: the rows of the read-only tyuu.pod show, all in white" \
            rc screen "$(png case3-02-ranking)" "$assets" "$(rc decode "$out/case3-tyuu-before.pod")" -1
    else
        fail "case3: F1 shows the ranking screen" "no ranking screen within 10 s"
    fi
    leave case3 "$game"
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
rc craft "$dir/zyou.pod" "$minus_one_rows"
cp "$dir/zyou.pod" "$out/case4-zyou-before.pod"
rm -f "$dir/krm.ini"
ws_start case4 "$dir" toburo.exe "${japanese[@]}"
if game="$(ws_wait_window 30 Kerimo2 640 480)"; then
    if play_to_the_end case4 "$game"; then
        check "case4: the table shows as loaded, without a new row" \
            rc screen "$(png case4-03-ranking)" "$assets" "$(rc decode "$out/case4-zyou-before.pod")" -1
    fi
    leave case4 "$game"
    check "case4: zyou.pod unchanged" same_bytes "$out/case4-zyou-before.pod" "$dir/zyou.pod"
    check "case4: no name file made" test ! -e "$dir/krm.ini"
else
    fail "case4: the game window appears" "no window within 30 s"
    ws_wait_exit 1
fi

echo "screenshots, logs and files: $out"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

#!/usr/bin/env bash
# The whole journey of a player as one end-to-end test under Wine, from the release archive:
# the archive made by tools/make-release.sh is unpacked into a fresh folder, pelbo.exe starts
# there, a name is typed and Start pressed; the game's opening screen shows, 上級 is chosen and a
# game is played with real keys to its end; the ranking screen shows the name in red; RETURN goes
# back to the opening, ESC ends the game, Exit ends the launcher. Afterwards "krm.ini" holds the
# 17 bytes of the name and row 0 of zyou.pod the name and today's date.
#
# Usage: tests/wine/journey_e2e.sh <windows build folder>
# Needs the windows preset configured, the packages of tools/install-deps.sh windows and the
# ja_JP.UTF-8 locale. Screenshots of every screen (launcher, opening, play, ranking), the logs and
# the player's folder stay in <build>/journey_e2e/. Prints "N passed, M failed" at the end and
# exits non-zero on any failure.
set -uo pipefail

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
    echo "usage: $0 <windows build folder>" >&2
    exit 2
fi
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "$1" && pwd)"
assets="$build/assets"
out="$build/journey_e2e"
NAME="Journey"

rm -rf "$out"
mkdir -p "$out"

# The player's folder comes from the archive, as a player on Windows gets it.
if ! "$root/tools/make-release.sh" "$build" >"$out/make-release.log" 2>&1; then
    echo "journey e2e: tools/make-release.sh failed (see $out/make-release.log)" >&2
    exit 2
fi
/usr/bin/python3 -m zipfile -e "$build/kerimo2-release.zip" "$out/unpacked" || exit 2
run="$out/unpacked/kerimo2"
if [ ! -f "$run/pelbo.exe" ] || [ ! -f "$assets/brank.bmp" ]; then
    echo "journey e2e: no pelbo.exe in the archive or no built brank.bmp" >&2
    exit 2
fi

# shellcheck source=tests/wine/wine_session.sh
source "$here/wine_session.sh"
ws_begin "$out/session" || exit 1

source "$here/test_report.sh"

# The checks of the ranking file and the ranking screen, written out for this run.
helper="$out/journey_check.py"
cat >"$helper" <<'PY'
"""Ranking file (stored form) and ranking screenshot checks for journey_e2e.sh."""
import sys
import time

sys.path.insert(0, sys.argv.pop(1))
from screen_check import (BLACK, RED, Check, Image, as_displayed, colours, load, near,
                          outside_matches, text_box)

OFFSET = 0x80  # every byte is stored shifted down by this much
WIDTHS = (16, 29, 9, 5)  # name, date, score text, popped text
ROWS = 10
NAME_X = 64


def row_y(row):
    return 90 + 40 * row


def store(path, rows):
    data = bytearray()
    for field, width in enumerate(WIDTHS):
        for row in rows:
            plain = row[field].encode("cp932")[:width].ljust(width, b"\0")
            data += bytes((b - OFFSET) % 256 for b in plain)
    open(path, "wb").write(data)


def decode(path):
    plain = bytes((b + OFFSET) % 256 for b in open(path, "rb").read())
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
    boxes = [(60, row_y(i), 640, row_y(i) + 16) for i in range(ROWS)]
    outside_matches(check, load(shot_path), background, boxes, "ranking background")
    return check.finish("the ranking screen shows")


def name_in_red(shot_path, name):
    """Row 0's name box holds red ink on black and nothing else."""
    check = Check()
    box = text_box(NAME_X, row_y(0), len(name.encode("cp932")))
    found = colours(load(shot_path), box)
    reds = sum(n for c, n in found.items() if near(c, RED))
    others = {c: n for c, n in found.items() if not near(c, RED) and not near(c, BLACK)}
    if others:
        check.fail(f"colours other than red and black in {box}: {sorted(others.items())[:4]}")
    if reds < 6 * (box[2] - box[0]) // 8:
        check.fail(f"hardly any red ink in {box} ({reds} pixels)")
    return check.finish(f"{name!r} in red in row 0 ({reds} red pixels)")


def entered_today(path, name):
    check = Check()
    row = decode(path)[0]
    if row[0] != name:
        check.fail(f"row 0 name {row[0]!r}, wanted {name!r}")
    try:
        day = time.strptime(row[1], "%a %b %d %H:%M:%S %Y")
        if (day.tm_year, day.tm_mon, day.tm_mday) != time.localtime()[:3]:
            check.fail(f"row 0 date {row[1]!r} is not today ({time.asctime()})")
    except ValueError:
        check.fail(f"row 0 date {row[1]!r} is not of the form Www Mmm dd hh:mm:ss yyyy")
    return check.finish(f"row 0: {row}")


command, args = sys.argv[1], sys.argv[2:]
if command == "minus-one":
    store(args[0], [["", "", "-1", ""]] * ROWS)
    sys.exit(0)
if command == "is-ranking":
    sys.exit(is_ranking(*args))
if command == "name-in-red":
    sys.exit(name_in_red(*args))
if command == "entered-today":
    sys.exit(entered_today(*args))
sys.exit(2)
PY
jc() { /usr/bin/python3 "$helper" "$here" "$@"; }
sc() { /usr/bin/python3 "$here/screen_check.py" "$@"; }
png() { echo "$out/$1.png"; }
shot() { ws_shot "$(png "$1")"; }
# poll SECONDS NAME CHECK...: screenshots NAME until the check (run with its arguments) holds.
poll() {
    local seconds="$1" name="$2"
    shift 2
    ws_poll "$seconds" "$out/$name.png" "$@"
}
# Unix process ids of the game under this session's prefix.
game_pids() {
    local pid
    for pid in $(pgrep -f 'toburo\.exe'); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" &&
            echo "$pid"
    done
}
# The game's exit code from the relay trace: "Call KERNEL32.ExitProcess(00000000)" or the same of
# ntdll.RtlExitUserProcess, as hex.
game_exit_code_zero() {
    local calls
    calls="$(grep -oE 'Call (KERNEL32\.ExitProcess|ntdll\.RtlExitUserProcess)\([0-9a-f]+\)' \
        "$out/session/pelbo.log")"
    [ -n "$calls" ] || { echo "no exit call in the trace"; return 1; }
    echo "$calls" | head -n 1
    echo "$calls" | grep -qvE '\(0+\)$' && return 1
    return 0
}
name_file() { od -An -v -tx1 "$run/krm.ini" 2>/dev/null | tr -d ' \n'; }
expect_name_file() {
    local got wanted
    got="$(name_file)"
    wanted="$(printf '%s' "$NAME" | od -An -v -tx1 | tr -d ' \n')$(printf '%0*d' $((2 * (17 - ${#NAME}))) 0)"
    echo "krm.ini = $got"
    [ "$got" = "$wanted" ] || { echo "wanted $wanted"; return 1; }
}

# So that even a game of 0 points is entered, every row of the 上級 table starts with the score
# text "-1", below any result.
jc minus-one "$run/zyou.pod"
rm -f "$run/krm.ini"

echo "-- the launcher"
# The launcher does not wait for the game it starts, so the game's exit code is read from Wine's
# relay trace of the calls that end a process, which the game inherits with the environment.
wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ \
    /d 'KERNEL32.ExitProcess;ntdll.RtlExitUserProcess' /f >/dev/null 2>&1
ws_start pelbo "$run" pelbo.exe LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 WINEDEBUG=-all,+relay
LAUNCHER_PID=$WS_PID
if ! dialog="$(ws_wait_window 60 "ケリモⅡ")"; then
    fail "the launcher window appears" "no window titled ケリモⅡ within 60 s"
    echo "$passed passed, $failed failed"
    exit 1
fi
pass "the launcher window appears"
sleep 1.5
# Start has the focus at first; three Tabs reach the name box.
ws_key "$dialog" Tab Tab Tab
xdotool type --delay 100 "$NAME"
sleep 0.5
shot 01-launcher
ws_key "$dialog" alt+s

echo "-- the game"
if ! game="$(ws_wait_window 60 Kerimo2 640 480)"; then
    fail "Start starts the game" "no window Kerimo2 within 60 s"
    echo "$passed passed, $failed failed"
    exit 1
fi
pass "Start starts the game"
check "the opening screen shows, 中級 selected" poll 30 02-opening sc opening "$(png 02-opening)" "$assets" 1
# Down once: from 中級 to 上級.
ws_key "$game" Down
sleep 0.5
check "Down selects 上級" poll 10 03-opening-hard sc opening "$(png 03-opening-hard)" "$assets" 0
ws_key "$game" Return
sleep 1
ws_key "$game" Return
check "RETURN, RETURN: the play screen of 上級 with a game running" \
    poll 15 04-play sc play "$(png 04-play)" "$assets" 0 running

# Real play: each trio is moved, turned, and then dropped fast, until the ranking shows.
moves=(Left Right Up space Left Left Up Right Right space)
tries=0
ranking=""
while [ $tries -lt 200 ]; do
    ws_key "$game" "${moves[$((tries % ${#moves[@]}))]}"
    [ $tries -eq 3 ] && shot 05-play-moved
    ws_keydown "$game" Down
    sleep 0.6
    ws_keyup "$game" Down
    sleep 0.1
    tries=$((tries + 1))
    shot 06-ranking
    if jc is-ranking "$(png 06-ranking)" "$assets" >/dev/null 2>&1; then
        ranking=1
        break
    fi
done
if [ -n "$ranking" ]; then
    pass "playing with real keys ends the game and the ranking screen shows" "after $tries trios"
    sleep 1
    shot 06-ranking
    check "the name shows in red on the ranking screen" jc name-in-red "$(png 06-ranking)" "$NAME"
else
    fail "playing with real keys ends the game and the ranking screen shows" "not after $tries trios"
fi

ws_key "$game" Return
check "RETURN goes back to the opening" poll 15 07-opening-again sc opening "$(png 07-opening-again)" "$assets" 0
pids="$(game_pids)"
ws_key "$game" Escape
deadline=$((SECONDS + 20))
game_alive() {
    local pid
    [ -n "$(ws_window Kerimo2)" ] && return 0
    for pid in $pids; do
        kill -0 "$pid" 2>/dev/null && return 0
    done
    return 1
}
while game_alive; do
    [ $SECONDS -gt $deadline ] && break
    sleep 0.3
done
if [ -n "$(ws_window Kerimo2)" ]; then
    fail "ESC ends the game" "the window is still there after 20 s"
elif ws_crashed pelbo; then
    fail "ESC ends the game" "it crashed (log: $out/session/pelbo.log)"
else
    # The launcher still runs: every call that ends a process in the trace so far is the game's.
    check "ESC ends the game with exit code 0" game_exit_code_zero
fi

echo "-- back in the launcher"
dialog="$(ws_window "ケリモⅡ")"
if [ -n "$dialog" ]; then
    shot 08-launcher-again
    ws_key "$dialog" alt+e
fi
WS_PID=$LAUNCHER_PID
ws_wait_exit 20
check "Exit ends the launcher with exit code 0" test "$WS_STATUS" = 0
check "krm.ini holds exactly the 17 bytes of the name" expect_name_file
check "row 0 of zyou.pod holds the name and today's date" jc entered-today "$run/zyou.pod" "$NAME"

echo "screenshots, logs and the player's folder: $out"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

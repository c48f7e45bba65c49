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
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
# shellcheck source=wine_session.sh
source "$here/wine_session.sh"
ws_suite journey_e2e "$@"
NAME="Journey"

# The player's folder comes from the archive, as a player on Windows gets it.
if ! "$root/tools/make-release.sh" "$build" >"$out/make-release.log" 2>&1; then
    echo "journey e2e: tools/make-release.sh failed (see $out/make-release.log)" >&2
    exit 2
fi
"$E2E_PYTHON" -m zipfile -e "$build/kerimo2-release.zip" "$out/unpacked" || exit 2
run="$out/unpacked/kerimo2"
ws_require "$run/pelbo.exe" "$assets/brank.bmp"
ws_begin "$out/session" || exit 1

rc() { ws_python ranking_check.py "$@"; }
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
rc craft "$run/zyou.pod" below-any
rm -f "$run/krm.ini"

echo "-- the launcher"
# The launcher does not wait for the game it starts, so the game's exit code is read from Wine's
# relay trace of the calls that end a process, which the game inherits with the environment.
wine reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ \
    /d 'KERNEL32.ExitProcess;ntdll.RtlExitUserProcess' /f >/dev/null 2>&1
ws_start pelbo "$run" pelbo.exe LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 WINEDEBUG=-all,+relay
LAUNCHER_PID=$WS_PID
if ! dialog="$(e2e_wait_window 60 "ケリモⅡ")"; then
    fail "the launcher window appears" "no window titled ケリモⅡ within 60 s"
    ws_finish
    exit 1
fi
pass "the launcher window appears"
sleep 1.5  # the window is mapped before the dialog takes keys; nothing on the screen tells when
# Start has the focus at first; three Tabs reach the name box.
e2e_key "$dialog" Tab Tab Tab
xdotool type --delay 100 "$NAME"
sleep 0.5  # for the screenshot only: the name file shows what arrived
shot 01-launcher
e2e_key "$dialog" alt+s

echo "-- the game"
if ! game="$(e2e_wait_window 60 Kerimo2 640 480)"; then
    fail "Start starts the game" "no window Kerimo2 within 60 s"
    ws_finish
    exit 1
fi
pass "Start starts the game"
check "the opening screen shows, 中級 selected" poll_shot 30 02-opening screen opening "$(png 02-opening)" "$assets" 1
# Down once: from 中級 to 上級.
e2e_key "$game" Down
check "Down selects 上級" poll_shot 10 03-opening-hard screen opening "$(png 03-opening-hard)" "$assets" 0
e2e_key "$game" Return
poll_shot 10 04-paused screen play "$(png 04-paused)" "$assets" 0 paused >/dev/null
e2e_key "$game" Return
check "RETURN, RETURN: the play screen of 上級 with a game running" \
    poll_shot 15 04-play screen play "$(png 04-play)" "$assets" 0 running

# Real play: each trio is moved, turned, and then dropped fast, until the ranking shows.
moves=(Left Right Up space Left Left Up Right Right space)
tries=0
ranking=""
while [ $tries -lt 200 ]; do
    e2e_key "$game" "${moves[$((tries % ${#moves[@]}))]}"
    [ $tries -eq 3 ] && shot 05-play-moved
    e2e_keydown "$game" Down
    sleep 0.6  # the key held: the trio drops fast while it is down
    e2e_keyup "$game" Down
    tries=$((tries + 1))
    shot 06-ranking
    if rc is-ranking "$(png 06-ranking)" "$assets" >/dev/null 2>&1; then
        ranking=1
        break
    fi
done
if [ -n "$ranking" ]; then
    pass "playing with real keys ends the game and the ranking screen shows" "after $tries trios"
    check "the name shows in red on the ranking screen" \
        poll_shot 10 06-ranking rc name-in-red "$(png 06-ranking)" "$NAME"
else
    fail "playing with real keys ends the game and the ranking screen shows" "not after $tries trios"
fi

e2e_key "$game" Return
check "RETURN goes back to the opening" poll_shot 15 07-opening-again screen opening "$(png 07-opening-again)" "$assets" 0
pids="$(ws_pids 'toburo\.exe')"
e2e_key "$game" Escape
game_gone() {
    local pid
    [ -z "$(e2e_window Kerimo2)" ] || return 1
    for pid in $pids; do
        ! kill -0 "$pid" 2>/dev/null || return 1
    done
}
e2e_until 20 game_gone >/dev/null
if [ -n "$(e2e_window Kerimo2)" ]; then
    fail "ESC ends the game" "the window is still there after 20 s"
elif ws_crashed pelbo; then
    fail "ESC ends the game" "it crashed (log: $out/session/pelbo.log)"
else
    # The launcher still runs: every call that ends a process in the trace so far is the game's.
    check "ESC ends the game with exit code 0" game_exit_code_zero
fi

echo "-- back in the launcher"
dialog="$(e2e_window "ケリモⅡ")"
if [ -n "$dialog" ]; then
    shot 08-launcher-again
    e2e_key "$dialog" alt+e
fi
WS_PID=$LAUNCHER_PID
ws_wait_exit 20
check "Exit ends the launcher with exit code 0" test "$WS_STATUS" = 0
check "krm.ini holds exactly the 17 bytes of the name" expect_name_file
check "row 0 of zyou.pod holds the name and today's date" rc entered-today "$run/zyou.pod" "$NAME"

ws_finish

#!/usr/bin/env bash
# The run command (tools/run-game.sh) without a display, on both of its paths: the native game
# (the default, its options passed through to kerimo2) and the Windows programs (--wine). Each must
# say that there is no display, name what it would have started, and fail at once, before it
# installs, builds or starts anything. Its own usage and a wrong use of --wine need no display.
#
# Usage: tests/wine/run_command_test.sh
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
# shellcheck source=tests/e2e/report.sh
source "$here/../e2e/report.sh"

# run_case NAME EXPECTED_STATUS WORDS ARGS...: runs the command with ARGS and no display; it must
# end within 5 s with EXPECTED_STATUS ("nonzero" for any failure) and print every word of WORDS
# (separated by "|", case-insensitive).
run_case() {
    local name="$1" expected="$2" words="$3" output status start took word
    shift 3
    start=$SECONDS
    output="$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$root/tools/run-game.sh" "$@" 2>&1)"
    status=$?
    took=$((SECONDS - start))
    local problems=()
    if [ "$expected" = nonzero ]; then
        [ "$status" -ne 0 ] || problems+=("it exited with 0")
    else
        [ "$status" -eq "$expected" ] || problems+=("it exited with $status, not $expected")
    fi
    [ "$status" -ne 124 ] || problems+=("it was still running after 60 s")
    IFS='|' read -ra wanted <<<"$words"
    for word in "${wanted[@]}"; do
        grep -qiF -- "$word" <<<"$output" || problems+=("it did not say \"$word\"")
    done
    [ "$took" -le 5 ] || problems+=("it took $took s: it did more than look for a display")
    if [ ${#problems[@]} -gt 0 ]; then
        fail "$name" "${problems[*]}; its output:"
        echo "$output"
    else
        pass "$name" "exit code $status, \"$(head -n 1 <<<"$output")\""
    fi
}

run_case "the native game without a display" nonzero "no display|kerimo2"
run_case "the native game with options, without a display" nonzero "no display|kerimo2" \
    --scale 2 --no-music
run_case "the Windows programs (--wine) without a display" nonzero "no display|wine|pelbo.exe" \
    --wine
run_case "--wine with anything after it is a wrong use" 2 "--wine takes no further options" \
    --wine --scale 2
run_case "--help shows both ways to play" 0 "--wine|kerimo2" --help
report_end

#!/usr/bin/env bash
# The run command (tools/run-game.sh) without a display: it must say so and fail at once, before
# it installs, builds or starts anything.
#
# Usage: tests/wine/run_command_test.sh
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
# shellcheck source=test_report.sh
source "$here/test_report.sh"

start=$SECONDS
output="$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$root/tools/run-game.sh" 2>&1)"
status=$?
took=$((SECONDS - start))
problems=()
[ "$status" -ne 0 ] || problems+=("it exited with 0")
[ "$status" -ne 124 ] || problems+=("it was still running after 60 s")
grep -qi "no display" <<<"$output" || problems+=("it did not say that there is no display")
[ "$took" -le 5 ] || problems+=("it took $took s: it did more than look for a display")
if [ ${#problems[@]} -gt 0 ]; then
    fail "run command without a display" "${problems[*]}; its output:"
    echo "$output"
else
    pass "run command without a display" "exit code $status, \"$output\""
fi
report_end

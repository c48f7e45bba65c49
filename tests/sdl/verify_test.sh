#!/usr/bin/env bash
# kerimo2 --verify and its exit codes, on the tests' golden replay and copies of it edited, cut
# short, broken or replaced by garbage: 0 when the replay reaches its recorded result, 1 when it
# does not (an input or the result edited, the checksum made right again, as someone editing a
# replay would), 2 with a clear message for what is not a replay or is damaged. With no display
# at all, and writing nothing: the working folder, HOME and the data folders stay empty.
#
# Usage: tests/sdl/verify_test.sh <folder of kerimo2>
set -uo pipefail

if [ $# -ne 1 ] || [ ! -x "$1/kerimo2" ]; then
    echo "usage: $0 <folder of kerimo2>" >&2
    exit 2
fi
program="$(cd "$1" && pwd)/kerimo2"
golden="$(cd "$(dirname "$0")/.." && pwd)/replays/golden_normal.krp"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/files" "$work/home" "$work/run"

# Copies of the golden replay: edit TARGET OFFSET BYTE reseal|keep writes the byte at the offset,
# and with reseal puts the checksum right again.
replay_edit() { /usr/bin/python3 -B "$(dirname "$0")/replay_file_edit.py" "$@"; }
edit() { replay_edit byte "$golden" "$@" >/dev/null; }
files="$work/files"
stream="$(replay_edit stream-offset)"
cp "$golden" "$files/golden.krp"
edit "$files/key.krp" "$stream" 0x81 reseal            # the first key: ESC for ←, the rest after the end
edit "$files/score.krp" 68 0x27 reseal                 # the recorded score: 551 for 550
edit "$files/tick.krp" "$stream" 0x8B reseal           # the first key a tick, 161 ms into a 1000 ms period
edit "$files/bitflip.krp" "$((stream + 8))" 0x00 keep  # a byte changed, the checksum left as it was
edit "$files/version.krp" 4 0x09 reseal
head -c 200 "$golden" >"$files/short.krp"
head -c 5000 /dev/urandom >"$files/garbage.krp"
: >"$files/empty.krp"

passed=0
failed=0
# check NAME EXPECTED-EXIT TEXT: the run's exit code, and TEXT in what it printed.
check() {
    local name="$1" expected="$2" text="$3"
    local output code
    output="$(cd "$work/run" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" \
        XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" \
        "$program" --verify "$files/$name" 2>&1)"
    code=$?
    if [ "$code" -eq "$expected" ] && grep -qF -- "$text" <<<"$output"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL $name: exit $code (wanted $expected), wanted '$text' in:"
        echo "$output"
    fi
}
check golden.krp 0 "verified: the replay reaches its recorded result"
check golden.krp 0 "reached:  score 550, balloons 7, trios 18"
check key.krp 1 "an input after the game was over"
check score.krp 1 "recorded: score 551"
check tick.krp 1 "before the game timer's deadline"
check bitflip.krp 2 "checksum does not match"
check version.krp 2 "unknown replay format version 9"
check short.krp 2 "truncated"
check garbage.krp 2 "not a replay"
check empty.krp 2 "not a replay"
check missing.krp 2 "cannot be read"

# Verifying wrote nothing anywhere.
if [ -n "$(find "$work/run" "$work/home" -mindepth 1)" ]; then
    failed=$((failed + 1))
    echo "FAIL: --verify wrote files:"
    ls -laR "$work/run" "$work/home"
else
    passed=$((passed + 1))
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

# shellcheck shell=bash
# Counting and printing the checks of a test script (source it from bash). The script ends with
# report_end: "N passed, M failed", and a non-zero status when anything failed.
#
#   say TEXT                 a heading in the output
#   pass NAME [EVIDENCE] / fail NAME [EVIDENCE]
#   check NAME COMMAND...    one check, passed when the command succeeds; its output is the evidence
#   report_end               the last line; fails when any check failed

passed=0
failed=0

say() { echo "-- $*"; }
pass() {
    passed=$((passed + 1))
    echo "PASS $1${2:+: $2}"
}
fail() {
    failed=$((failed + 1))
    echo "FAIL $1${2:+: $2}"
}
check() {
    local name="$1" output
    shift
    if output="$("$@" 2>&1)"; then
        pass "$name" "$output"
    else
        fail "$name" "$output"
    fi
}
report_end() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
}

#!/usr/bin/env bash
# The player's build needs none of the tests' packages: the sdl preset configures in a scratch
# folder with GoogleTest, Google Benchmark and nlohmann-json made unfindable (a required search for
# any of them fails the configure), looks for no clang, and has kerimo2 without a single test,
# fieldsim, benchmark or fuzz target. Configures only; the run command builds the program.
#
# Usage: tests/sdl/player_build_test.sh <scratch folder>
# Prints "N passed, M failed" and exits non-zero on any failure.
set -uo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 <scratch folder>" >&2
    exit 2
fi
out="$(realpath -m "$1")"
cd "$(dirname "$0")/../.." || exit 2
rm -rf "$out"
mkdir -p "$out"

passed=0
failed=0
check() {
    local name=$1
    shift
    if "$@"; then
        echo "ok   $name"
        passed=$((passed + 1))
    else
        echo "FAIL $name"
        failed=$((failed + 1))
    fi
}

configure() {
    cmake --preset sdl -B "$out" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
        -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_nlohmann_json=ON \
        >"$out.log" 2>&1 || { cat "$out.log" >&2; false; }
}
check "the sdl preset configures without GoogleTest, Google Benchmark and nlohmann-json" configure

# What a search for the tests' tools and libraries would leave in the cache.
no_test_lookups() {
    ! grep -E '^(GTEST_|GTest_|benchmark_|nlohmann_json_|KERIMO_CLANGXX)' "$out/CMakeCache.txt"
}
check "nothing of the tests is looked for" no_test_lookups

targets() {
    cmake --build "$out" --target help >"$out/targets.txt" 2>&1
}
check "the build lists its targets" targets
has_kerimo2() {
    grep -qx '\.\.\. kerimo2' "$out/targets.txt"
}
check "kerimo2 is a target" has_kerimo2
no_test_targets() {
    ! grep -E '^\.\.\. (.*_tests?|fieldsim|playfield_bench|fuzz.*|fuzzers|recording_platform)$' \
        "$out/targets.txt"
}
check "no test, fieldsim, benchmark or fuzz target" no_test_targets
no_ctest_file() {
    [ ! -e "$out/CTestTestfile.cmake" ]
}
check "no test for ctest" no_ctest_file

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

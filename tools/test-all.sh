#!/usr/bin/env bash
# Everything from a fresh Debian machine to a finished test run: installs what is missing,
# configures, builds and runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh host art sound

echo "== format check"
tools/check-format.sh

echo "== native build (sanitizers on)"
cmake --preset host
cmake --build --preset host

echo "== native tests"
ctest --preset host

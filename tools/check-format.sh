#!/usr/bin/env bash
# Fails when a source of ours breaks the project's format or lint rules: C++ against the root
# .clang-format, every shell script through shellcheck, every Python file through flake8 (.flake8).
set -euo pipefail
cd "$(dirname "$0")/.."
# Files of the tree, tracked or new, that still exist.
files_of() { git ls-files -co --exclude-standard -- "$@" | while read -r f; do [ -f "$f" ] && echo "$f"; done; }
mapfile -t sources < <(files_of '*.cpp' '*.h')
mapfile -t scripts < <(files_of '*.sh')
mapfile -t pythons < <(files_of '*.py')
[ ${#sources[@]} -eq 0 ] || clang-format --dry-run --Werror "${sources[@]}"
[ ${#scripts[@]} -eq 0 ] || shellcheck --external-sources "${scripts[@]}"
[ ${#pythons[@]} -eq 0 ] || flake8 "${pythons[@]}"

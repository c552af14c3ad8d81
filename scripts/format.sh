#!/usr/bin/env bash
# Formats the C++ sources by the project's .clang-format (Debian's
# clang-format). With --check it changes nothing and fails, naming each
# line, when a file is not formatted.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh clang-format
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = --check ]; then
  clang-format --dry-run --Werror "${files[@]}"
  echo "${#files[@]} C++ files formatted as .clang-format says"
else
  clang-format -i "${files[@]}"
fi

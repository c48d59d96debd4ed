#!/usr/bin/env bash
# Checks that every C++ file of the repository is formatted as .clang-format says; lists the
# files that are not and exits 1. Fix them with: clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp')
# One clang-format run for all files: it names every file it would change in a warning.
mapfile -t bad < <(clang-format --dry-run "${files[@]}" 2>&1 | sed -nE 's/^([^:]+):[0-9]+:[0-9]+: warning:.*/\1/p' | sort -u)
if [ ${#bad[@]} -ne 0 ]; then
  echo "format check: not formatted (run clang-format -i on them):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "format check passed"

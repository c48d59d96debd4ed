#!/usr/bin/env bash
# Checks that every C++ file of the repository is formatted as .clang-format says; lists the
# files that are not and exits 1. Fix them with: clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."
# The files come from git, so that build folders and other untracked files are left out. Without
# git or outside a checkout the check fails rather than passing on no files.
if ! listed=$(git ls-files '*.cpp' '*.h' '*.hpp'); then
  echo "format check: cannot list the repository's files with git (scripts/install-deps.sh --test installs git)" >&2
  exit 1
fi
files=()
while IFS= read -r f; do [ -f "$f" ] && files+=("$f"); done <<<"$listed"
[ ${#files[@]} -eq 0 ] && { echo "format check passed (no files)"; exit 0; }
if ! command -v clang-format >/dev/null 2>&1; then
  echo "format check: clang-format is not installed (scripts/install-deps.sh --test installs it)" >&2
  exit 1
fi
# One clang-format run for all files: it names every file it would change in a warning, and
# fails outright when it cannot read a file or the style.
if ! report=$(clang-format --dry-run "${files[@]}" 2>&1); then
  echo "$report" >&2
  echo "format check: clang-format failed" >&2
  exit 1
fi
mapfile -t bad < <(sed -nE 's/^([^:]+):[0-9]+:[0-9]+: warning:.*/\1/p' <<<"$report" | sort -u)
if [ ${#bad[@]} -ne 0 ]; then
  echo "format check: not formatted (run clang-format -i on them):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "format check passed"

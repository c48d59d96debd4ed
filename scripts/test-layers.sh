#!/usr/bin/env bash
# Shows that an include against the game folders' ranks fails both the layer check and the
# build, so neither can quietly stop doing its job:
#   - the layer check passes on a copy of game/, and fails on the copy once an upward include is
#     planted (board -> battle, session -> scenes), a path climbs out by "../", or a folder has
#     no rank;
#   - a board file compiles with the board library's include roots, and a copy of it with the
#     upward include does not find the header.
#
#   test-layers.sh CXX INCLUDE_DIRS   (INCLUDE_DIRS: the board library's, joined by ':')
# The test suite runs it (tests/CMakeLists.txt).
set -euo pipefail
cxx="$1"
IFS=':' read -r -a dirs <<<"$2"
repo="$(cd "$(dirname "$0")/.." && pwd)"
check="$repo/scripts/check-layers.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
bad() {
  echo "FAIL: $1" >&2
  failed=1
}

# expect_check_fails WHAT TEXT: the check on the copy fails and names TEXT.
expect_check_fails() {
  local out
  if out=$("$check" "$tmp/tree" 2>&1); then
    bad "$1: the layer check passed"
  elif ! grep -qF -- "$2" <<<"$out"; then
    bad "$1: the layer check failed without naming '$2': $out"
  fi
}

fresh_copy() {
  rm -rf "$tmp/tree"
  mkdir -p "$tmp/tree"
  cp -r "$repo/game" "$tmp/tree/game"
}

fresh_copy
"$check" "$tmp/tree" >/dev/null || bad "the layer check fails on an untouched copy of game/"

echo '#include "game/battle/GameController.h"' >>"$tmp/tree/game/board/MergeGrid.cpp"
expect_check_fails "board includes battle" 'game/board/MergeGrid.cpp:'

fresh_copy
echo '#include "game/scenes/GameScenes.h"' >>"$tmp/tree/game/session/SaveLoadManager.cpp"
expect_check_fails "session includes scenes" 'game/session/ (rank'

fresh_copy
echo '#include "../battle/LevelController.h"' >>"$tmp/tree/game/board/Entity.cpp"
expect_check_fails "a relative path" 'relative path'

fresh_copy
mkdir "$tmp/tree/game/unranked"
echo '#include "game/core/Types.h"' >"$tmp/tree/game/unranked/Thing.h"
expect_check_fails "a folder without a rank" 'game/unranked/'

# The build: the board library's include roots find what board may include, and only that.
flags=(-std=c++20 -fsyntax-only)
for d in "${dirs[@]}"; do [ -n "$d" ] && flags+=("-I$d"); done
if ! "$cxx" "${flags[@]}" "$repo/game/board/MergeGrid.cpp" 2>"$tmp/ok.log"; then
  bad "game/board/MergeGrid.cpp does not compile with the board library's roots: $(head -5 "$tmp/ok.log")"
fi
mkdir -p "$tmp/planted"
{
  echo '#include "game/battle/GameController.h"'
  cat "$repo/game/board/MergeGrid.cpp"
} >"$tmp/planted/MergeGrid.cpp"
if "$cxx" "${flags[@]}" "$tmp/planted/MergeGrid.cpp" 2>"$tmp/planted.log"; then
  bad "a board file that includes game/battle/ compiles with the board library's roots"
elif ! grep -q 'game/battle/GameController.h' "$tmp/planted.log"; then
  bad "the planted board file failed for another reason: $(head -5 "$tmp/planted.log")"
fi

[ "$failed" -eq 0 ] && echo "layer ranks hold in the check and the build"
exit "$failed"

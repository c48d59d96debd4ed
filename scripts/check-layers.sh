#!/usr/bin/env bash
# Checks the layers of the source tree: app/ -> game/ -> engine/; inside game/, every folder has
# a rank (below) and includes only folders of a lower rank; the platform libraries (SDL, curl,
# SQLite, spdlog, fontconfig) are used only in engine/ and app/.
# Prints every offending include and exits 1 when there is one.
#
#   check-layers.sh [ROOT]   checks the tree at ROOT (the repository by default)
#   check-layers.sh --ranks  prints "folder rank" for every game folder, lowest first; the build
#                            gives each folder's library the headers of these ranks only
set -euo pipefail

# The game folders by rank, lowest first. A folder includes only folders of a lower rank, so
# two folders of one rank never include each other. Where two folders need each other, the
# shared piece moves down (into core/, or into the lower folder) instead.
#   0 core         types, balance sheets, save file, pool, the Singleton, and the state the
#                  subsystems share: Wallet (gold), BattleState, HudPanels, LevelPosition, SaveLoad
#   1 scenery      sound, customers, switches          services  attribution, push, share, rate
#   2 ads          mediated and house ads
#   3 board        units, the merge grid, the shop, the tutorial
#   4 progression  player level, pickups, cards and collection, bonus units, the result panel
#   5 skills       skills, their effects and the skill bar
#   6 battle       the fight, levels and rooms, the HUD and its panels
#   7 session      the save and load of the game, the debug panel
#   8 scenes       the two scenes, built in code
#   9 startup      the one start of the game, shared by the program and the tests
#  10 automation   the protocol, the balance bot and the simulation
ranks=(
  'core'
  'scenery services'
  'ads'
  'board'
  'progression'
  'skills'
  'battle'
  'session'
  'scenes'
  'startup'
  'automation'
)

declare -A rank_of=()
for r in "${!ranks[@]}"; do
  for folder in ${ranks[$r]}; do rank_of[$folder]=$r; done
done

if [ "${1:-}" = "--ranks" ]; then
  for r in "${!ranks[@]}"; do
    for folder in ${ranks[$r]}; do echo "$folder $r"; done
  done
  exit 0
fi

cd "${1:-$(dirname "$0")/..}"

# Tests that reach into a platform library on purpose: the engine's own tests, the window test
# (it reads the picture with SDL) and the protocol test that damages the preference database.
platform_allowed=(
  'tests/engine/'
  'tests/e2e/'
  'tests/game/automation/ProtocolRobustnessTest.cpp'
)

failed=0
fail() {  # fail RULE LINE
  echo "layer check: $1: $2"
  failed=1
}
check() {  # check RULE PATTERN: fails on every include line on stdin that matches PATTERN
  local rule="$1" pattern="$2" hits
  hits=$(grep -E "$pattern" || true)
  [ -z "$hits" ] && return 0
  while IFS= read -r line; do fail "$rule" "$line"; done <<<"$hits"
}

includes() {  # includes DIR...: every #include line of the C++ files under DIR
  grep -rnE --include='*.h' --include='*.cpp' --include='*.hpp' '^[[:space:]]*#[[:space:]]*include' "$@" || true
}

inc='#[[:space:]]*include[[:space:]]*[<"]'
[ -d engine ] && check "engine/ includes the game or the program" "${inc}(game|app)/" < <(includes engine)
if [ -d game ]; then
  check "game/ includes the program" "${inc}app/" < <(includes game)
  # A path that climbs out of its folder would pass the rank rule unseen (and the build's
  # include roots too): game code names every header from the repository's root.
  check "game/ includes a header by a relative path" "${inc}\.\./" < <(includes game)

  table=$(for f in "${!rank_of[@]}"; do echo "$f ${rank_of[$f]}"; done)
  for dir in game/*/; do
    folder=$(basename "$dir")
    if [ -z "${rank_of[$folder]+x}" ]; then
      fail "game folder without a rank (add it to the ranks in scripts/check-layers.sh)" "game/$folder/"
    fi
  done
  # One pass over every include of a game folder: "FILE:LINE:#include "game/TARGET/..."".
  while IFS= read -r message; do
    [ -n "$message" ] && fail "${message%%|*}" "${message#*|}"
  done < <(includes game | awk -v table="$table" '
    BEGIN { n = split(table, rows, "\n"); for (i = 1; i <= n; i++) { split(rows[i], f, " "); rank[f[1]] = f[2] } }
    {
      split($0, path, "/"); folder = path[2]
      if (!(folder in rank)) next
      if (!match($0, /#[[:space:]]*include[[:space:]]*[<"]game\/[^\/">]+\//)) next
      target = substr($0, RSTART, RLENGTH); sub(/.*game\//, "", target); sub(/\/$/, "", target)
      if (target == folder) next
      if (!(target in rank))
        print "game/" folder "/ includes a game folder without a rank|" $0
      else if (rank[target] + 0 >= rank[folder] + 0)
        print "game/" folder "/ (rank " rank[folder] ") includes game/" target "/ (rank " rank[target] "), which is not below it|" $0
    }')
fi

platform="${inc}(SDL2?/|SDL[_.a-z]|curl/|sqlite3|spdlog/|fontconfig/)"
outside=()
for dir in game tests bench; do [ -d "$dir" ] && outside+=("$dir"); done
if [ ${#outside[@]} -gt 0 ]; then
  allowed_re=$(printf '%s|' "${platform_allowed[@]}")
  allowed_re="^(${allowed_re%|})"
  check "platform library header outside engine/ and app/" "$platform" \
    < <(includes "${outside[@]}" | grep -vE "$allowed_re" || true)
fi

if [ "$failed" -ne 0 ]; then
  echo "layer check failed" >&2
  exit 1
fi
echo "layer check passed"

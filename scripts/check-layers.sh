#!/usr/bin/env bash
# Checks the layers of the source tree: app/ -> game/ -> engine/; inside game/, core/ is the base
# and the subsystems never reach up into the scene builders (scenes/), the session that starts,
# saves and loads the game (session/) or the automation protocol (automation/); the platform libraries (SDL, curl, SQLite, spdlog) are used only in engine/ and
# app/.
# Prints every offending include and exits 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

# Tests that reach into a platform library on purpose: the engine's own tests, the window test
# (it reads the picture with SDL) and the protocol test that damages the preference database.
platform_allowed=(
  'tests/engine/'
  'tests/e2e/'
  'tests/game/automation/ProtocolRobustnessTest.cpp'
)

failed=0
check() {  # check RULE PATTERN: fails on every include line on stdin that matches PATTERN
  local rule="$1" pattern="$2" hits
  hits=$(grep -E "$pattern" || true)
  [ -z "$hits" ] && return 0
  while IFS= read -r line; do echo "layer check: $rule: $line"; done <<<"$hits"
  failed=1
}

includes() {  # includes DIR...: every #include line of the C++ files under DIR
  grep -rnE --include='*.h' --include='*.cpp' --include='*.hpp' '^[[:space:]]*#[[:space:]]*include' "$@" || true
}

inc='#[[:space:]]*include[[:space:]]*[<"]'
check "engine/ includes the game or the program" "${inc}(game|app)/" < <(includes engine)
check "game/ includes the program" "${inc}app/" < <(includes game)
check "game/core/ includes another game folder" "${inc}game/([^c]|c[^o]|co[^r]|cor[^e]|core[^/])" \
  < <(includes game/core)
subsystems=()
for dir in game/*/; do
  case "$dir" in game/core/ | game/scenes/ | game/automation/ | game/session/) ;; *) subsystems+=("${dir%/}") ;; esac
done
if [ ${#subsystems[@]} -gt 0 ]; then
  check "a game subsystem includes the scene builders, the session or the automation protocol" \
    "${inc}game/(scenes|session|automation)/" < <(includes "${subsystems[@]}")
fi

platform="${inc}(SDL2?/|SDL[_.a-z]|curl/|sqlite3|spdlog/)"
outside=()
for dir in game tests bench; do [ -d "$dir" ] && outside+=("$dir"); done
allowed_re=$(printf '%s|' "${platform_allowed[@]}")
allowed_re="^(${allowed_re%|})"
check "platform library header outside engine/ and app/" "$platform" \
  < <(includes "${outside[@]}" | grep -vE "$allowed_re" || true)

if [ "$failed" -ne 0 ]; then
  echo "layer check failed" >&2
  exit 1
fi
echo "layer check passed"

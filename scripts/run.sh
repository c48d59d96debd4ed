#!/usr/bin/env bash
# Installs what the game needs, builds it and runs it. Arguments go to the game
# (for example: scripts/run.sh --headless --script my.script).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Quiet when the build succeeds; when it fails, its whole output and a non-zero exit.
build_log=$(mktemp)
if ! scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTRIX_BUILD_TESTS=OFF -DVANTRIX_BUILD_BENCH=OFF \
  >"$build_log" 2>&1; then
  cat "$build_log" >&2
  rm -f "$build_log"
  echo "run.sh: the build failed" >&2
  exit 1
fi
rm -f "$build_log"
exec build/vantrix "$@"

#!/usr/bin/env bash
# Installs what the game needs, builds it and runs it. Arguments go to the game
# (for example: scripts/run.sh --headless --script my.script).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTRIX_BUILD_TESTS=OFF -DVANTRIX_BUILD_BENCH=OFF >/dev/null
exec build/vantrix "$@"

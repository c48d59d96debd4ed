#!/usr/bin/env bash
# Installs what the game and its tests need, builds everything with warnings as errors and
# runs the test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
scripts/build.sh build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTRIX_WERROR=ON -DVANTRIX_BUILD_TESTS=ON
cd build-test
ctest --output-on-failure --parallel "$(nproc)" --timeout 300

#!/usr/bin/env bash
# Builds the Debian package into build-pkg/ (or the folder given): a release build with Debian's
# hardening flags from dpkg-buildflags, stripped, made by CPack. Prints the package's path.
#   scripts/package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build-pkg}"
# Every hardening feature, bindnow included; the flags are Debian's own for this machine.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
# The flags are taken only when a build folder is configured the first time.
rm -f "$BUILD/CMakeCache.txt"
CXXFLAGS="$CXXFLAGS" LDFLAGS="$LDFLAGS" cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVANTRIX_BUILD_TESTS=OFF -DVANTRIX_BUILD_BENCH=OFF \
  ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} >/dev/null
cmake --build "$BUILD" --parallel "$(nproc)" >/dev/null
rm -f "$BUILD"/vantrix_*.deb
(cd "$BUILD" && cpack -G DEB >/dev/null)
ls "$BUILD"/vantrix_*.deb

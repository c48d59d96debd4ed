#!/usr/bin/env bash
# Builds the game for installation, then checks both ways of installing it:
#  1. `cmake --install` into a scratch prefix,
#  2. the Debian package from CPack, unpacked into a scratch root,
# and in each starts the installed program headless, which must find its bundled data from its
# own prefix (a changed sheet in the installed copy shows up in the game) and reach the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
BUILD=build-pkg
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTRIX_BUILD_TESTS=OFF -DVANTRIX_BUILD_BENCH=OFF \
  ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} >/dev/null
cmake --build "$BUILD" --parallel "$(nproc)" >/dev/null

SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
fail() { echo "package-test: $*" >&2; exit 1; }

# Starts the installed program with a fresh home and checks that it runs on the installed data.
check_installed() {
  local prefix=$1 label=$2
  for f in games/vantrix share/games/vantrix/balance share/applications/vantrix.desktop \
           share/icons/hicolor/scalable/apps/vantrix.svg; do
    [ -e "$prefix/$f" ] || fail "$label: $f is missing"
  done
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/vantrix.desktop" || fail "$label: invalid menu entry"
  fi
  grep -qx "Exec=vantrix" "$prefix/share/applications/vantrix.desktop" || fail "$label: the menu entry does not start vantrix"
  # A start money only the installed copy has: proof the program read its own prefix's data.
  local sheet
  sheet=$(grep -l "START GAME MONEY" "$prefix"/share/games/vantrix/balance/*.csv | head -1)
  [ -n "$sheet" ] || fail "$label: no sheet holds the start money"
  sed -i 's/^START GAME MONEY,.*/START GAME MONEY,4321/' "$sheet"
  local home="$SCRATCH/home-$label"
  mkdir -p "$home"
  printf 'wait-for scene Game 30\nstate\nquit\n' > "$SCRATCH/script"
  local out
  out=$(cd / && env -u VANTRIX_DATA HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        "$prefix/games/vantrix" --headless --seed 1 --script "$SCRATCH/script" 2>/dev/null) || fail "$label: the program failed"
  echo "$out" | grep -q '"money":4321' || fail "$label: the installed program did not use its installed data"
  [ -f "$home/.local/share/vantrix/prefs.sqlite" ] || fail "$label: no data folder in the home"
  echo "package-test: $label ok"
}

DESTDIR="$SCRATCH/install" cmake --install "$BUILD" --prefix /usr/local >/dev/null
check_installed "$SCRATCH/install/usr/local" "cmake-install"

(cd "$BUILD" && cpack -G DEB >/dev/null)
DEB=$(ls "$BUILD"/vantrix_*.deb | head -1)
[ -f "$DEB" ] || fail "no package was made"
depends=$(dpkg-deb -f "$DEB" Depends)
for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libcurl4 libsqlite3-0 fonts-dejavu-core; do
  echo "$depends" | grep -q "$lib" || fail "the package does not depend on $lib ($depends)"
done
dpkg-deb -f "$DEB" Recommends | grep -q xdg-utils || fail "the package does not recommend xdg-utils (the opener of store pages)"
dpkg-deb -x "$DEB" "$SCRATCH/root"
check_installed "$SCRATCH/root/usr" "deb"
echo "package-test: $(basename "$DEB") installs and runs"

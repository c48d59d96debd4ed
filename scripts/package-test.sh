#!/usr/bin/env bash
# Builds the game for installation, then checks both ways of installing it:
#  1. `cmake --install` into a scratch prefix,
#  2. the Debian package (scripts/package.sh), checked by lintian, desktop-file-validate and
#     appstreamcli, then unpacked into a scratch root,
# and in each starts the installed program headless, which must find its bundled data relative
# to itself (a changed sheet in the installed copy shows up in the game), reach the game and say
# nothing on the terminal. A copy of the unpacked tree moved elsewhere must run on its own data,
# and the program must hold no path of the build tree.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test
BUILD=build-pkg
DEB=$(scripts/package.sh "$BUILD")

SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT
fail() { echo "package-test: $*" >&2; exit 1; }

# Starts the program at PREFIX with a fresh home; it must run on the data at PREFIX, where the
# start money is set to MONEY first.
run_installed() {
  local prefix=$1 label=$2 money=$3
  local sheet
  sheet=$(grep -l "START GAME MONEY" "$prefix"/share/games/vantrix/balance/*.csv | head -1)
  [ -n "$sheet" ] || fail "$label: no sheet holds the start money"
  sed -i "s/^START GAME MONEY,.*/START GAME MONEY,$money/" "$sheet"
  local home="$SCRATCH/home-$label"
  mkdir -p "$home"
  printf 'wait-for scene Game 30\nstate\nquit\n' > "$SCRATCH/script"
  local out
  out=$(cd / && env -u VANTRIX_DATA -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CONFIG_HOME HOME="$home" \
        "$prefix/games/vantrix" --headless --seed 1 --script "$SCRATCH/script" 2>"$SCRATCH/stderr") \
    || fail "$label: the program failed: $(cat "$SCRATCH/stderr")"
  echo "$out" | grep -q "\"money\":$money" || fail "$label: the program did not use the data beside it"
  [ ! -s "$SCRATCH/stderr" ] || fail "$label: a normal start printed: $(cat "$SCRATCH/stderr")"
  [ -f "$home/.local/share/vantrix/prefs.sqlite" ] || fail "$label: no data folder in the home"
  [ -f "$home/.local/state/vantrix/vantrix.log" ] || fail "$label: no log in the state folder"
}

check_installed() {
  local prefix=$1 label=$2
  for f in games/vantrix share/games/vantrix/balance share/applications/vantrix.desktop \
           share/icons/hicolor/scalable/apps/vantrix.svg share/man/man6/vantrix.6.gz \
           share/metainfo/io.github.vantrix.vantrix.metainfo.xml share/doc/vantrix/copyright; do
    [ -e "$prefix/$f" ] || fail "$label: $f is missing"
  done
  for size in 48 64 128 256; do
    file "$prefix/share/icons/hicolor/${size}x${size}/apps/vantrix.png" | grep -q "PNG image data, $size x $size" \
      || fail "$label: no ${size}x${size} PNG icon"
  done
  grep -qx "Exec=vantrix" "$prefix/share/applications/vantrix.desktop" || fail "$label: the menu entry does not start vantrix"
  # Nothing of the building machine: no path of this tree in the program.
  if strings "$prefix/games/vantrix" | grep -qF "$PWD"; then
    fail "$label: the program holds a path of the build tree: $(strings "$prefix/games/vantrix" | grep -F "$PWD" | head -3)"
  fi
  run_installed "$prefix" "$label" 4321
  echo "package-test: $label ok"
}

DESTDIR="$SCRATCH/install" cmake --install "$BUILD" --prefix /usr/local >/dev/null
check_installed "$SCRATCH/install/usr/local" "cmake-install"

[ -f "$DEB" ] || fail "no package was made"
depends=$(dpkg-deb -f "$DEB" Depends)
for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libcurl4 libsqlite3-0 \
           libfontconfig1 fonts-dejavu-core; do
  echo "$depends" | grep -q "$lib" || fail "the package does not depend on $lib ($depends)"
done
dpkg-deb -f "$DEB" Recommends | grep -q xdg-utils || fail "the package does not recommend xdg-utils (the opener of store pages)"

# Debian's own checks: any error or warning fails; notes are shown.
lintian_out=$(lintian -I --pedantic "$DEB" 2>/dev/null || true)
[ -z "$lintian_out" ] || echo "$lintian_out" | sed 's/^/package-test: lintian: /'
if echo "$lintian_out" | grep -qE '^[EW]: '; then fail "lintian found errors or warnings"; fi

dpkg-deb -x "$DEB" "$SCRATCH/root"
desktop_out=$(desktop-file-validate "$SCRATCH/root/usr/share/applications/vantrix.desktop" 2>&1) \
  || fail "desktop-file-validate: $desktop_out"
[ -z "$desktop_out" ] || fail "desktop-file-validate: $desktop_out"
appstreamcli validate --no-net --strict "$SCRATCH/root/usr/share/metainfo/io.github.vantrix.vantrix.metainfo.xml" \
  >"$SCRATCH/appstream" 2>&1 || fail "appstreamcli: $(cat "$SCRATCH/appstream")"
check_installed "$SCRATCH/root/usr" "deb"

# A copy of the installed tree, moved elsewhere, runs on its own copy of the data.
mkdir -p "$SCRATCH/elsewhere/opt"
cp -a "$SCRATCH/root/usr" "$SCRATCH/elsewhere/opt/vantrix"
run_installed "$SCRATCH/elsewhere/opt/vantrix" "moved" 1234
grep -q "^START GAME MONEY,4321" "$SCRATCH"/root/usr/share/games/vantrix/balance/*.csv \
  || fail "the moved copy changed the original's data"
echo "package-test: moved copy ok"
echo "package-test: $(basename "$DEB") installs and runs; lintian, desktop-file-validate and appstreamcli pass"

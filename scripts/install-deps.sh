#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and play (scripts/run.sh); with --test
# also what its tests, benchmarks, fuzz targets, package checks and CI need.
# Idempotent and quiet when everything is already there; uses sudo only when not root.
#   scripts/install-deps.sh [--test]
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev libfontconfig-dev fonts-dejavu-core
  libcurl4-openssl-dev nlohmann-json3-dev libsqlite3-dev libcereal-dev
  libspdlog-dev libfmt-dev libcli11-dev
)
TEST_PACKAGES=(
  clang-format libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev valgrind xvfb xauth
  xfonts-base x11-utils
  desktop-file-utils appstream lintian fontconfig dpkg-dev file git jq
  openssl locales clang-14 libclang-rt-14-dev
  slurm-wlm munge
)
testing=0
case "${1:-}" in
  --test) testing=1 ;;
  "") ;;
  *) echo "usage: scripts/install-deps.sh [--test]" >&2; exit 2 ;;
esac
[ "$testing" -eq 1 ] && PACKAGES+=("${TEST_PACKAGES[@]}")

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq >/dev/null
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The number-format test needs a locale whose decimal point is a comma.
if [ "$testing" -eq 1 ] && ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  echo "Generating the de_DE.UTF-8 locale" >&2
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

#!/usr/bin/env bash
# The window build's start-up figures under Xvfb with the software renderer, against their
# budgets: the time from start until the first frame is done (80 ms) and the resident memory
# once the game runs (40 MB). Median of five starts.
# Usage: scripts/window-figures.sh [BINARY]   (default: build/vantrix)
set -euo pipefail
cd "$(dirname "$0")/.."
binary="$(realpath "${1:-build/vantrix}")"
work="$(mktemp -d)"
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 800x1000x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
printf 'frames 1\nwait 0.5\nquit\n' >"$work/script.txt"
firsts=() rss=()
for run in 1 2 3 4 5; do
  mkfifo "$work/out$run"
  start=$(date +%s%N)
  DISPLAY="$display" SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
    "$binary" --seed 1 --data-dir "$work/data$run" --script "$work/script.txt" >"$work/out$run" 2>/dev/null &
  pid=$!
  exec 3<"$work/out$run"
  read -r _ <&3 || true  # the answer to "frames 1": the first frame is done
  firsts+=($(( ($(date +%s%N) - start) / 1000000 )))
  sleep 0.3
  rss+=($(awk '/^VmRSS/ {print int($2 / 1024)}' "/proc/$pid/status"))
  cat <&3 >/dev/null
  exec 3<&-
  wait "$pid" || true
done
median() { printf '%s\n' "$@" | sort -n | sed -n 3p; }
echo "first frame: $(median "${firsts[@]}") ms (budget 80 ms; runs: ${firsts[*]})"
echo "resident memory: $(median "${rss[@]}") MB (budget 40 MB; runs: ${rss[*]})"

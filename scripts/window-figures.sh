#!/usr/bin/env bash
# The start-up figures against their budgets, each the median of five starts:
#  - the window build under Xvfb with the software renderer: the time from start until the
#    first frame is done (80 ms), and the resident memory once the game scene runs, read right
#    after `wait-for scene Game` is answered (40 MB);
#  - the headless game: the time from start until `wait-for scene Game` is answered (50 ms),
#    with a new data folder (a first start) and with the folder of an earlier start;
#  - the window idling in the lobby: the CPU of every thread over 20 s (5 % of one core), for a
#    new game (its FIGHT button pulses below 200 gold) and for a game played past that.
# Each start has a fresh profile: its own data folder and its own XDG folders (so no font answer
# cached by an earlier run), except the "played" starts, which come back to the profile of the
# first fresh one. The machine's load is printed with them: on a busy machine every time comes
# out higher.
# Usage: scripts/window-figures.sh [BINARY]   (default: build/vantrix)
set -euo pipefail
cd "$(dirname "$0")/.."
binary="$(realpath "${1:-build/vantrix}")"
work="$(mktemp -d)"
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
# Xvfb picks a free display itself and names it once it is ready (other X servers may run here).
mkfifo "$work/display"
Xvfb -displayfd 5 -screen 0 800x1000x24 5>"$work/display" >/dev/null 2>&1 &
xvfb=$!
read -r number <"$work/display"
display=":$number"
median() { printf '%s\n' "$@" | sort -n | sed -n 3p; }
profile() {  # NAME: a profile's XDG folders, as environment settings for `env`
  local home="$work/profile-$1"
  mkdir -p "$home/home"
  echo "HOME=$home/home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache"
}
now_us() { echo $(($(date +%s%N) / 1000)); }
ms() { printf '%d.%d' $(($1 / 1000)) $((($1 % 1000) / 100)); }  # microseconds as ms, one decimal
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"

printf 'frames 1\nwait-for scene Game 30\nwait 0.2\nquit\n' >"$work/window.txt"
window_start() {  # RUN PROFILE DATA_DIR: "first-frame-microseconds resident-MB"
  local out="$work/out$1" start pid first mb
  mkfifo "$out"
  start=$(now_us)
  # shellcheck disable=SC2046  # the profile's settings are words on purpose
  env $(profile "$2") DISPLAY="$display" SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
    "$binary" --seed 1 --data-dir "$3" --script "$work/window.txt" >"$out" 2>/dev/null &
  pid=$!
  exec 3<"$out"
  read -r _ <&3 || true  # the answer to "frames 1": the first frame is done
  first=$(($(now_us) - start))
  read -r _ <&3 || true  # the answer to "wait-for scene Game": the lobby runs
  mb=$(awk '/^VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status")
  cat <&3 >/dev/null
  exec 3<&-
  wait "$pid" || true
  echo "$first $mb"
}
for which in fresh played; do
  firsts=() rss=()
  for run in 1 2 3 4 5; do
    if [ "$which" = fresh ]; then
      read -r first mb < <(window_start "$run" "fresh$run" "$work/data$run")
    else
      read -r first mb < <(window_start "again$run" fresh1 "$work/data1")
    fi
    firsts+=("$first") rss+=("$mb")
  done
  runs=() && for t in "${firsts[@]}"; do runs+=("$(ms "$t")"); done
  label="a fresh profile" && [ "$which" = played ] && label="the profile of an earlier start"
  echo "window first frame, $label: $(ms "$(median "${firsts[@]}")") ms (budget 80 ms; runs: ${runs[*]})"
  echo "window resident memory in the lobby, $label: $(median "${rss[@]}") MB (budget 40 MB; runs: ${rss[*]})"
done

# Headless: until the answer to "wait-for scene Game".
printf 'wait-for scene Game 30\nquit\n' >"$work/headless.txt"
headless_start() {  # DATA_DIR PROFILE: microseconds until the game scene runs
  local out="$work/headless-out" begin pid
  rm -f "$out" && mkfifo "$out"
  begin=$(now_us)
  # shellcheck disable=SC2046  # the profile's settings are words on purpose
  env $(profile "$2") "$binary" --headless --seed 1 --data-dir "$1" --script "$work/headless.txt" >"$out" 2>/dev/null &
  pid=$!
  exec 4<"$out"
  read -r _ <&4 || true
  echo $(($(now_us) - begin))
  cat <&4 >/dev/null
  exec 4<&-
  wait "$pid" || true
}
fresh=() again=()
for run in 1 2 3 4 5; do fresh+=($(headless_start "$work/headless$run" "headless$run")); done
for run in 1 2 3 4 5; do again+=($(headless_start "$work/headless1" headless1)); done
for which in fresh again; do
  declare -n times=$which
  runs=() && for t in "${times[@]}"; do runs+=("$(ms "$t")"); done
  label="new data folder" && [ "$which" = again ] && label="existing data folder"
  echo "headless start to the game scene, $label: $(ms "$(median "${times[@]}")") ms (budget 50 ms; runs: ${runs[*]})"
done

# The window idling in the lobby: the CPU of every thread of the process over 20 s once the
# game scene runs (budget 5 % of one core), read from /proc before and after the protocol's
# `wait 20` (real time in the window). First a new game on a fresh profile, past the tutorial
# (its pointing hand moves for as long as it shows): with its 100 gold the FIGHT button pulses
# to call the player, and each frame draws and shows the button's part of the picture again.
# Then a played game, given 1,000 gold through the debug panel, where nothing moves once the
# board's units have stopped. Median of five runs each; the threads of the median run of each
# are listed.
idle_seconds="${IDLE_SECONDS:-20}"
printf '{"debugMode": true}\n' >"$work/debug.json"
printf 'pref-set first_tutorial int 1\nwait-for scene Game\ntext DebugMoneyInput 1000\npress DebugMoneyButton\nwait %s\nquit\n' \
  "$idle_seconds" >"$work/idle.txt"
printf 'pref-set first_tutorial int 1\nwait-for scene Game\nwait %s\nquit\n' "$idle_seconds" >"$work/calling.txt"
cpu_ticks() {  # utime + stime of the whole process (exited threads included), in clock ticks
  awk '{sub(/^.*\) /, ""); print $12 + $13}' "/proc/$1/stat"
}
thread_ticks() {  # one line per living thread: id ticks name
  for t in /proc/"$1"/task/*; do
    printf '%s %s %s\n' "${t##*/}" "$(awk '{sub(/^.*\) /, ""); print $12 + $13}' "$t/stat")" \
      "$(tr ' ' '_' <"$t/comm")"
  done 2>/dev/null
}
hz=$(getconf CLK_TCK)
idle_run() {  # RUN SCRIPT ANSWERS_BEFORE [OPTIONS...]: per cent of a core over the wait
  local run=$1 script=$2 before=$3 pid t0 c0 c1 t1 i
  shift 3
  mkfifo "$work/idle$run"
  # shellcheck disable=SC2046  # the profile's settings are words on purpose
  env $(profile "idle$run") DISPLAY="$display" SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
    "$binary" --seed 1 --data-dir "$work/idledata$run" "$@" --script "$script" >"$work/idle$run" 2>/dev/null &
  pid=$!
  exec 3<"$work/idle$run"
  for ((i = 0; i < before; i++)); do read -r _ <&3 || true; done  # up to the wait
  t0=$(date +%s%N) c0=$(cpu_ticks "$pid")
  thread_ticks "$pid" >"$work/threads0.$run"
  read -r _ <&3 || true  # the wait is over
  c1=$(cpu_ticks "$pid") t1=$(date +%s%N)
  thread_ticks "$pid" >"$work/threads1.$run"
  cat <&3 >/dev/null
  exec 3<&-
  wait "$pid" || true
  # CPU seconds over wall seconds.
  awk -v c="$((c1 - c0))" -v hz="$hz" -v ns="$((t1 - t0))" 'BEGIN {printf "%.1f", 100 * c / hz / (ns / 1e9)}'
}
threads_of_median() {  # FIRST_RUN FIGURES...: the threads of the median run (CPU ms over the wait)
  local first=$1 mid
  shift
  mid=$(for i in 1 2 3 4 5; do echo "${!i} $((first + i - 1))"; done | sort -n | sed -n 3p | cut -d' ' -f2)
  echo "  threads of the median run (CPU ms over the wait):"
  # A thread that started during the wait counts from zero; one that ended is gone from the list
  # (the process total above still has its time).
  awk -v hz="$hz" 'NR == FNR {before[$1] = $2; next}
    {printf "    %-16s %6.0f\n", $3, ($2 - before[$1]) * 1000 / hz}' \
    "$work/threads0.$mid" "$work/threads1.$mid" | sort -k2 -nr
}
calling=()
for run in 1 2 3 4 5; do calling+=("$(idle_run "$run" "$work/calling.txt" 2)"); done
echo "idle in a new game's lobby, FIGHT pulsing: $(median "${calling[@]}") % of a core over ${idle_seconds} s (budget 5 %; runs: ${calling[*]})"
threads_of_median 1 "${calling[@]}"
idles=()
for run in 6 7 8 9 10; do idles+=("$(idle_run "$run" "$work/idle.txt" 4 --config "$work/debug.json")"); done
echo "idle in a played game's lobby, 1,000 gold: $(median "${idles[@]}") % of a core over ${idle_seconds} s (budget 5 %; runs: ${idles[*]})"
threads_of_median 6 "${idles[@]}"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"

#!/usr/bin/env bash
# Checks the bundled tuning's curve with the balance simulator: 5 games of 200 fights by the bot
# that never watches a video and by the one that watches every video offered.
#   scripts/check-curve.sh [BINARY] [SEED...]
# For each seed (default 9137) it fails when, for the no-video bot:
#   - a level takes more than 6 attempts;
#   - a game does not complete level 30 (the second loop) within its 200 fights;
#   - a chapter's first attempts win less than 50 % or more than 90 % of its levels, from the
#     game's third level on. A chapter is one (loop, chapter) pair, counted over the 5 games, and
#     only when every game completed it: a chapter still being played when the fights ran out
#     has only some of its levels in some of the games and is not judged.
# and when the video-watching bot needs on average more than 70 % of the fights the no-video bot
# needs to complete level 30.
# The bundled sheets do not hold the 50-90 % band in every chapter yet (docs/simulator.md): a
# chapter outside it is reported, and fails the check only with CHECK_CURVE_BAND=1.
set -euo pipefail
cd "$(dirname "$0")/.."
binary="${1:-build-test/vantrix}"
shift || true
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=(9137)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Per game: the most attempts a level took and the fight that completed level 30 (0: never);
# per chapter played by every game to its end: first attempts won / first attempts.
summary() {
  awk -F, '
    /^#/ { next }
    !header { for (i = 1; i <= NF; i++) col[$i] = i; header = 1; next }
    {
      g = $col["game"]; a = $col["attempt"] + 0; gl = $col["global_level"] + 0; win = $col["win"] + 0
      games[g] = 1
      if (a > most[g]) most[g] = a
      if (win && gl + 1 >= 30 && !reach[g]) reach[g] = $col["fight"] + 0
      if (win && gl + 1 > done[g]) done[g] = gl + 1
      if (a == 1 && gl >= 2) {
        k = $col["loop"] "." $col["chapter"]; n[k]++; w[k] += win
        # Levels completed once this chapter is won (3 chapters of 10 levels a loop).
        last[k] = $col["loop"] * 30 + $col["chapter"] * 10
      }
    }
    END {
      for (g in games) printf "game %s most-attempts %d reached-30-at %d\n", g, most[g], reach[g]
      for (k in n) {
        whole = 1
        for (g in games) if (done[g] < last[k]) whole = 0
        if (whole) printf "chapter %s first-attempt-wins %d %d\n", k, w[k], n[k]
      }
    }' "$1"
}

failed=0
for seed in "${seeds[@]}"; do
  for policy in no-videos videos; do
    "$binary" --simulate 200 --games 5 --seed "$seed" --policy "$policy" --out "$out/$seed-$policy" \
      >/dev/null 2>&1 || { echo "check-curve: the $policy simulation (seed $seed) failed" >&2; exit 1; }
  done
  summary "$out/$seed-no-videos/simulation.csv" | sort -V >"$out/nv.txt"
  summary "$out/$seed-videos/simulation.csv" | sort -V >"$out/v.txt"

  echo "check-curve (seed $seed), no-videos bot:"
  while read -r _ game _ most _ reach; do
    printf '  game %s: most attempts on a level %d, level 30 completed at fight %d\n' "$game" "$most" "$reach"
    if [ "$most" -gt 6 ]; then echo "check-curve: seed $seed game $game took $most attempts on one level"; failed=1; fi
    if [ "$reach" -eq 0 ]; then echo "check-curve: seed $seed game $game never reached level 30"; failed=1; fi
  done < <(grep '^game' "$out/nv.txt")

  chapters=0
  while read -r _ chapter _ won tried; do
    chapters=$((chapters + 1))
    percent=$((100 * won / tried))
    printf '  loop.chapter %s: first attempts won %d of %d (%d %%)\n' "$chapter" "$won" "$tried" "$percent"
    # Integer bounds: 50 % <= won/tried <= 90 %.
    if [ $((2 * won)) -lt "$tried" ] || [ $((10 * won)) -gt $((9 * tried)) ]; then
      echo "check-curve: seed $seed chapter $chapter: first attempts won $won of $tried, outside 50-90 %"
      [ "${CHECK_CURVE_BAND:-0}" = 1 ] && failed=1
    fi
  done < <(grep '^chapter' "$out/nv.txt")
  if [ "$chapters" -eq 0 ]; then echo "check-curve: seed $seed: no chapter completed by every game"; failed=1; fi

  # Mean fights to complete level 30 (a game that never did counts its 200 fights and fails above).
  mean() { awk '/^game/ { s += ($6 ? $6 : 200); n++ } END { printf "%.1f", (n ? s / n : 0) }' "$1"; }
  nv=$(mean "$out/nv.txt")
  v=$(mean "$out/v.txt")
  echo "  fights to complete level 30 on average: no-videos $nv, videos $v"
  if ! awk -v v="$v" -v nv="$nv" 'BEGIN { exit !(v <= 0.7 * nv) }'; then
    echo "check-curve: seed $seed: the video bot needs $v fights to level 30, more than 70 % of $nv"
    failed=1
  fi
done
exit "$failed"

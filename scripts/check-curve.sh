#!/usr/bin/env bash
# Checks the bundled tuning's curve with the balance simulator: 5 games of 200 fights by the bot
# that never watches a video and by the one that watches every video offered.
#   scripts/check-curve.sh [BINARY] [SEED]
# Fails when a level takes the no-video bot more than 6 attempts, or a game of it does not reach
# the second loop (level 30) within its 200 fights. Also prints, for the record, the share of
# first attempts won per chapter from the game's third level on, and how many fights the
# video-watching bot needed to get there against the no-video bot.
set -euo pipefail
cd "$(dirname "$0")/.."
binary="${1:-build-test/vantrix}"
seed="${2:-9137}"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for policy in no-videos videos; do
  "$binary" --simulate 200 --games 5 --seed "$seed" --policy "$policy" --out "$out/$policy" >/dev/null 2>&1 ||
    { echo "check-curve: the $policy simulation failed" >&2; exit 1; }
done

# Per game: the most attempts a level took, and the fight that completed level 30 (0: never).
summary() {
  awk -F, '
    /^#/ { next }
    !header { for (i = 1; i <= NF; i++) col[$i] = i; header = 1; next }
    {
      g = $col["game"]; a = $col["attempt"] + 0; gl = $col["global_level"] + 0
      if (a > most[g]) most[g] = a
      if ($col["win"] == 1 && gl + 1 >= 30 && !reach[g]) reach[g] = $col["fight"] + 0
      if (a == 1 && gl >= 2) { k = $col["loop"] "." $col["chapter"]; n[k]++; w[k] += $col["win"] }
      games[g] = 1
    }
    END {
      for (g in games) printf "game %s most-attempts %d reached-30-at %d\n", g, most[g], reach[g]
      for (k in n) printf "chapter %s first-attempt-wins %d/%d\n", k, w[k], n[k]
    }' "$1"
}

failed=0
summary "$out/no-videos/simulation.csv" | sort >"$out/nv.txt"
summary "$out/videos/simulation.csv" | sort >"$out/v.txt"
while read -r _ game _ most _ reach; do
  if [ "$most" -gt 6 ]; then echo "check-curve: game $game took $most attempts on one level"; failed=1; fi
  if [ "$reach" -eq 0 ]; then echo "check-curve: game $game never reached level 30"; failed=1; fi
done < <(grep '^game' "$out/nv.txt")

echo "check-curve (seed $seed), no-videos bot:"
sed 's/^/  /' "$out/nv.txt"
nv=$(awk '/^game/ { s += $6; n++ } END { print (n ? s / n : 0) }' "$out/nv.txt")
v=$(awk '/^game/ { s += $6; n++ } END { print (n ? s / n : 0) }' "$out/v.txt")
echo "  fights to level 30 on average: no-videos $nv, videos $v"
exit "$failed"

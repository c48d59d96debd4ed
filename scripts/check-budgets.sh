#!/usr/bin/env bash
# The instruction budgets: runs BUILD_DIR/bench/vantrix_budget under callgrind (collecting only
# around the measured pieces, on the game's own thread) and compares the instructions of each
# piece, per frame or per call, with its budget in docs/budgets.md. Fails when one is more than
# 5 % over its budget. Instruction counts do not depend on the machine's load, so unlike times
# they can gate CI.
# Usage: scripts/check-budgets.sh [BUILD_DIR] [vantrix_budget options, e.g. --plant-busy-loop N]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build-test}"
shift || true
program="$build_dir/bench/vantrix_budget"
budgets=docs/budgets.md
tolerance=5  # per cent over the budget that still passes

if ! command -v valgrind >/dev/null 2>&1; then
  echo "check-budgets: valgrind is missing (scripts/install-deps.sh --test installs it)" >&2
  exit 2
fi
if [ ! -x "$program" ]; then
  echo "check-budgets: $program is missing (build with -DVANTRIX_BUILD_BENCH=ON)" >&2
  exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Nothing is instrumented until the program asks for it, so the start runs at near full speed.
if ! valgrind --tool=callgrind --instr-atstart=no --collect-atstart=no --separate-threads=yes \
  --callgrind-out-file="$work/cg.out" "$program" "$@" >"$work/pieces.txt" 2>"$work/valgrind.txt"; then
  cat "$work/valgrind.txt" >&2
  echo "check-budgets: $program failed" >&2
  exit 2
fi

# The budget of a piece: the row "| `NAME` | N,NNN | ..." of the budgets page.
budget_of() {
  sed -n "s/^| \`$1\` | \([0-9,]*\) |.*/\1/p" "$budgets" | head -n 1 | tr -d ,
}

status=0
checked=0
# Each piece's profile names it and how many frames or calls it covers ("fight_frame 1808"); the
# game's thread is thread 1.
for profile in "$work"/cg.out.*-01; do
  desc="$(sed -n 's/^desc: Trigger: Client Request: //p' "$profile")"
  name="${desc% *}"
  units="${desc##* }"
  total="$(sed -n 's/^totals: //p' "$profile")"
  budget="$(budget_of "$name")"
  if [ -z "$budget" ] || [ -z "$total" ] || [ "${units:-0}" -le 0 ]; then
    echo "check-budgets: no budget or no count for '$desc' in $budgets" >&2
    status=1
    continue
  fi
  per=$((total / units))
  percent=$((per * 100 / budget))
  verdict=ok
  if [ $((per * 100)) -gt $((budget * (100 + tolerance))) ]; then
    verdict=OVER
    status=1
  fi
  printf '%-12s %10d instructions each (%d units)  budget %10d  %3d %%  %s\n' \
    "$name" "$per" "$units" "$budget" "$percent" "$verdict"
  checked=$((checked + 1))
done
if [ "$checked" -eq 0 ]; then
  echo "check-budgets: the program reported no piece" >&2
  exit 2
fi
if [ "$status" -ne 0 ]; then
  echo "check-budgets: a piece is more than $tolerance % over its budget in $budgets" >&2
fi
exit "$status"

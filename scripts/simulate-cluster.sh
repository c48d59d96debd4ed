#!/usr/bin/env bash
# Runs one balance simulation on a Slurm cluster: the games are split into M shards, submitted as
# one job array (`sbatch --array`), and joined with `vantrix --merge-simulation` when every shard
# has ended. The joined table and pictures are the same as one `vantrix --simulate` run with the
# same arguments on one machine.
#
#   scripts/simulate-cluster.sh --shards M --out DIR [--vantrix PATH] [--sbatch "ARGS"] -- SIMULATE-ARGS
#
# SIMULATE-ARGS are vantrix's own (--simulate N --games G --seed S --policy P --sheets DIR, ...).
# DIR must be a folder every node sees (a shared file system); so must PATH (default: the vantrix
# next to this script's build, else the one on PATH) and the bundled data. --sbatch passes further
# options to sbatch (a partition, an account, a time limit). The cluster is whatever `sbatch`
# talks to: SLURM_CONF and the usual Slurm environment choose it.
set -euo pipefail

shards=""
out=""
vantrix=""
sbatch_args=""
while [ $# -gt 0 ]; do
  case "$1" in
    --shards) shards="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --vantrix) vantrix="$2"; shift 2 ;;
    --sbatch) sbatch_args="$2"; shift 2 ;;
    --) shift; break ;;
    *) echo "simulate-cluster: unknown option $1" >&2; exit 2 ;;
  esac
done
if [ -z "$shards" ] || [ -z "$out" ] || [ $# -eq 0 ]; then
  echo "usage: $0 --shards M --out DIR [--vantrix PATH] [--sbatch ARGS] -- SIMULATE-ARGS" >&2
  exit 2
fi
case "$shards" in '' | *[!0-9]* | 0) echo "simulate-cluster: --shards must be a positive number" >&2; exit 2 ;; esac
if [ -z "$vantrix" ]; then
  here="$(cd "$(dirname "$0")/.." && pwd)"
  for candidate in "$here/build/vantrix" "$here/build-test/vantrix" "$(command -v vantrix || true)"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then vantrix="$candidate"; break; fi
  done
fi
[ -x "$vantrix" ] || { echo "simulate-cluster: no vantrix program (give --vantrix PATH)" >&2; exit 2; }
vantrix="$(cd "$(dirname "$vantrix")" && pwd)/$(basename "$vantrix")"
mkdir -p "$out"
out="$(cd "$out" && pwd)"

# The job each array task runs: its shard of the games, into a folder of its own.
job="$out/shard-job.sh"
{
  echo '#!/usr/bin/env bash'
  echo 'set -eu'
  printf 'exec %q' "$vantrix"
  printf ' %q' "$@"
  printf ' --shard "${SLURM_ARRAY_TASK_ID}/%d" --out %q/"shard-${SLURM_ARRAY_TASK_ID}"\n' "$shards" "$out"
} >"$job"
chmod +x "$job"

# --wait: sbatch returns when every task has ended, non-zero when one of them failed.
# shellcheck disable=SC2086
sbatch --wait --quiet --array="1-$shards" --job-name=vantrix-simulation --chdir="$out" \
  --output="$out/shard-%a.log" $sbatch_args "$job"

shard_dirs=()
for k in $(seq 1 "$shards"); do shard_dirs+=("$out/shard-$k"); done
"$vantrix" --merge-simulation "$out" "${shard_dirs[@]}"

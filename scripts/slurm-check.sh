#!/usr/bin/env bash
# Checks the cluster path of the balance simulator on this machine: starts a one-node Slurm of its
# own (munged, slurmctld, slurmd; every file of theirs in a scratch folder, on free ports), runs a
# 4-shard simulation through scripts/simulate-cluster.sh, and compares the joined table and
# pictures with the same simulation run locally. Everything it started is stopped by its pid on
# every exit. Needs root (the daemons run as root here) and Debian's slurm-wlm and munge.
#
#   scripts/slurm-check.sh [PATH-TO-VANTRIX]
set -euo pipefail
cd "$(dirname "$0")/.."
vantrix="$(cd "$(dirname "${1:-build-test/vantrix}")" && pwd)/$(basename "${1:-build-test/vantrix}")"
[ -x "$vantrix" ] || { echo "slurm-check: no program at $vantrix" >&2; exit 2; }
for tool in munged slurmctld slurmd sbatch scontrol sinfo; do
  command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] ||
    { echo "slurm-check: $tool is missing (scripts/install-deps.sh installs slurm-wlm and munge)" >&2; exit 2; }
done
export PATH="$PATH:/usr/sbin"

scratch="$(mktemp -d /tmp/vantrix-slurm-XXXXXX)"
pids=()
stop() {
  local code=$?
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  done
  if [ "$code" -ne 0 ]; then
    for log in "$scratch"/*.log; do [ -f "$log" ] && { echo "--- $log"; tail -n 20 "$log"; }; done >&2
  fi
  rm -rf "$scratch"
  exit "$code"
}
trap stop EXIT
trap 'exit 130' INT TERM

# A port nobody listens on (a connection to it is refused).
free_port() {
  local port
  for _ in $(seq 200); do
    port=$((20000 + RANDOM % 30000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then echo "$port"; return; fi
  done
  echo "slurm-check: no free port" >&2
  return 1
}
# The pid a daemon wrote to its pid file, once it is there.
wait_pid_file() {
  for _ in $(seq 100); do
    if [ -s "$1" ]; then cat "$1"; return; fi
    sleep 0.1
  done
  echo "slurm-check: $2 did not start" >&2
  return 1
}

# munge: its own key, socket, pid, log and seed files.
mkdir -p "$scratch/munge" "$scratch/state" "$scratch/spool" "$scratch/out"
chmod 700 "$scratch/munge"
dd if=/dev/urandom of="$scratch/munge/munge.key" bs=1024 count=1 status=none
chmod 400 "$scratch/munge/munge.key"
munged --force --key-file="$scratch/munge/munge.key" --socket="$scratch/munge/munge.socket" \
  --pid-file="$scratch/munge/munged.pid" --log-file="$scratch/munged.log" \
  --seed-file="$scratch/munge/munged.seed"
pids+=("$(wait_pid_file "$scratch/munge/munged.pid" munged)")

node="$(hostname -s)"
cpus="$(nproc)"
ctld_port="$(free_port)"
slurmd_port="$(free_port)"
while [ "$slurmd_port" = "$ctld_port" ]; do slurmd_port="$(free_port)"; done
conf="$scratch/slurm.conf"
cat >"$conf" <<CONF
ClusterName=vantrix-check
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$ctld_port
SlurmdPort=$slurmd_port
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$scratch/munge/munge.socket
StateSaveLocation=$scratch/state
SlurmdSpoolDir=$scratch/spool
SlurmctldPidFile=$scratch/slurmctld.pid
SlurmdPidFile=$scratch/slurmd.pid
SlurmctldLogFile=$scratch/slurmctld.log
SlurmdLogFile=$scratch/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
SchedulerType=sched/builtin
MpiDefault=none
ReturnToService=2
JobCompType=jobcomp/none
AccountingStorageType=accounting_storage/none
JobAcctGatherType=jobacct_gather/none
SlurmctldTimeout=30
SlurmdTimeout=30
NodeName=$node NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=check Nodes=$node Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF="$conf"
# Both daemons change to / when they start: the configuration is given by its absolute path.
slurmctld -f "$conf" -i
pids+=("$(wait_pid_file "$scratch/slurmctld.pid" slurmctld)")
slurmd -f "$conf"
pids+=("$(wait_pid_file "$scratch/slurmd.pid" slurmd)")
for _ in $(seq 150); do
  state="$(sinfo -h -n "$node" -o %T 2>/dev/null || true)"
  case "$state" in idle*) break ;; esac
  sleep 0.2
done
case "$state" in idle*) ;; *) echo "slurm-check: the node never became idle (state: ${state:-none})" >&2; exit 1 ;; esac

args=(--simulate 20 --games 8 --seed 17)
"$vantrix" "${args[@]}" --jobs 2 --out "$scratch/out/local" >/dev/null
scripts/simulate-cluster.sh --shards 4 --out "$scratch/out/cluster" --vantrix "$vantrix" -- "${args[@]}" >/dev/null
for file in simulation.csv simulation.svg simulation.png; do
  cmp "$scratch/out/local/$file" "$scratch/out/cluster/$file" ||
    { echo "slurm-check: the 4-shard run's $file differs from the local run's" >&2; exit 1; }
done
echo "slurm check passed: a 4-shard run through Slurm equals the local run"

#!/usr/bin/env bash
# A Slurm cluster of one node on this machine, for the tests: munged, slurmctld
# and slurmd as root, every file in one folder, ports of their own.
#   slurm-cluster.sh start DIR     prints the slurm.conf path once the node is idle
#   slurm-cluster.sh stop DIR      stops each daemon by its pid file
set -euo pipefail
cmd=$1 dir=$(realpath -m "$2")
conf=$dir/slurm.conf
stop_one() {  # a daemon by its pid file, never by name
  local pidfile=$1 pid
  [ -s "$pidfile" ] || return 0
  pid=$(cat "$pidfile")
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
}
case $cmd in
  stop)
    stop_one "$dir/slurmd.pid"
    stop_one "$dir/slurmctld.pid"
    stop_one "$dir/munged.pid"
    exit 0 ;;
  start) ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
mkdir -p "$dir/state" "$dir/spool" "$dir/munge"
chmod 700 "$dir/munge"
host=$(hostname -s)
cpus=$(nproc)
port=${KD_SLURM_PORT:-17817}
dd if=/dev/urandom of="$dir/munge/munge.key" bs=1024 count=1 status=none
chmod 400 "$dir/munge/munge.key"
munged --force --key-file="$dir/munge/munge.key" --socket="$dir/munge/munge.socket" \
  --pid-file="$dir/munged.pid" --log-file="$dir/munged.log" --seed-file="$dir/munge/seed" ||
  { echo "slurm-cluster: munged did not start" >&2; exit 1; }
cat >"$conf" <<CONF
ClusterName=kd
SlurmctldHost=$host
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$dir/munge/munge.socket
CredType=cred/munge
SlurmctldPort=$port
SlurmdPort=$((port + 1))
StateSaveLocation=$dir/state
SlurmdSpoolDir=$dir/spool
SlurmctldPidFile=$dir/slurmctld.pid
SlurmdPidFile=$dir/slurmd.pid
SlurmctldLogFile=$dir/slurmctld.log
SlurmdLogFile=$dir/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
SchedulerType=sched/backfill
ReturnToService=2
MpiDefault=none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
NodeName=$host CPUs=$cpus State=UNKNOWN
PartitionName=main Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$conf
failed() {
  echo "slurm-cluster: $1 did not start" >&2
  tail -n 5 "$dir"/*.log >&2 2>/dev/null || true
  exit 1
}
slurmctld -f "$conf" || failed slurmctld
slurmd -f "$conf" || failed slurmd
for _ in $(seq 1 100); do
  state=$(sinfo -h -o %T 2>/dev/null || true)
  [ "$state" = idle ] && { echo "$conf"; exit 0; }
  sleep 0.2
done
echo "slurm-cluster: the node did not come up ($state)" >&2
tail -n 5 "$dir"/*.log >&2
exit 1

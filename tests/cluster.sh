#!/usr/bin/env bash
# A zoom shared out: two processes with a range each, GNU parallel on this
# machine, and a Slurm job array of 4 tasks on a cluster of one node started
# here, each give the very frames of one process, byte for byte; the job that
# follows the array encodes them. Where Slurm cannot run (no packages, not
# root), says so in one line and skips that part.
#   tests/cluster.sh PROGRAM
set -euo pipefail
program=$(readlink -f "$1")
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
cluster=$work/slurm
cleanup() {
  "$here/scripts/slurm-cluster.sh" stop "$cluster" || true
  rm -rf "$work"
}
trap cleanup EXIT
zoom=(--to -0.743643887037151,0.131825904205330 --to-scale 1e6 --size 48x32 --limit 400)
frames=8
same() {  # the frames of folder $1 equal the reference's, byte for byte
  local n=0 f
  for f in "$work/one"/frame-*.png; do
    cmp -s "$f" "$1/$(basename "$f")" || { echo "cluster: $1: $(basename "$f") differs"; return 1; }
    n=$((n + 1))
  done
  [ "$n" = "$frames" ] || { echo "cluster: $n frames, not $frames"; return 1; }
  [ "$(ls "$1" | grep -c '^frame-.*\.png$')" = "$frames" ] || { echo "cluster: $1 has other frames"; return 1; }
}
"$program" zoom "${zoom[@]}" --frames $frames -o "$work/one/"

"$program" zoom "${zoom[@]}" --frames $frames --range 0-3 -o "$work/two/" &
"$program" zoom "${zoom[@]}" --frames $frames --range 4-7 -o "$work/two/"
wait $!
same "$work/two"
echo "cluster: two processes with a range each gave the frames of one"

echo : >"$work/hosts"
KD_PROGRAM=$program "$here/packaging/cluster/zoom-on-hosts.sh" "$work/hosts" 3 $frames \
  "$work/parallel" "$work/parallel.mp4" "${zoom[@]}" >/dev/null
same "$work/parallel"
[ -s "$work/parallel.mp4" ]
echo "cluster: GNU parallel gave the frames of one process and the video"

if [ "$(id -u)" != 0 ] || ! command -v slurmctld >/dev/null || ! command -v munged >/dev/null; then
  echo "cluster: Slurm skipped: it needs root and the packages slurm-wlm and munge"
  exit 0
fi
export SLURM_CONF
# A machine may have the packages and still not run the daemons (a container
# without the kernel's CPU topology, say): said in one line, and skipped.
if ! SLURM_CONF=$("$here/scripts/slurm-cluster.sh" start "$cluster" 2>"$work/slurm-start.log"); then
  echo "cluster: Slurm skipped: its daemons did not start here ($(tail -n 1 "$work/slurm-start.log"))"
  exit 0
fi
cd "$work"
read -r array video < <(KD_PROGRAM=$program "$here/packaging/cluster/zoom-on-slurm.sh" 4 $frames \
  "$work/slurm-frames" "$work/slurm.mp4" "${zoom[@]}")
# Both jobs end; a bounded wait, counted in polls.
for _ in $(seq 1 1500); do
  [ -z "$(squeue -h -j "$array,$video" 2>/dev/null)" ] && break
  sleep 0.2
done
for job in "$array" "$video"; do
  state=$(scontrol -o show job "$job" | grep -o 'JobState=[A-Z]*' | sort -u | tr '\n' ' ')
  [ "$state" = "JobState=COMPLETED " ] || {
    echo "cluster: Slurm job $job: $state"
    cat "$work"/kd-zoom*.out
    exit 1
  }
done
same "$work/slurm-frames"
[ -s "$work/slurm.mp4" ]
echo "cluster: a Slurm array of 4 tasks gave the frames of one process, and its next job the video"

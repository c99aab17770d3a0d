#!/bin/bash
# A zoom video over ssh hosts with GNU parallel: the FRAMES frames in TASKS
# ranges, each drawn on one of the hosts listed in HOSTS (parallel's
# --sshloginfile: one "user@host" a line, ":" for this machine) into FOLDER,
# a folder every host sees at the same path; then VIDEO encoded here.
#
#   zoom-on-hosts.sh HOSTS TASKS FRAMES FOLDER VIDEO ZOOM-OPTION...
#
# A range that failed can simply be run again: the frames found whole are skipped.
set -euo pipefail
hosts=$1 tasks=$2 frames=$3 folder=$4 video=$5
shift 5
program=${KD_PROGRAM:-kiviosa-dodidu}
mkdir -p "$folder"
for ((task = 0; task < tasks; task++)); do
  first=$((task * frames / tasks)) last=$(((task + 1) * frames / tasks - 1))
  [ "$last" -ge "$first" ] && echo "$first-$last"
done | parallel --sshloginfile "$hosts" --jobs 1 --halt now,fail=1 \
  "$program" zoom "$(printf '%q ' "$@")" --frames "$frames" --range {} -o "$(printf '%q' "${folder%/}/")"
"$program" zoom --assemble "$folder" -o "$video"

#!/bin/bash
# One task of a zoom video's frames drawn by a Slurm job array: task i of n
# draws frames i*N/n to (i+1)*N/n - 1 into one shared folder. Every frame is
# the same file on any x86-64 machine, so the tasks may run anywhere, be
# redone anywhere, and a task run again skips the frames it finds whole.
#
#   sbatch --array=0-3 zoom-array.sbatch FRAMES FOLDER ZOOM-OPTION...
#
# ZOOM-OPTION... are the zoom command's own (--to, --to-scale, --size, ...),
# without --frames, --range and -o. zoom-on-slurm.sh submits the array and
# the job that encodes the video once every task has ended well.
#SBATCH --job-name=kd-zoom
#SBATCH --output=kd-zoom-%A_%a.out
set -euo pipefail
frames=$1 folder=$2
shift 2
tasks=${SLURM_ARRAY_TASK_COUNT:?run me with sbatch --array}
task=$((SLURM_ARRAY_TASK_ID - ${SLURM_ARRAY_TASK_MIN:-0}))
first=$((task * frames / tasks))
last=$(((task + 1) * frames / tasks - 1))
[ "$last" -ge "$first" ] || exit 0 # more tasks than frames: nothing for this one
exec "${KD_PROGRAM:-kiviosa-dodidu}" zoom "$@" --frames "$frames" --range "$first-$last" \
  -o "${folder%/}/"

#!/bin/bash
# A zoom video on a Slurm cluster: an array of TASKS tasks draws the FRAMES
# frames into FOLDER (a folder every node sees), then one job encodes them
# into VIDEO once every task has ended well. Prints the two job ids.
#
#   zoom-on-slurm.sh TASKS FRAMES FOLDER VIDEO ZOOM-OPTION...
#
# Example: zoom-on-slurm.sh 32 1800 /shared/spiral spiral.mp4 \
#     --to -0.743643887037151,0.131825904205330 --to-scale 1e12 --limit 3000 --size 1920x1080
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
tasks=$1 frames=$2 folder=$3 video=$4
shift 4
mkdir -p "$folder"
array=$(sbatch --parsable --array=0-$((tasks - 1)) --export=ALL "$here/zoom-array.sbatch" \
  "$frames" "$folder" "$@")
video=$(sbatch --parsable --dependency=afterok:"$array" --job-name=kd-zoom-video \
  --output=kd-zoom-video-%j.out --export=ALL \
  --wrap="$(printf '%q ' "${KD_PROGRAM:-kiviosa-dodidu}" zoom --assemble "$folder" -o "$video")")
echo "$array $video"

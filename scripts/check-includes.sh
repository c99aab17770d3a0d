#!/usr/bin/env bash
# Includes run downward only: each folder includes headers of its own and of
# the folders it stands on, listed below, and of no other. Prints every
# include of a project header from a folder it may not reach, and fails if any.
set -euo pipefail
cd "$(dirname "$0")/.."
declare -A below=(
  [render]=""
  [texts]="render"
  [files]="texts render"
  [zoom]="files texts render"
  [explorer]="files texts render"
  [controls]="render"
  [windows]="controls explorer zoom files texts render"
  [app]="windows controls explorer zoom files texts render"
)
folders=(render texts files zoom explorer controls windows app)
bad=0
for folder in "${folders[@]}"; do
  for file in "$folder"/*.h "$folder"/*.cpp; do
    for header in $(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file"); do
      [ -e "$folder/$header" ] && continue
      for other in "${folders[@]}"; do
        if [ -e "$other/$header" ] && [[ " ${below[$folder]} " != *" $other "* ]]; then
          echo "include against the layers: $file includes $other/$header"
          bad=1
        fi
      done
    done
  done
done
[ $bad = 0 ] && echo "includes: every include runs downward (${folders[*]}, each on those it lists)"
exit $bad

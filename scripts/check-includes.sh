#!/usr/bin/env bash
# Includes run downward only: app -> julia -> controls -> render. Prints every
# include of a project header that lives in a higher folder, and fails if any.
set -euo pipefail
cd "$(dirname "$0")/.."
layers=(render controls julia app)
rank() { local i; for i in "${!layers[@]}"; do if [ "${layers[$i]}" = "$1" ]; then echo "$i"; fi; done; }
bad=0
for folder in "${layers[@]}"; do
  mine=$(rank "$folder")
  for file in "$folder"/*.h "$folder"/*.cpp; do
    for header in $(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file"); do
      for other in "${layers[@]}"; do
        if [ -e "$other/$header" ] && [ "$(rank "$other")" -gt "$mine" ]; then
          echo "upward include: $file includes $other/$header"
          bad=1
        fi
      done
    done
  done
done
[ $bad = 0 ] && echo "includes: every include runs downward (${layers[*]})"
exit $bad

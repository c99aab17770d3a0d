#!/usr/bin/env bash
# Makes the icon files of packaging/icons/hicolor with the program's own
# renderer. Run it after changing the icon, and commit what it writes.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DKD_TOOLS=ON >/dev/null
cmake --build build --target kiviosa-icon -j"$(nproc)" >/dev/null
for size in 16 22 24 32 48 64 128 256; do
  dir=packaging/icons/hicolor/${size}x${size}/apps
  mkdir -p "$dir"
  QT_QPA_PLATFORM=offscreen build/app/kiviosa-icon "$size" "$dir/kiviosa-dodidu.png"
done
echo "icons written to packaging/icons/hicolor"

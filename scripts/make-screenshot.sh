#!/usr/bin/env bash
# Makes packaging/screenshots/main-window.png: the program's main window under
# Xvfb, its first picture drawn, the pointer over the picture so that the
# readout and the Julia preview show. Run it after changing the window, and
# commit what it writes.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build >/dev/null
cmake --build build --target kiviosa-dodidu -j"$(nproc)" >/dev/null
out=packaging/screenshots/main-window.png
mkdir -p "$(dirname "$out")"
work=$(mktemp -d)
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$work/display")
LANG=tr_TR.UTF-8 QT_QPA_PLATFORM=xcb build/app/kiviosa-dodidu >/dev/null 2>&1 &
app=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^Kiviosa dodidu 3\.5$' 2>/dev/null | head -n1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no window"; exit 1; }
# The first picture is there when the centre pixel is the inside's blue.
for _ in $(seq 100); do
  import -window "$window" -crop 1x1+208+168 -depth 8 "txt:$work/pixel.txt" 2>/dev/null || true
  grep -q '#0000FF' "$work/pixel.txt" 2>/dev/null && break
  sleep 0.1
done
# The pointer on a point of the boundary: the status bar reads it, the
# preview shows its Julia set.
xdotool mousemove --window "$window" 170 110
sleep 1
import -window "$window" "$out"
echo "written: $out"

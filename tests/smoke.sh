#!/usr/bin/env bash
# The real program on an X server, bare or (with --wm) under a window manager:
# it starts, its first picture appears, Enter does not end it, the keyboard
# comes back to it after a message box and a file dialog, F11 shows the view
# on the whole screen where a slow drag draws the plane it uncovers as it
# goes, and a drag and the wheel move it, and Esc ends it
# with exit code 0.
set -euo pipefail
binary=$(realpath "$1")
wm=${2:-}
work=$(mktemp -d)
wmpid=""
trap 'kill $wmpid $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

# The server picks a free display itself, so runs side by side never share one.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "smoke: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
if [ "$wm" = --wm ]; then
  openbox >"$work/wm.log" 2>&1 &
  wmpid=$!
  sleep 1
fi

QT_QPA_PLATFORM=xcb "$binary" >"$work/app.log" 2>&1 &
app=$!

fail() {
  echo "smoke: $*"
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    echo "smoke: a window shown: '$(xdotool getwindowname "$w" 2>/dev/null)'"
  done
  cat "$work/app.log"
  kill $app 2>/dev/null || true
  exit 1
}

window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^Kiviosa dodidu 3\.5$' 2>/dev/null | head -n1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window titled \"Kiviosa dodidu 3.5\""
# Its class is the desktop entry's StartupWMClass, by which docks group it.
xdotool search --class '^kiviosa-dodidu$' 2>/dev/null | grep -qx "$window" ||
  fail "the window's class is not kiviosa-dodidu"

# The centre pixel of the initial view lies inside the set: pure blue once drawn.
colour=""
for _ in $(seq 100); do
  import -window "$window" -crop 1x1+208+168 -depth 8 "txt:$work/pixel.txt" 2>/dev/null || true
  colour=$(grep -o '#[0-9A-F]\{6\}' "$work/pixel.txt" 2>/dev/null | head -n1 || true)
  [ "$colour" = "#0000FF" ] && break
  sleep 0.1
done
[ "$colour" = "#0000FF" ] || fail "first picture did not appear (centre pixel $colour)"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 537 ] && [ "$HEIGHT" = 379 ] || fail "window is ${WIDTH}x$HEIGHT, not 537x379"
size="${WIDTH}x$HEIGHT"

# Enter draws again and never ends the program, wherever the first drawing
# left the focus.
xdotool windowfocus --sync "$window" key Return
sleep 1
kill -0 $app 2>/dev/null || fail "Enter ended the program"
xdotool windowfocus --sync "$window" key Return
sleep 1
kill -0 $app 2>/dev/null || fail "the second Enter ended the program"

# After a message box and after a file dialog the window has the keyboard
# again, also where no window manager hands it back: Ctrl+C copies the view.
clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null || true; }
expect_view() {
  local got=""
  for _ in $(seq 50); do
    got=$(clipboard)
    [ "$got" = "--centre -0.5,0 --scale 100 --limit 250 --order 1" ] && return 0
    sleep 0.1
  done
  fail "$1: Ctrl+C gave '$got'"
}
# A key goes where the focus is when it comes: wait until the window that
# should have it ($1) has it, as a user sees it before typing.
wait_focus() {
  for _ in $(seq 50); do
    [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "$2: the keyboard is not there"
}
wait_window() {
  local found=""
  for _ in $(seq 100); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | grep -vx "$window" | head -n1) &&
      [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}
printf 'not a view' | xclip -selection clipboard
xdotool windowfocus --sync "$window" key ctrl+v
box=$(wait_window '^Kiviosa dodidu$') || fail "Ctrl+V with no view showed no box"
wait_focus "$box" "the box"
xdotool key Return
for _ in $(seq 50); do xdotool search --onlyvisible --name '^Kiviosa dodidu$' 2>/dev/null | grep -qx "$box" || break; sleep 0.1; done
wait_focus "$window" "after the message box"
printf 'left over' | xclip -selection clipboard
xdotool key ctrl+c
expect_view "after the message box"
xdotool key ctrl+o
# Its title "Resim aç" by its ASCII part: in the C locale xdotool cannot match the rest.
dialog=$(wait_window '^Resim a') || fail "Ctrl+O opened no file dialog"
wait_focus "$dialog" "the file dialog"
xdotool key Escape
for _ in $(seq 50); do xdotool search --onlyvisible --name '^Resim a' >/dev/null 2>&1 || break; sleep 0.1; done
kill -0 $app 2>/dev/null || fail "Esc in the file dialog ended the program"
wait_focus "$window" "after the file dialog"
printf 'left over' | xclip -selection clipboard
xdotool key ctrl+c
expect_view "after the file dialog"

# F11: the view on the whole screen. A drag 100 pixels left moves the centre
# one unit right, a notch of the wheel there zooms in by 2 about the pointer,
# and F11 brings the main window back with the view reached.
xdotool windowfocus --sync "$window" key F11
full=""
for _ in $(seq 100); do
  full=$(xdotool search --onlyvisible --name '^Kiviosa dodidu 3\.5$' 2>/dev/null | grep -vx "$window" | head -n1) &&
    [ -n "$full" ] && break
  sleep 0.1
done
[ -n "$full" ] || fail "F11 showed no full-screen picture"
eval "$(xdotool getwindowgeometry --shell "$full")"
[ "$WIDTH" = 1024 ] && [ "$HEIGHT" = 768 ] || fail "the full-screen picture is ${WIDTH}x$HEIGHT"
sleep 1
# A slow drag to the right in steps, the button held: mid-drag the plane it
# uncovers on the left is drawn already, no black strip beyond the last
# step (the initial view has no black pixel). Back where it was pressed,
# the release moves nothing.
xdotool mousemove 512 384 mousedown 1
for x in 532 552 572 592; do
  xdotool mousemove "$x" 384
  sleep 0.3
done
black=""
for _ in $(seq 30); do
  import -window "$full" -crop 80x700+0+0 -depth 8 "txt:$work/strip.txt" 2>/dev/null || true
  black=$(grep -c '#000000' "$work/strip.txt" 2>/dev/null || true)
  [ "$black" = 0 ] && break
  sleep 0.1
done
[ "$black" = 0 ] || fail "mid-drag, $black black pixels in the strip the drag uncovered"
# All of it but the readout's line at the bottom, black letters.
import -window "$full" -crop 1024x700+0+0 -depth 8 "txt:$work/screen.txt" 2>/dev/null || true
black=$(grep -c '#000000' "$work/screen.txt" 2>/dev/null || true)
[ "$black" = 0 ] || fail "mid-drag, $black black pixels on the screen"
for x in 572 552 532 512; do
  xdotool mousemove "$x" 384
  sleep 0.1
done
xdotool mouseup 1
sleep 0.5
xdotool mousemove 512 384 mousedown 1 mousemove 480 384 mousemove 412 384 mouseup 1
sleep 1
xdotool click 4
sleep 1
kill -0 $app 2>/dev/null || fail "the full-screen picture ended the program"
xdotool key F11
for _ in $(seq 50); do xdotool search --onlyvisible --name '^Kiviosa dodidu 3\.5$' 2>/dev/null | grep -qx "$full" || break; sleep 0.1; done
sleep 1
printf 'left over' | xclip -selection clipboard
xdotool windowfocus --sync "$window" key ctrl+c
got=""
for _ in $(seq 50); do
  got=$(clipboard)
  [ "$got" = "--centre 0,0 --scale 200 --limit 250 --order 1" ] && break
  sleep 0.1
done
[ "$got" = "--centre 0,0 --scale 200 --limit 250 --order 1" ] ||
  fail "after the full-screen picture the main window's view is '$got'"

xdotool windowfocus --sync "$window" key Escape
for _ in $(seq 100); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
kill -0 $app 2>/dev/null && fail "Esc did not end the program"
wait $app && rc=0 || rc=$?
[ "$rc" = 0 ] || fail "exit code $rc"
echo "smoke${wm:+ $wm}: window $size, first picture drawn, Enter kept it, the keyboard came back after a box and a file dialog, F11 showed the whole screen, a slow drag drew what it uncovered, a drag and the wheel moved the view, F11 came back to it, Esc ended it with exit code 0"

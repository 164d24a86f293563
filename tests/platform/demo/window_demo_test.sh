#!/usr/bin/env bash
# The demo program on a real X server: it paints its figures, repaints at a
# new size, ends with the code it posts when the window manager's close
# request or a typed 'q' closes the window, shows a message box that Enter
# or the close box ends, and without a display fails cleanly; under a window
# manager (openbox) the size it was created with is the outer size.
# It runs on an X server of its own: other tests' windows on a shared server
# would cover the demo's (there is no window manager to place them apart).
# Usage: window_demo_test.sh <win32_demo> <xprobe>
set -uo pipefail
demo=$1
xprobe=$2
work=$(mktemp -d)
pid=
server=
wm=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$wm" ] && kill "$wm" 2>/dev/null; [ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Xvfb picks a free display itself and writes its number once it is ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "cannot start a private X server: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"

start() {
  "$demo" "$@" 2>"$work/stderr" &
  pid=$!
  win=$("$xprobe" wait --pid "$pid" --timeout 20) || fail "no painted window of the demo ($*)"
}

# Waits for the demo to end and checks its exit code.
finish() {
  local expected=$1 what=$2 code
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "the demo did not end after $what"
  wait "$pid"; code=$?
  pid=
  [ "$code" -eq "$expected" ] || fail "exit code $code after $what, expected $expected: $(cat "$work/stderr")"
}

pixel_is() {  # expected x y what
  local got
  got=$("$xprobe" pixel --window "$win" "$2" "$3") || fail "cannot read pixel $2,$3"
  [ "$got" = "$1" ] || fail "pixel ($2,$3) is $got, expected $1: $4"
}

# Polls until a pixel shows the expected colour (a repaint after a change).
pixel_becomes() {
  for _ in $(seq 50); do
    [ "$("$xprobe" pixel --window "$win" "$2" "$3" 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  pixel_is "$@"
}

# 1. No display: CreateWindowExA returns NULL, the demo exits with its own code.
env -u DISPLAY "$demo" 5 2>"$work/stderr"
code=$?
[ "$code" -eq 3 ] || fail "without a display the demo exited with $code, expected 3: $(cat "$work/stderr")"
grep -q "no window (error 4319)" "$work/stderr" || fail "no reason on stderr: $(cat "$work/stderr")"

# 2. The window: size, figures, icon; then resize; then the close request.
start 42
[ "$("$xprobe" size --window "$win")" = "900 600" ] || fail "client size is not 900 600 without a window manager"
pixel_is FF0000 100 70 "inside the filled rectangle"
pixel_is 0000FF 200 200 "on the line"
pixel_is FFFFFF 500 400 "class background"
pixel_is 00A000 880 580 "bottom-right marker"
[ "$("$xprobe" icon --window "$win")" = "32x32 48x48" ] || fail "_NET_WM_ICON does not hold the two images"
"$xprobe" shot --window "$win" --out "$work/shot.png" || fail "no screenshot"
[ -s "$work/shot.png" ] || fail "empty screenshot"

"$xprobe" resize --window "$win" 640 480 || fail "resize"
pixel_becomes 00A000 620 460 "marker at the new bottom-right corner"
pixel_is FFFFFF 560 400 "background where nothing is drawn"
pixel_is FF0000 100 70 "the rectangle after the repaint"

"$xprobe" close --window "$win" || fail "close request"
finish 42 "the close request"

# 3. A typed 'q' (TranslateMessage makes WM_CHAR) closes the window too.
start 9
"$xprobe" key --window "$win" q || fail "key"
finish 9 "typing q"

# 4. The message box: Enter and the close box end it; it returns IDOK (1).
start 0 --messagebox
"$xprobe" key --window "$win" Return || fail "key"
finish 1 "Enter in the message box"
start 0 --messagebox
"$xprobe" close --window "$win" || fail "close request"
finish 1 "the message box's close box"

# 5. The message box without a display writes its text to stderr.
env -u DISPLAY "$demo" 0 --messagebox 2>"$work/stderr"
code=$?
[ "$code" -eq 1 ] || fail "message box without a display returned $code"
grep -q "win32_demo: The demo's message box." "$work/stderr" || fail "message box text not on stderr"
# 6. Under a window manager that draws a frame, 900 by 600 is the outer size.
if command -v openbox >/dev/null; then
  openbox >"$work/openbox.log" 2>&1 &
  wm=$!
  "$xprobe" wm --timeout 10 || fail "openbox did not start: $(cat "$work/openbox.log")"
  start 6
  read -r width height < <("$xprobe" size --window "$win")
  read -r left right top bottom < <("$xprobe" frame --window "$win") || fail "no frame extents"
  [ "$top" -gt 0 ] || fail "the window manager drew no title bar"
  [ $((width + left + right)) -eq 900 ] && [ $((height + top + bottom)) -eq 600 ] ||
    fail "outer size is $((width + left + right)) x $((height + top + bottom)), expected 900 x 600"
  pixel_becomes 00A000 $((width - 20)) $((height - 20)) "marker at the bottom-right of the client area"
  "$xprobe" close --window "$win" || fail "close request"
  finish 6 "the close request under a window manager"
  kill "$wm" 2>/dev/null
else
  echo "openbox is not installed: the check under a window manager is left out"
fi
echo "window demo: all checks passed"

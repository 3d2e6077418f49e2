#!/usr/bin/env bash
# A slider on the SDL2 backend in a real X server (Xvfb), dragged with xdotool: the thumb is
# pressed at its centre and led left to the middle of the slot, then released; the program
# reports the position at each step and 51 at the release. A screenshot shows the thumb moved.
# A second run drags the thumb quickly past the window's bottom edge: it ends at 100.
# Skips (exit 77; fails under scripts/test) when Xvfb, xdotool or ImageMagick's import is missing.
# Usage: xvfb.sh PROBE READIMG
set -euo pipefail
. "$(dirname "$0")/../../../support/need-tools.sh"
. "$(dirname "$0")/../../../support/waits.sh"
need_tools Xvfb xdotool import python3
probe=$1
readimg=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

cat > "$dir/inside.sh" <<'INSIDE'
set -euo pipefail
. "$FWK_WAITS"
probe=$1 dir=$2 readimg=$3
pid=
trap '[ -z "$pid" ] || kill "$pid" 2> /dev/null || true' EXIT
mapped() { timeout 10 xdotool search --name '^sliderprobe$' > /dev/null 2>&1; }
# The thumb shows in a screenshot kept as $1: the content lies at 200,150, the thumb's centre at
# 201,23 of it, and its frame differs from the slot colour right of it.
thumb_shown() {
  local row
  timeout 10 import -window root -depth 8 "png24:$1" || return 1
  row=$(python3 "$readimg" png "$1" | sed -n "$((150 + 23 + 2))p")
  [ "$(echo "$row" | cut -d' ' -f$((200 + 201 + 1)))" != "$(echo "$row" | cut -d' ' -f$((200 + 110 + 1)))" ]
}
# Starts the probe with HOME=$1 and its output in $2, and waits until the thumb shows (the
# screenshot in $3).
start() {
  HOME=$1 FWK_BACKEND=sdl "$probe" > "$2" 2>&1 &
  pid=$!
  wait_for 30 "the sliderprobe window" mapped
  wait_for 30 "the slider's thumb on the screen at 401,173" thumb_shown "$3"
}
# Waits for the probe to quit after the release.
finish() {
  wait_for 20 "sliderprobe to end after the release" ended "$pid"
  wait "$pid" || true
}
start "$dir" "$dir/out" "$dir/before.png"
xdotool mousemove 401 173 mousedown 1
for x in 380 350 320 310; do
  sleep 0.1
  xdotool mousemove $x 173
done
sleep 0.3
timeout 10 import -window root -depth 8 "png24:$dir/during.png"
xdotool mouseup 1
finish
# Again in a window with the framework's own frame (UNTITLEDDOCWINS), dragged quickly past its
# bottom edge towards the slot's left end: the moves over the frame and outside the window still
# reach the slider, which ends at its end value.
mkdir -p "$dir/framed/.config/sliderxprobe"
echo "UNTITLEDDOCWINS=1" > "$dir/framed/.config/sliderxprobe/session.ini"
start "$dir/framed" "$dir/out2" "$dir/framed.png"
xdotool mousemove 401 173 mousedown 1
sleep 0.1
xdotool mousemove 395 190
sleep 0.1
xdotool mousemove 205 260
sleep 0.3
xdotool mouseup 1
finish
INSIDE
status=0
in_xvfb 150 800x600x24 bash "$dir/inside.sh" "$probe" "$dir" "$readimg" || status=$?
cat "$dir/out"

fail() { echo "FAILED: $*"; exit 1; }
[ "$status" = 0 ] || { cat "$dir/out2" 2> /dev/null || true; fail "the run in the X server ended with status $status"; }
grep -qx "track 0" "$dir/out" || fail "the press on the thumb was not seen"
grep -qx "released 51" "$dir/out" || fail "the drag did not end at 51"
grep -qx "ended 0" "$dir/out" || fail "the program did not end cleanly"
cat "$dir/out2"
# The move past the edge itself reaches the slider, not only the release.
grep -qx "track 100" "$dir/out2" || fail "the move past the bottom edge did not reach the slider"
grep -qx "released 100" "$dir/out2" || fail "the drag past the bottom edge did not end at 100"
# The thumb (dark, framed) left the right end of the slot for the middle.
python3 "$readimg" png "$dir/before.png" > "$dir/b"
python3 "$readimg" png "$dir/during.png" > "$dir/d"
pixel() { sed -n "$(($3 + 2))p" "$1" | cut -d' ' -f$(($2 + 1)); }
[ "$(pixel "$dir/b" 401 173)" != "$(pixel "$dir/d" 401 173)" ] || fail "the thumb did not leave its place"
[ "$(pixel "$dir/b" 310 168)" != "$(pixel "$dir/d" 310 168)" ] || fail "the thumb did not reach the middle"
echo "slider xvfb probe: all checks passed"

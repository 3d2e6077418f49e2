#!/usr/bin/env bash
# The probe program on the SDL2 backend in a real X server (Xvfb): the window opens, a screenshot
# of the screen shows its pixels, and a click sent with xdotool reaches the stand-in button.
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
HOME=$dir FWK_BACKEND=sdl "$probe" > "$dir/out" 2>&1 &
pid=$!
trap 'kill "$pid" 2> /dev/null || true' EXIT
mapped() { timeout 10 xdotool search --name '^winprobe$' > /dev/null 2>&1; }
# The first draws take their time on a slow machine: shoot until the button shows.
button_shown() {
  timeout 10 import -window root -depth 8 "png24:$dir/shot.png" \
    && python3 "$readimg" png "$dir/shot.png" | sed -n 182p | cut -d' ' -f231 | grep -q FFFF0000
}
wait_for 30 "the winprobe window" mapped
wait_for 30 "the red button on the screen at 230,180" button_shown
xdotool mousemove 230 180 click 1
wait_for 20 "winprobe to end after the click on its button" ended "$pid"
wait "$pid" || true
INSIDE
status=0
in_xvfb 90 800x600x24 bash "$dir/inside.sh" "$probe" "$dir" "$readimg" || status=$?
cat "$dir/out"

fail() { echo "FAILED: $*"; exit 1; }
[ "$status" = 0 ] || fail "the run in the X server ended with status $status"
grep -q "clicked 801 at 30,30" "$dir/out" || fail "the xdotool click did not reach the button"
grep -qx "ended 0" "$dir/out" || fail "the program did not end cleanly"
python3 "$readimg" png "$dir/shot.png" > "$dir/pixels"
pixel() { sed -n "$(($2 + 2))p" "$dir/pixels" | cut -d' ' -f$(($1 + 1)); }
# The window's content lies at 200,150: the button's red at 230,180, the blue band at 210,245.
[ "$(pixel 230 180)" = "FFFF0000" ] || fail "screenshot at the button: $(pixel 230 180)"
[ "$(pixel 210 245)" = "FF0000FF" ] || fail "screenshot at the band: $(pixel 210 245)"
echo "xvfb probe: all checks passed"

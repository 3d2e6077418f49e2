#!/usr/bin/env bash
# The menu probe on the SDL2 backend in a real X server (Xvfb): the bar shows across its window,
# a click with xdotool on "File" opens the drop-down (a pop-up window of its own under the item),
# and a click on its last row, "Exit", plays "|EXIT;" once and ends the program.
# Skips (exit 77; fails under scripts/test) when Xvfb, xdotool or ImageMagick's import is missing. MENU_SHOTS names a
# folder to keep the screenshots in.
# Usage: menu_xvfb.sh PROBE READIMG
set -euo pipefail
. "$(dirname "$0")/../../../support/need-tools.sh"
. "$(dirname "$0")/../../../support/waits.sh"
need_tools Xvfb xdotool import convert python3
probe=$1
readimg=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

cat > "$dir/inside.sh" <<'INSIDE'
set -euo pipefail
. "$FWK_WAITS"
probe=$1 dir=$2
HOME=$dir FWK_BACKEND=sdl "$probe" > "$dir/out" 2>&1 &
pid=$!
trap 'kill "$pid" 2> /dev/null || true' EXIT
# Pixel X,Y of the screen differs from pixel X2,Y2 in a screenshot kept as SHOT. Fixed sleeps
# failed on a loaded machine: a click sent before the drop-down was mapped went to the window
# under it.
pixels_differ() {
  local shot=$1 x=$2 y=$3 x2=$4 y2=$5 a b
  timeout 10 import -window root -depth 8 "png24:$dir/$shot" || return 1
  a=$(convert "$dir/$shot" -format "%[pixel:p{$x,$y}]" info:)
  b=$(convert "$dir/$shot" -format "%[pixel:p{$x2,$y2}]" info:)
  [ "$a" != "$b" ]
}
# The bar is drawn when its top rows (from y 150) differ from the plain content below it (y 300).
wait_for 40 "the menu bar on the screen (230,152 unlike 230,300)" pixels_differ bar.png 230 152 230 300
# "File" is the first item of the bar, along the top of the window's content at (200, 150).
xdotool mousemove 215 162 click 1
# The drop-down covers the plain content at (230, 300) once it shows.
wait_for 30 "the drop-down under File (230,300 unlike 560,300)" pixels_differ dropdown.png 230 300 560 300
sleep 0.3
# The drop-down's rows are 28 pixels from 4 below its top edge; "Exit" is the ninth.
xdotool mousemove 240 420
sleep 0.3
timeout 10 import -window root -depth 8 "png24:$dir/hover.png"
xdotool click 1
wait_for 20 "menuprobe to end after Exit was chosen" ended "$pid"
wait "$pid" || true
INSIDE
status=0
in_xvfb 100 800x600x24 bash "$dir/inside.sh" "$probe" "$dir" || status=$?
grep -v '^Loading' "$dir/out" || true
if [ -n "${MENU_SHOTS:-}" ]; then cp "$dir"/*.png "$MENU_SHOTS"/; fi

fail() { echo "FAILED: $*"; exit 1; }
[ "$status" = 0 ] || fail "the run in the X server ended with status $status"
[ "$(grep '^key ' "$dir/out" | tr '\n' ' ')" = "key 27 key 69 key 88 key 73 key 84 key 13 " ] \
  || fail "the choice of Exit did not play |EXIT; once"
grep -qx "ended 0" "$dir/out" || fail "the program did not end cleanly"
pixel() { python3 "$readimg" png "$1" | sed -n "$(($3 + 2))p" | cut -d' ' -f$(($2 + 1)); }
# Below the bar the window is plain in the first shot and covered by the drop-down in the second.
[ "$(pixel "$dir/bar.png" 230 300)" != "$(pixel "$dir/dropdown.png" 230 300)" ] \
  || fail "no drop-down showed under File"
echo "menu xvfb probe: all checks passed"

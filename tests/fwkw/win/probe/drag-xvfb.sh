#!/usr/bin/env bash
# The drag probe on the SDL2 backend in a real X server (Xvfb), with another X client dragging
# over it (xdndsource, a drag source of the XDND protocol): the drag enters window A, crosses to
# window B and is dropped there. Each window the drag enters makes its document the drag
# document and the current one and shows the drag highlight (screenshots) until the drag
# leaves; the drop brings the text and the HTML (page, image and title) at the drop point, both
# in one drop. A second drag, of two files and HTML, is one drop of three items.
# Skips (exit 77; fails under scripts/test) when Xvfb, xdotool or ImageMagick is missing. DRAG_SHOTS names a folder to
# keep the screenshots in.
# Usage: drag-xvfb.sh PROBE XDNDSOURCE
set -euo pipefail
. "$(dirname "$0")/../../../support/need-tools.sh"
. "$(dirname "$0")/../../../support/waits.sh"
need_tools Xvfb xdotool import convert
probe=$1
source=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

cat > "$dir/inside.sh" <<'INSIDE'
set -euo pipefail
. "$FWK_WAITS"
probe=$1 source=$2 dir=$3
HOME=$dir FWK_BACKEND=sdl "$probe" > "$dir/out" 2>&1 &
pid=$!
spid=
trap 'kill "$pid" $spid 2> /dev/null || true' EXIT
# The colour of screen pixel X,Y in SHOT.
pixel() { convert "$dir/$1" -format "%[hex:p{$2,$3}]" info:; }
# The screenshot's pixel X,Y is (or, with "not", is no longer) COLOUR; the screenshot stays as
# SHOT.
shot_pixel() {
  local shot=$1 x=$2 y=$3 how=$4 colour=$5 got
  timeout 10 import -window root -depth 8 "png24:$dir/$shot" || return 1
  got=$(pixel "$shot" "$x" "$y")
  if [ "$how" = is ]; then [ "$got" = "$colour" ]; else [ "$got" != "$colour" ]; fi
}
wait_pixel() { wait_for 20 "the screen's pixel $2,$3 ($4 $5, in $1)" shot_pixel "$@"; }
wait_line() { wait_for 20 "the line \"$1\" from dragprobe" has_line "$1" "$dir/out"; }
# Window A's content is at 100,100 and B's at 400,100, 200x150 each.
wait_pixel before.png 101 101 is 336699
wait_pixel before.png 401 101 is 996633
mkfifo "$dir/commands"
"$source" < "$dir/commands" > "$dir/source" 2>&1 &
spid=$!
exec 3> "$dir/commands"
echo "move 150 150" >&3
wait_line "current document A, drag document A"
wait_pixel over-a.png 101 101 not 336699
echo "move 450 160" >&3
wait_line "current document B, drag document B"
wait_pixel over-b.png 401 101 not 996633
echo "move 460 170" >&3
echo "drop" >&3
wait_line "title Sunset at sea"
wait_line "text dragged words"
wait_pixel dropped.png 401 101 is 996633
exec 3>&-
wait_for 20 "xdndsource to end after its drop" ended "$spid"
wait "$spid" || true
mkfifo "$dir/commands2"
"$source" files < "$dir/commands2" > "$dir/source2" 2>&1 &
spid=$!
exec 3> "$dir/commands2"
echo "move 450 160" >&3
echo "move 470 180" >&3
echo "drop" >&3
wait_line "items 3"
exec 3>&-
wait_for 20 "xdndsource to end after its drop" ended "$spid"
wait "$spid" || true
kill "$pid" 2> /dev/null || true
wait "$pid" || true
INSIDE
status=0
in_xvfb 100 800x600x24 bash "$dir/inside.sh" "$probe" "$source" "$dir" || status=$?
grep -v '^Loading' "$dir/out" || true
cat "$dir/source" "$dir/source2" 2> /dev/null || true
if [ -n "${DRAG_SHOTS:-}" ]; then cp "$dir"/*.png "$DRAG_SHOTS"/; fi

fail() { echo "FAILED: $*"; exit 1; }
[ "$status" = 0 ] || fail "the run in the X server ended with status $status"
[ "$(grep '^current document' "$dir/out" | head -2 | tr '\n' '|')" \
  = "current document A, drag document A|current document B, drag document B|" ] || fail "documents of the drag"
grep -q "^finished 1$" "$dir/source" || fail "the drop was not taken"
# One drop per drag, where the drag was let go (460,170 on the screen is 60,70 in B), with all
# its items.
[ "$(grep "^drop at" "$dir/out" | tr '\n' '|')" = "drop at 60,70|drop at 70,80|" ] \
  || fail "not one drop per drag: $(grep "^drop at" "$dir/out" | tr '\n' '|')"
grep -A1 -x "drop at 70,80" "$dir/out" | grep -q -x "items 3" || fail "the files and HTML dropped together"
grep -q "^finished 1$" "$dir/source2" || fail "the drop of files was not taken"
grep -A1 -x "drop at 60,70" "$dir/out" | grep -q -x "items 2" || fail "the drop's items"
grep -A5 -x "drop at 60,70" "$dir/out" | grep -q -x "text dragged words" || fail "the text"
grep -A5 -x "drop at 60,70" "$dir/out" | grep -q -x "source http://example.com/gallery.html" || fail "the page"
grep -A5 -x "drop at 60,70" "$dir/out" | grep -q -x "image http://example.com/sea.png" || fail "the image"

pixel() { convert "$dir/$1" -format "%[hex:p{$2,$3}]" info:; }
band=$(pixel over-a.png 101 101)
[ "$(pixel over-a.png 250 175)" = 336699 ] || fail "the highlight covers A's middle"
[ "$(pixel over-a.png 401 101)" = 996633 ] || fail "B is highlighted while the drag is over A"
[ "$(pixel over-b.png 401 101)" = "$band" ] || fail "B's highlight: $(pixel over-b.png 401 101)"
[ "$(pixel over-b.png 599 249)" = "$band" ] || fail "B's highlight at its far corner: $(pixel over-b.png 599 249)"
[ "$(pixel over-b.png 101 101)" = 336699 ] || fail "A's highlight stayed after the drag left it"
[ "$(pixel dropped.png 599 249)" = 996633 ] || fail "B's highlight stayed after the drop"
echo "drag probe under Xvfb: all checks passed"

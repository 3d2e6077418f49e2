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
need_tools Xvfb xdotool import convert
probe=$1
source=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

cat > "$dir/inside.sh" <<'INSIDE'
set -euo pipefail
probe=$1 source=$2 dir=$3
HOME=$dir FWK_BACKEND=sdl "$probe" > "$dir/out" 2>&1 &
pid=$!
# The colour of screen pixel X,Y in SHOT.
pixel() { convert "$dir/$1" -format "%[hex:p{$2,$3}]" info:; }
# Waits (up to 20 s: a loaded machine is slow) until the screenshot's pixel X,Y is (or, with
# "not", is no longer) COLOUR; the last screenshot stays as SHOT.
wait_pixel() {
  local shot=$1 x=$2 y=$3 how=$4 colour=$5 got
  for _ in $(seq 80); do
    import -window root -depth 8 "png24:$dir/$shot"
    got=$(pixel "$shot" "$x" "$y")
    if [ "$how" = is ] && [ "$got" = "$colour" ]; then return 0; fi
    if [ "$how" = not ] && [ "$got" != "$colour" ]; then return 0; fi
    sleep 0.25
  done
  echo "timed out waiting for $shot at $x,$y ($how $colour, got $got)" >> "$dir/out"
}
# Waits (up to 20 s) for a line of the program's output.
wait_line() {
  for _ in $(seq 200); do
    grep -qx "$1" "$dir/out" && return 0
    sleep 0.1
  done
  echo "timed out waiting for: $1" >> "$dir/out"
}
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
wait "$spid" || true
kill "$pid" 2> /dev/null || true
wait "$pid" || true
INSIDE
"$(dirname "$0")/../../../../scripts/with-xvfb" 800x600x24 bash "$dir/inside.sh" "$probe" "$source" "$dir"
grep -v '^Loading' "$dir/out" || true
cat "$dir/source" "$dir/source2" 2> /dev/null || true
if [ -n "${DRAG_SHOTS:-}" ]; then cp "$dir"/*.png "$DRAG_SHOTS"/; fi

fail() { echo "FAILED: $*"; exit 1; }
! grep -q "timed out" "$dir/out" || fail "$(grep 'timed out' "$dir/out" | head -1)"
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

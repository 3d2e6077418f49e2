#!/usr/bin/env bash
# The drag probe headless, driven by an event script: a drag from another program enters window
# A, crosses to window B and leaves, then two files with HTML (one drop) and text are dropped on
# B. Each window it enters
# makes its document the drag document and the current one and shows the drag highlight (a band
# along its edges) until the drag leaves; the dropped HTML gives its page, image and title.
# DRAG_SHOTS names a folder to keep the snapshots in.
# Usage: drag-headless.sh PROBE READIMG
set -euo pipefail
probe=$1
readimg=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export HOME=$dir FWK_BACKEND=headless
unset XDG_CONFIG_HOME XDG_DATA_HOME

# Window A's content is at 100,100 and B's at 400,100 on the screen, 200x150 each.
cat > "$dir/script" <<SCRIPT
wait-visible 1 2000
snap $dir/before.png
drag-enter 150 150
snap $dir/over-a.png
drag-move 450 160
snap $dir/over-b.png
drag-leave
snap $dir/left.png
drop-item file /tmp/one.txt
drop-item file /tmp/two.txt
drop 460 170 html SourceURL: http://example.com/gallery.html\r\n<img src="http://example.com/sea.png" alt="Sea"><span class="desc">Sunset at sea" by Ann</span>
drop 410 120 text dragged words
SCRIPT
FWK_EVENT_SCRIPT=$dir/script "$probe" > "$dir/out"
cat "$dir/out"
if [ -n "${DRAG_SHOTS:-}" ]; then cp "$dir"/*.png "$DRAG_SHOTS"/; fi

fail() { echo "FAILED: $*"; exit 1; }
[ "$(grep '^current document' "$dir/out" | head -2 | tr '\n' '|')" \
  = "current document A, drag document A|current document B, drag document B|" ] || fail "documents of the drag"
grep -A4 -x "drop at 60,70" "$dir/out" | tr '\n' '|' | grep -qx \
  "drop at 60,70|items 3|source http://example.com/gallery.html|image http://example.com/sea.png|title Sunset at sea|" \
  || fail "the dropped HTML"
grep -A2 -x "drop at 10,20" "$dir/out" | tr '\n' '|' | grep -qx "drop at 10,20|items 1|text dragged words|" \
  || fail "the dropped text"
grep -qx "ended 0" "$dir/out" || fail "the program did not end cleanly"

# Snapshots of the front window: B (opened last), A once the drag brought it to the front, then
# B again. The band shows along the edges while the drag is over the window and is gone once it
# left.
pixel() { python3 "$readimg" png "$dir/$1" | sed -n "$(($3 + 2))p" | cut -d' ' -f$(($2 + 1)); }
[ "$(pixel before.png 1 1)" = "FF996633" ] || fail "window B before the drag: $(pixel before.png 1 1)"
band=$(pixel over-a.png 1 1)
[ "$band" != "FF336699" ] || fail "no highlight on A"
[ "$(pixel over-a.png 100 75)" = "FF336699" ] || fail "the highlight covers A's middle"
[ "$(pixel over-b.png 198 148)" = "$band" ] || fail "no highlight on B: $(pixel over-b.png 198 148)"
[ "$(pixel left.png 198 148)" = "FF996633" ] || fail "the highlight stayed on B: $(pixel left.png 198 148)"
echo "drag probe headless: all checks passed"

#!/usr/bin/env bash
# docprobe on the SDL2 backend in a real X server (Xvfb): the desktop's save dialog (zenity) is
# driven with xdotool. A typed name with non-ASCII letters reaches the dialog's owner in
# DLG_FILE_NAME as UTF-8; Escape gives DLG_FILE_CANCEL with the dialog's kind, 2. Without zenity
# the dialog is a log line and the cancel notice.
# Skips (exit 77; fails under scripts/test) when Xvfb, xdotool or zenity is missing.
# Usage: xvfb.sh DOCPROBE
set -euo pipefail
. "$(dirname "$0")/../../support/need-tools.sh"
. "$(dirname "$0")/../../support/waits.sh"
need_tools Xvfb xdotool zenity
probe=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

cat > "$dir/cmds.txt" <<CMDS
dialog saveas $dir/proposed.txt
wait-dialog 20000
dialog saveas $dir/proposed.txt
wait-dialog 20000
CMDS

cat > "$dir/inside.sh" <<'INSIDE'
set -euo pipefail
. "$FWK_WAITS"
probe=$1 dir=$2
HOME=$dir FWK_BACKEND=sdl "$probe" --commands="$dir/cmds.txt" > "$dir/out" 2>&1 &
pid=$!
trap 'kill "$pid" 2> /dev/null || true' EXIT
wid=
chooser_shown() {
  wid=$(timeout 10 xdotool search --name '^Save As$' 2> /dev/null | head -1)
  [ -n "$wid" ]
}
# xdotool search answers 1 when it finds no such window.
chooser_gone() {
  local found=0
  timeout 10 xdotool search --name '^Save As$' > /dev/null 2>&1 || found=$?
  [ "$found" = 1 ]
}
# The chooser's window, focused and ready for keys (X may give the next chooser the same id).
chooser() {
  wait_for 25 "zenity's Save As window" chooser_shown
  sleep 1
  timeout 10 xdotool windowfocus --sync "$wid"
}
chooser
xdotool key ctrl+a
xdotool type --delay 40 "Grüße.txt"
sleep 0.3
xdotool key Return
wait_for 15 "the first Save As window to close after Return" chooser_gone
chooser
xdotool key Escape
wait_for 25 "docprobe to end after Escape closed the second chooser" ended "$pid"
wait "$pid" || true
# Without zenity: a log line and the cancel notice.
printf 'dialog 2\nsleep 200\n' > "$dir/cmds2.txt"
HOME=$dir FWK_BACKEND=sdl FWK_ZENITY=/nonexistent/zenity timeout 25 "$probe" --commands="$dir/cmds2.txt" \
  > "$dir/out2" 2>&1 || true
INSIDE
status=0
in_xvfb 120 1024x768x24 bash "$dir/inside.sh" "$probe" "$dir" || status=$?
cat "$dir/out"
[ "$status" = 0 ] || { echo "FAILED: the run in the X server ended with status $status"; exit 1; }
grep -qxF "owner 0x4365 2 $dir/Grüße.txt" "$dir/out" || { echo "FAILED: the typed name did not arrive"; exit 1; }
grep -qxF "owner 0x4366 2" "$dir/out" || { echo "FAILED: Escape did not cancel"; exit 1; }
cat "$dir/out2"
grep -q "^File dialog: no desktop file chooser" "$dir/out2" || { echo "FAILED: no log line without zenity"; exit 1; }
grep -qxF "owner 0x4366 2" "$dir/out2" || { echo "FAILED: no cancel without zenity"; exit 1; }
echo "PASSED"

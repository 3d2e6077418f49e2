#!/usr/bin/env bash
# ctlprobe's alert on the SDL2 backend in a real X server (Xvfb): the borderless styled dialog is
# dragged by its title bar with xdotool, moves with the pointer (in steps of different sizes, then
# in two equal steps), and its OK button, clicked where it now is, ends it. Skips (exit 77; fails
# under scripts/test) when Xvfb or xdotool is missing.
# Usage: alert-xvfb.sh CTLPROBE
set -euo pipefail
. "$(dirname "$0")/../support/need-tools.sh"
. "$(dirname "$0")/../support/waits.sh"
need_tools Xvfb xdotool
probe=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

cat > "$dir/inside.sh" <<'INSIDE'
set -euo pipefail
. "$FWK_WAITS"
probe=$1 dir=$2
HOME=$dir FWK_BACKEND=sdl "$probe" alert "Drag me" "An alert on a real X server." > "$dir/out" 2>&1 &
pid=$!
trap 'kill "$pid" 2> /dev/null || true' EXIT
at() { wait_for "$2" "the alert to move to $1" has_line "alert at $1" "$dir/out"; }
at 50,50 30
sleep 0.5
# The alert opens at 50,50 (no pointer yet): its title bar is the top 28 pixels.
xdotool mousemove 150 60 mousedown 1 mousemove 200 90 mousemove 250 120 mousemove 300 160 mouseup 1
at 200,150 20
# Two equal steps, each one given time to move the window before the next: the pointer then
# lies at the same place inside the window at both, and both must count. The press waits long
# enough not to make a double click with the release before it.
sleep 1
xdotool mousemove 300 160 mousedown 1
sleep 0.3
xdotool mousemove 350 210
at 250,200 10
sleep 0.3
xdotool mousemove 400 260
sleep 0.5
xdotool mouseup 1
at 300,250 10
# OK lies 140,165 to 200,189 in the moved window.
xdotool mousemove 470 427 click 1
wait_for 20 "ctlprobe to end after OK was clicked" ended "$pid"
result=0
wait "$pid" || result=$?
echo "exit $result" >> "$dir/out"
INSIDE
status=0
in_xvfb 90 800x600x24 bash "$dir/inside.sh" "$probe" "$dir" || status=$?
grep -v '^\*\*\*\|^Loading' "$dir/out"

fail() { echo "FAILED: $*"; exit 1; }
[ "$status" = 0 ] || fail "the run in the X server ended with status $status"
grep -qx "alert at 50,50" "$dir/out" || fail "the alert did not open at 50,50"
grep -qx "alert at 200,150" "$dir/out" || fail "the drag did not move the alert by 150,100"
grep -qx "alert at 300,250" "$dir/out" || fail "two equal 50-px steps did not move the alert by 100,100"
grep -qx "alert closed" "$dir/out" || fail "OK did not close the alert"
grep -qx "exit 0" "$dir/out" || fail "the program did not end cleanly"
echo "alert under Xvfb: all checks passed"

#!/usr/bin/env bash
# The probe program headless, driven by an event script: the start-up and shutdown order, the
# visible controls, a click on the stand-in button, and a snapshot read back by Python with the
# window's top row at the top. A failed wait ends the program with status 2 and one line.
# Usage: headless.sh PROBE READIMG
set -euo pipefail
probe=$1
readimg=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export HOME=$dir FWK_BACKEND=headless
unset XDG_CONFIG_HOME XDG_DATA_HOME

cat > "$dir/script" <<SCRIPT
wait-visible 801 2000
dump
snap $dir/win.png
click 30 30
SCRIPT
FWK_EVENT_SCRIPT=$dir/script "$probe" > "$dir/out"
cat "$dir/out"

fail() { echo "FAILED: $*"; exit 1; }
grep -qx "801 0x30005 20,20,80,50" "$dir/out" || fail "dump line of the button"
grep -qx "802 0x30005 0,80,160,100" "$dir/out" || fail "dump line of the band"
grep -qx "clicked 801 at 30,30" "$dir/out" || fail "the click did not reach the button"
# Start-up: the subscription list, the session and style managers, the e-mail account stub, the
# font managers, the control factory, the menu manager, the installation-instance data, the image
# cache, the print and document managers, the close list, then a fresh timer manager.
[ "$(grep '^start:' "$dir/out" | tr '\n' ' ')" = "start: made 31 start: made 18 start: made 49 start: made 44 start: made 25 start: made 36 start: made 13 start: made 9 start: made 19 start: made 26 start: made 15 start: made 8 start: made close list start: released 30 start: made 30 " ] \
  || fail "start-up order"
# Shutdown: the settings, the window manager with its services, then the core in its order.
expected="59 3 25 36 31 30 6 23 5 90 48 32 57 34 28 12 4 7 2 "
[ "$(sed -n 's/^released //p' "$dir/out" | tr '\n' ' ')" = "$expected" ] || fail "shutdown order"
grep -qx "ended 0" "$dir/out" || fail "RunWinApp's result"

python3 "$readimg" png "$dir/win.png" > "$dir/pixels"
[ "$(sed -n 1p "$dir/pixels")" = "160 100" ] || fail "snapshot size"
pixel() { sed -n "$(($2 + 2))p" "$dir/pixels" | cut -d' ' -f$(($1 + 1)); }
[ "$(pixel 30 30)" = "FFFF0000" ] || fail "button pixel $(pixel 30 30)"
[ "$(pixel 0 99)" = "FF0000FF" ] || fail "bottom row $(pixel 0 99): the snapshot is upside down"
[ "$(pixel 0 0)" != "FF0000FF" ] || fail "top row is the bottom band: the snapshot is upside down"

echo "wait-visible 999 50" > "$dir/script"
status=0
FWK_EVENT_SCRIPT=$dir/script "$probe" > "$dir/out" || status=$?
[ "$status" = 2 ] || fail "a failed wait ended with status $status"
[ "$(grep -c 'event script' "$dir/out")" = 1 ] || fail "one line for the failed wait"
grep -qx "event script: failed: wait-visible 999 50" "$dir/out" || fail "the failed wait's line"
echo "headless probe: all checks passed"

#!/usr/bin/env bash
# The installer with a display that does not answer: the display is opened while the installer
# starts, and when it cannot be, the installer ends at once with status 1 and says so, instead of
# running with no window or waiting for ever.
# Usage: no-display.sh SETUP
set -euo pipefail
setup=$1
source "$(dirname "$0")/installed-copy.sh"
status=0
HOME=$dir/home FWK_BACKEND=sdl DISPLAY=:65001 WAYLAND_DISPLAY=/nonexistent/wayland-socket \
  timeout 30 "$dir/setup" > "$dir/out" 2>&1 || status=$?

fail() { cat "$dir/out"; echo "FAILED: $*"; exit 1; }
[ "$status" -eq 1 ] || fail "exit status $status, not 1"
grep -q "SDL: cannot open the display" "$dir/out" || fail "SDL's reason is not said"
grep -q "No window backend could start." "$dir/out" || fail "the framework's error is not said"
echo "the installer ends with status 1 when the display does not answer"

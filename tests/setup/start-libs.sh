#!/usr/bin/env bash
# The installer, headless, up to its welcome page: the loader's own account (LD_DEBUG=libs) shows
# that SDL2, libX11, libtiff, libjpeg and cairo are not loaded at start; they are opened when the
# SDL backend is chosen, a TIFF or JPEG is first read or a print job begins.
# Usage: start-libs.sh SETUP
set -euo pipefail
setup=$1
source "$(dirname "$0")/installed-copy.sh"
echo "wait-visible 810" > "$dir/script.txt"
HOME=$dir/home FWK_BACKEND=headless FWK_EVENT_SCRIPT=$dir/script.txt LD_DEBUG=libs \
  "$dir/setup" > "$dir/out" 2>&1 || true

fail() { echo "FAILED: $*"; exit 1; }
grep -q "Setup page: welcome" "$dir/out" || { cat "$dir/out"; fail "the welcome page did not show"; }
grep -q "calling init: .*libpng16" "$dir/out" || fail "no loader account (LD_DEBUG) in the output"
if grep -E "calling init: .*(libSDL2|libX11|libtiff|libcairo|libjpeg)" "$dir/out"; then
  fail "a library that is opened only when used (above) was loaded at a headless start"
fi
echo "the installer starts headless without SDL2, libX11, libtiff, libjpeg and cairo"

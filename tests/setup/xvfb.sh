#!/usr/bin/env bash
# The installer on the SDL2 backend in a real X server (Xvfb), clicked through with xdotool by
# scripts/demo --walk: it must end with status 0 after installing the demo package exactly, with
# a screenshot of each page it passed. Skips (exit 77) when xvfb-run, xdotool or import is missing.
# Usage: xvfb.sh SETUP SOURCE_ROOT
set -euo pipefail
for tool in xvfb-run xdotool import identify; do
  command -v "$tool" > /dev/null || { echo "SKIPPED: $tool is missing"; exit 77; }
done
setup=$1
src=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/app" "$dir/home"
cp "$setup" "$(dirname "$setup")/setup.dat" "$dir/app/"

# In a sanitizer build: the desktop libraries that SDL2 loads (D-Bus, X11) keep blocks to the
# end, so leaks are not looked for here; the headless runs of the same program look for ours.
export ASAN_OPTIONS=detect_leaks=0

fail() { echo "FAILED: $*"; cat "$dir/out/setup.log" 2> /dev/null || true; exit 1; }
status=0
HOME=$dir/home xvfb-run -a -s "-screen 0 1024x768x24" "$src/scripts/demo" --walk "$dir/app" "$dir/out" || status=$?
[ "$status" = 0 ] || fail "the installer ended with status $status"

for page in page-1-welcome page-3-agreement page-5-options page-7-finished; do
  [ "$(identify -format '%wx%h' "$dir/out/$page.png")" = 702x473 ] || fail "no screenshot $page"
done
installed=$dir/home/.local/opt/QolmDemo
for f in README.txt bin/qolm-demo doc/guide.txt examples/hello.txt examples/shapes.csv; do
  cmp -s "$src/setup/demo/payload/$f" "$installed/$f" || fail "$f is not installed as packaged"
done
[ "$(stat -c %a "$installed/bin/qolm-demo")" = 755 ] || fail "bin/qolm-demo is not 0755"
grep -q '^Version=1.0 RC build 0381$' "$dir/home/.config/setup/settings.ini" || fail "no settings stamp"
echo "setup under Xvfb: all checks passed"

#!/usr/bin/env bash
# The installer on the SDL2 backend in a real X server (Xvfb), driven with xdotool by scripts/demo
# as a user would, with a screenshot of each page it passed:
#  1. the demo package clicked through with the mouse: status 0, installed exactly, and a window
#     whose size the user cannot change;
#  2. the example package (with an install password) with keys alone: Return, the password typed,
#     Tab, Space on the first option box, Escape on the finished page: status 0, that option's
#     files left out;
#  3. a large package made here with keys alone, Return pressed twice on the options page: the
#     second Return does not stop the run; the progress bar's fill (its colour along the bar's
#     middle row) grows on the screen while the run lasts, and Escape stops it on the failure
#     page, no file half-written.
# Skips (exit 77; fails under scripts/test) when Xvfb, xdotool, xprop or ImageMagick is missing.
# Usage: xvfb.sh SETUP SOURCE_ROOT
set -euo pipefail
. "$(dirname "$0")/../support/need-tools.sh"
. "$(dirname "$0")/../support/waits.sh"
need_tools Xvfb xdotool xprop import identify convert
setup=$1
src=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# In a sanitizer build: the desktop libraries that SDL2 loads (D-Bus, X11) keep blocks to the
# end, so leaks are not looked for here; the headless runs of the same program look for ours.
export ASAN_OPTIONS=detect_leaks=0

log=
fail() { echo "FAILED: $*"; [ -z "$log" ] || cat "$log"; exit 1; }
# Runs one walk of scripts/demo in its own X server, home and program folder, its waits ended
# after 130 s; its status in status, the installer's log in log.
walk() {
  local name=$1 package=$2 mode=$3
  shift 3
  mkdir -p "$dir/$name/app" "$dir/$name/home"
  cp "$setup" "$dir/$name/app/setup"
  cp "$package" "$dir/$name/app/setup.dat"
  log=$dir/$name/out/setup.log
  status=0
  HOME=$dir/$name/home in_xvfb 130 1024x768x24 "$src/scripts/demo" "$mode" "$dir/$name/app" \
    "$dir/$name/out" "$@" || status=$?
}
shots() {
  local out=$1 page
  shift
  for page in "$@"; do
    [ "$(identify -format '%wx%h' "$out/$page.png" 2> /dev/null)" = 702x473 ] || fail "no screenshot $page"
  done
}

# 1. The demo package, clicked.
walk demo "$(dirname "$setup")/setup.dat" --walk
[ "$status" = 0 ] || fail "the demo walk ended with status $status"
shots "$dir/demo/out" page-1-welcome page-3-agreement page-4-options page-6-finished
installed=$dir/demo/home/.local/opt/QolmDemo
for f in README.txt bin/qolm-demo doc/guide.txt examples/hello.txt examples/shapes.csv; do
  cmp -s "$src/setup/demo/payload/$f" "$installed/$f" || fail "$f is not installed as packaged"
done
[ "$(stat -c %a "$installed/bin/qolm-demo")" = 755 ] || fail "bin/qolm-demo is not 0755"
grep -q '^Version=1.0 RC build 0381$' "$dir/demo/home/.config/setup/settings.ini" || fail "no settings stamp"
grep -q 'minimum size: 702 by 473' "$dir/demo/out/hints.txt" && grep -q 'maximum size: 702 by 473' "$dir/demo/out/hints.txt" \
  || fail "the window can be resized: $(cat "$dir/demo/out/hints.txt")"

# 2. The example package, keys only.
walk keys "$(dirname "$setup")/example.dat" --keys qolm
[ "$status" = 0 ] || fail "the keys-only walk ended with status $status"
shots "$dir/keys/out" page-1-welcome page-2-password page-3-agreement page-4-options page-6-finished
example=$dir/keys/home/.local/opt/QolmExample
cmp -s "$src/setup/example/payload/doc/manual.txt" "$example/doc/manual.txt" || fail "the example is not installed"
[ ! -e "$example/samples" ] || fail "the unticked option's files were installed"
! grep -q 'wrong install password' "$log" || fail "Tab submitted the password"

# 3. A large package: items of 4 MiB that inflate from a few kilobytes each. On an idle machine
# the walk's shots and Escape come after about 130 of them; a loaded one installs further before
# they do, hence three times that.
count=480
big=$dir/big
bash "$(dirname "$0")/big-package.sh" "$setup" "$src" "$big" "$count" || fail "mkpack"
walk cancel "$big/setup.dat" --cancel
[ "$status" = 1 ] || fail "the cancelled walk ended with status $status"
shots "$dir/cancel/out" page-5-installing page-7-failure
[ -e "$dir/cancel/out/bar-running.txt" ] || fail "the install ended before the bar was read twice"
# The bar's filled width in each shot, as the walk measured it: the pixels of its fill colour
# along its middle row.
fill1=$(cat "$dir/cancel/out/bar-1.txt" 2> /dev/null || echo 0)
fill2=$(cat "$dir/cancel/out/bar-2.txt" 2> /dev/null || echo 0)
[ "$fill1" -gt 0 ] || fail "the progress bar shows no fill on the screen"
[ "$fill2" -gt "$fill1" ] || fail "the progress bar's fill did not grow on the screen ($fill1, then $fill2 pixels)"
grep -q '^Setup: the install was cancelled$' "$log" || fail "Escape did not cancel the install"
files=$(bash "$(dirname "$0")/big-package.sh" --count "$big" "$dir/cancel/home/.local/opt/Big") || fail "$files"
[ "$files" -lt "$count" ] || fail "the run went on to its end"
echo "setup under Xvfb: all checks passed (the cancel came after $files of $count files)"

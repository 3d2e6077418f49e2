#!/usr/bin/env bash
# Our programs on the SDL2 backend in a real X server (Xvfb) against a hostile X client
# (xhostile), one attack per run of ctlprobe clip:
#   enter     an XdndEnter whose source window does not exist
#   drop      an XdndDrop whose window field names no window
#   request   a clipboard request naming our own clipboard window as the requestor, its INCR
#             answer read to the end
#   trickle   a clipboard owner that sends its image a byte every 2 s, pasted from
#   targets   a clipboard owner whose target list is 1,000,000 atoms that do not exist, pasted from
# After each the probe still answers: a copy from it reaches xclip within 3 s, a 5 MiB PNG
# copied by xclip pastes in whole, and it quits within 1 s. Then the installer, sent the bad
# XdndEnter while it installs a large package, reaches its finished page with every file.
# Skips (exit 77; fails under scripts/test) when Xvfb, xclip, xdotool or python3 is missing.
# Usage: hostile-xvfb.sh CTLPROBE XHOSTILE SETUP SOURCE_ROOT
set -euo pipefail
. "$(dirname "$0")/../support/need-tools.sh"
need_tools Xvfb xclip xdotool python3
probe=$(realpath "$1") hostile=$(realpath "$2") setup=$(realpath "$3") src=$(realpath "$4")
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export ASAN_OPTIONS=detect_leaks=0

python3 "$here/noise-png.py" 1280 1024 "$dir/big.png"
# A package large enough that the install lasts a while: 100 files of 4 MiB.
bash "$here/../setup/big-package.sh" "$setup" "$src" "$dir/app" 100
cp "$setup" "$dir/app/setup"

cat > "$dir/inside.sh" <<'INSIDE'
set -uo pipefail
hostile=$1 dir=$2 probe=$3
cd "$dir"
# A probe that died must not end this script with it: the next attacks still run.
trap '' PIPE
ms() { date +%s%3N; }
# Sends one line to the probe and writes its answer to the transcript.
ask() {
  local answer=
  { echo "$1" >&"$in" && read -r -t 60 answer <&"$out"; } 2> /dev/null || answer="(no answer)"
  echo "$name: $1 -> $answer" >> transcript
}
# Waits (up to 10 s) for the hostile owner to own the clipboard.
owner() {
  for _ in $(seq 100); do
    grep -qx owner "$name.hostile" && return 0
    sleep 0.1
  done
}
run() {
  name=$1
  coproc PROBE { HOME=$dir FWK_BACKEND=sdl "$probe" clip 2> "$dir/$name.log"; }
  pid=$PROBE_PID in=${PROBE[1]} out=${PROBE[0]}
  ask "window hostile-target"
  ask "pump 300"
  local hpid=
  case $name in
    enter | drop) "$hostile" "$name" hostile-target > "$name.hostile" 2>&1 ;;
    request) ask "put-image big.png"; "$hostile" request image/png > "$name.hostile" 2>&1 ;;
    trickle) "$hostile" trickle > "$name.hostile" 2>&1 & hpid=$!; owner; ask "get-image $name-in.png" ;;
    targets) "$hostile" targets 1000000 > "$name.hostile" 2>&1 & hpid=$!; owner; ask "get-image $name-in.png" ;;
  esac
  ask "pump 500"
  ask "put-text copied after $name"
  local got
  got=$(timeout 3 xclip -selection clipboard -o 2> /dev/null | head -c 100 | tr -c '[:print:]' '?')
  echo "$name: xclip got ${got:-(nothing within 3 s)}" >> transcript
  timeout 60 xclip -selection clipboard -i -t image/png big.png
  sleep 0.2
  ask "get-image $name-big.png"
  local start
  start=$(ms)
  echo quit >&"$in" 2> /dev/null
  wait "$pid"
  echo "$name: exit $? after $(($(ms) - start)) ms" >> transcript
  [ -z "$hpid" ] || kill "$hpid" 2> /dev/null
  [ -z "$hpid" ] || wait "$hpid" 2> /dev/null
}
for attack in enter drop request trickle targets; do run "$attack"; done

# The installer, keys only to the install, the bad enter while it runs.
HOME=$dir/home FWK_BACKEND=sdl "$dir/app/setup" > setup.log 2>&1 &
pid=$!
page() {
  for _ in $(seq 600); do
    grep -qx "Setup page: $1" setup.log && return 0
    sleep 0.05
  done
  echo "setup: no $1 page" >> transcript
}
key() { xdotool mousemove 200 200 key "$@"; }
page welcome && key Return
page agreement && key Return
page options && key Return
page installing
"$hostile" enter Setup > setup.hostile 2>&1
grep -qx "Setup page: finished" setup.log && echo "setup: finished before the enter" >> transcript
start=$(ms)
page finished
echo "setup: finished $(($(ms) - start)) ms after the enter" >> transcript
xdotool mousemove 200 200 key Escape 2> /dev/null
wait "$pid"
echo "setup: exit $?" >> transcript
INSIDE
"$src/scripts/with-xvfb" 640x480x24 bash "$dir/inside.sh" "$hostile" "$dir" "$probe" || true
cat "$dir/transcript"

fail() { echo "FAILED: $*"; exit 1; }
line() { grep -F -- "$1" "$dir/transcript" | head -1; }
for attack in enter drop request trickle targets; do
  [ "$(line "$attack: xclip got")" = "$attack: xclip got copied after $attack" ] \
    || { cat "$dir/$attack.log"; fail "after $attack, our copy did not reach xclip within 3 s"; }
  [ "$(line "$attack: get-image $attack-big.png")" = "$attack: get-image $attack-big.png -> image 1280 1024" ] \
    || { cat "$dir/$attack.log"; fail "after $attack, the large image from xclip did not paste in"; }
  took=$(line "$attack: exit 0 after" | sed -n 's/.* after \([0-9]*\) ms$/\1/p')
  [ -n "$took" ] && [ "$took" -le 1000 ] || fail "after $attack, the probe did not quit cleanly within 1 s: $(line "$attack: exit")"
done
grep -qx "pieces 0" "$dir/request.hostile" || fail "the request naming our own window was served: $(cat "$dir/request.hostile")"
[ "$(line "trickle: get-image trickle-in.png")" = "trickle: get-image trickle-in.png -> none" ] || fail "the trickled paste"
[ "$(line "targets: get-image targets-in.png")" = "targets: get-image targets-in.png -> none" ] || fail "the huge target list"
! grep -q "setup: no \|finished before" "$dir/transcript" || { cat "$dir/setup.log"; fail "the installer's run"; }
[ "$(line "setup: exit")" = "setup: exit 0" ] || { cat "$dir/setup.log"; fail "the installer ended: $(line "setup: exit")"; }
files=$(bash "$here/../setup/big-package.sh" --count "$dir/app" "$dir/home/.local/opt/Big") || fail "$files"
[ "$files" = 100 ] || fail "$files of 100 files installed"
echo "hostile X client: all checks passed"

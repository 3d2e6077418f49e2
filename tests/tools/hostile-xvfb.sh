#!/usr/bin/env bash
# Our programs on the SDL2 backend in a real X server (Xvfb) against a hostile X client
# (xhostile), one attack per run of ctlprobe clip, each sent before the probe has used its
# clipboard:
#   enter       an XdndEnter whose source window does not exist
#   drop        an XdndDrop whose window field names no window
#   position    an XdndPosition whose source window does not exist, with no enter before it
#   enter-atom  an XdndEnter whose message offers an atom that does not exist
#   list-atom   an XdndEnter whose source's type list holds such an atom
#   html        a drag source that answers our request for its HTML with such a property
#   types       an XdndEnter whose source lists 300,000 types
#   big-drop    a drag source that drops a URI list of 32 MiB of file URLs: not accepted
#   incr-drop   a drag source that answers with 12,000 file URLs in INCR pieces of 64 KiB: one
#               drop of 12,000 items, accepted as a copy
#   refused     a drag source that refuses the request for its data: no drop, not accepted
#   positions   100,000 drag positions, sent without waiting: all answered within 5 s
#   clear       a SelectionClear for our clipboard forged by another client: xclip still
#               pastes our copy
#   request     a clipboard request naming our own clipboard window as the requestor, its INCR
#               answer read to the end
#   trickle     a clipboard owner that sends its image a byte every 2 s, pasted from
#   targets     a clipboard owner whose target list is 1,000,000 atoms that do not exist, pasted from
# After each the probe still answers: a copy from it reaches xclip within 3 s, a 5 MiB PNG
# copied by xclip pastes in whole, it quits within 1 s, and it has printed no X error. The
# drags that end with a position from the source are answered (XdndStatus), after the
# 300,000 types within 0.5 s; the big drop is finished within 1 s. Then the installer, sent each drag attack while it installs a
# large package, reaches its finished page with every file and prints no X error.
# Every wait is bounded, and all of them together by BUDGET seconds (default 240, well inside
# the test's ctest timeout); a wait that runs out says what it waited for.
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
export BUDGET=${BUDGET:-240}
attacks="enter drop position enter-atom list-atom html types big-drop incr-drop refused positions request trickle targets clear"

python3 "$here/noise-png.py" 1280 1024 "$dir/big.png"
# A package large enough that the install outlasts the attacks: 480 files of 4 MiB (an install
# of a few seconds).
bash "$here/../setup/big-package.sh" "$setup" "$src" "$dir/app" 480
cp "$setup" "$dir/app/setup"

cat > "$dir/inside.sh" <<'INSIDE'
set -uo pipefail
hostile=$1 dir=$2 probe=$3 attacks=$4
cd "$dir"
# A probe that died must not end this script with it: the next attacks still run.
trap '' PIPE
ms() { date +%s%3N; }
end=$(($(ms) + BUDGET * 1000))
# Seconds left of the budget, at most $1.
left() {
  local s=$(((end - $(ms)) / 1000))
  [ "$s" -lt "$1" ] || s=$1
  [ "$s" -gt 0 ] && echo "$s" || echo 0
}
# The same, at least 1 (for timeout, to which 0 is no limit).
limit() {
  local s
  s=$(left "$1")
  echo $((s > 0 ? s : 1))
}
# Sends one line to the probe.
tell() { echo "$1" >&"$in" 2> /dev/null; }
# Reads the probe's answer to LINE and writes it to the transcript.
answer() {
  local answer= t
  t=$(left 20)
  if [ "$t" = 0 ]; then
    answer="(not waited for: the ${BUDGET} s of the test were spent)"
  elif ! read -r -t "$t" answer <&"$out" 2> /dev/null; then
    answer="(no answer within $t s)"
  fi
  echo "$name: $1 -> $answer" >> transcript
}
ask() { tell "$1"; answer "$1"; }
# Waits (up to 10 s) for the hostile owner to own the clipboard.
owner() {
  local t
  t=$(left 10)
  for _ in $(seq $((t * 10))); do
    grep -qx owner "$name.hostile" && return 0
    sleep 0.1
  done
  echo "$name: the hostile owner did not own the clipboard within $t s" >> transcript
}
# Waits (up to 10 s) for process $1 to end, else kills it; writes "$2: exit STATUS after N ms"
# (counted from $3) or that it did not end.
ended() {
  local pid=$1 start=$3 status
  for _ in $(seq 200); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.05
  done
  if kill -0 "$pid" 2> /dev/null; then
    kill -9 "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
    echo "$2 did not end within 10 s (killed)" >> transcript
    return
  fi
  wait "$pid"
  status=$?
  echo "$2: exit $status after $(($(ms) - start)) ms" >> transcript
}
attack() {
  timeout "$(limit 30)" "$hostile" "$@" 2>&1 || echo "xhostile $*: ended with status $?"
}
# The attack, while the probe pumps: it reads X events only then, and the attack may wait for
# an answer.
pumped() {
  attack "$@" > "$name.hostile" &
  local apid=$!
  local answer
  while kill -0 "$apid" 2> /dev/null && [ "$(left 1)" != 0 ]; do
    if kill -0 "$pid" 2> /dev/null; then
      tell "pump 100"
      read -r -t "$(limit 20)" answer <&"$out" 2> /dev/null || sleep 0.1
    else
      sleep 0.1 # the probe has gone: the attack ends by itself
    fi
  done
  wait "$apid"
}
run() {
  name=$1
  if [ "$(left 1)" = 0 ]; then
    echo "$name: not run: the ${BUDGET} s of the test were spent" >> transcript
    return
  fi
  coproc PROBE { HOME=$dir FWK_BACKEND=sdl "$probe" clip 2> "$dir/$name.log"; }
  pid=$PROBE_PID in=${PROBE[1]} out=${PROBE[0]}
  ask "window hostile-target"
  ask "pump 300"
  local hpid=
  case $name in
    types) pumped types hostile-target 300000 ;;
    big-drop) pumped big-drop hostile-target 32 ;;
    incr-drop) pumped incr-drop hostile-target 12000 ;;
    positions) pumped positions hostile-target 100000 ;;
    clear)
      ask "put-text ours before the clear"
      attack clear > "$name.hostile"
      ask "pump 300"
      got=$(timeout "$(limit 3)" xclip -selection clipboard -o 2> /dev/null | head -c 100 | tr -c '[:print:]' '?')
      echo "$name: xclip after the clear got ${got:-(nothing within 3 s)}" >> transcript ;;
    request) ask "put-image big.png"; attack request image/png > "$name.hostile" ;;
    trickle) "$hostile" trickle > "$name.hostile" 2>&1 & hpid=$!; owner; ask "get-image $name-in.png" ;;
    targets) "$hostile" targets 1000000 > "$name.hostile" 2>&1 & hpid=$!; owner; ask "get-image $name-in.png" ;;
    *) pumped "$name" hostile-target ;;
  esac
  [ ! -s "$name.hostile" ] || sed "s/^/$name: xhostile: /" "$name.hostile" >> transcript
  ask "pump 500"
  ask "put-text copied after $name"
  local got
  got=$(timeout 3 xclip -selection clipboard -o 2> /dev/null | head -c 100 | tr -c '[:print:]' '?')
  echo "$name: xclip got ${got:-(nothing within 3 s)}" >> transcript
  timeout "$(limit 20)" xclip -selection clipboard -i -t image/png big.png
  sleep 0.2
  ask "get-image $name-big.png"
  tell quit
  ended "$pid" "$name" "$(ms)"
  [ -z "$hpid" ] || kill "$hpid" 2> /dev/null
  [ -z "$hpid" ] || wait "$hpid" 2> /dev/null
}
for attack in $attacks; do run "$attack"; done

# The installer, keys only to the install, every drag attack while it runs.
name=setup
HOME=$dir/home FWK_BACKEND=sdl "$dir/app/setup" > setup.log 2>&1 &
pid=$!
page() {
  local t
  t=$(left 30)
  for _ in $(seq $((t * 20))); do
    grep -qx "Setup page: $1" setup.log && return 0
    sleep 0.05
  done
  echo "setup: no $1 page within $t s" >> transcript
}
key() { xdotool mousemove 200 200 key "$@"; }
page welcome && key Return
page agreement && key Return
page options && key Return
page installing
# All in one run of the hostile client (a tenth of a second), so that the install outlasts them.
attack every Setup > setup.hostile
grep -qx "Setup page: finished" setup.log && echo "setup: finished before the attacks" >> transcript
start=$(ms)
page finished && echo "setup: finished $(($(ms) - start)) ms after the attacks" >> transcript
xdotool mousemove 200 200 key Escape 2> /dev/null
ended "$pid" setup "$(ms)"
INSIDE
"$src/scripts/with-xvfb" 640x480x24 bash "$dir/inside.sh" "$hostile" "$dir" "$probe" "$attacks" || true
cat "$dir/transcript" 2> /dev/null || echo "(no transcript: the X server or the script did not run)"

fail() { echo "FAILED: $*"; exit 1; }
# (Neither fails when nothing is found: the check that reads it says what is missing.)
line() { grep -F -- "$1" "$dir/transcript" | head -1 || true; }
# Xlib's reports of an error or a lost connection, or ours (platform/sdl/X11ErrorTrap.h).
x_errors() { grep -E "X Error|XIO|X11: the server refused|X11: the connection" "$1" | head -3 || true; }
for attack in $attacks; do
  ! grep -q "^$attack: not run" "$dir/transcript" || fail "$(line "$attack: not run")"
  [ "$(line "$attack: xclip got")" = "$attack: xclip got copied after $attack" ] \
    || { cat "$dir/$attack.log"; fail "after $attack, our copy did not reach xclip within 3 s"; }
  [ "$(line "$attack: get-image $attack-big.png")" = "$attack: get-image $attack-big.png -> image 1280 1024" ] \
    || { cat "$dir/$attack.log"; fail "after $attack, the large image from xclip did not paste in"; }
  took=$(line "$attack: exit 0 after" | sed -n 's/.* after \([0-9]*\) ms$/\1/p')
  [ -n "$took" ] && [ "$took" -le 1000 ] || fail "after $attack, the probe did not quit cleanly within 1 s: $(grep -E "^$attack(: exit | did not end)" "$dir/transcript")"
  errors=$(x_errors "$dir/$attack.log")
  [ -z "$errors" ] || fail "after $attack, the probe printed X errors: $errors"
done
for drag in enter-atom list-atom html big-drop; do
  grep -q "^status after" "$dir/$drag.hostile" || fail "$drag: the source's position was not answered: $(cat "$dir/$drag.hostile")"
done
# What each drop's source heard, and what reached the probe.
finished() { grep -qx "finished accepted $2" "$dir/$1.hostile" || fail "$1: the source did not hear the drop finished, $2: $(cat "$dir/$1.hostile")"; }
finished big-drop "0 action None"
finished refused "0 action None"
finished incr-drop "1 action XdndActionCopy"
pieces=$(sed -n 's/^pieces \([0-9]*\)$/\1/p' "$dir/incr-drop.hostile")
[ "${pieces:-0}" -ge 2 ] || fail "incr-drop: the answer did not go in pieces: $(cat "$dir/incr-drop.hostile")"
drops() { grep -c "^ctlprobe: clip: drop of" "$dir/$1.log" || true; }
[ "$(drops incr-drop)" = 1 ] && grep -qx "ctlprobe: clip: drop of 12000 items" "$dir/incr-drop.log" \
  || fail "incr-drop: not one drop of 12,000 items: $(grep "drop of" "$dir/incr-drop.log")"
for drop in big-drop refused; do
  [ "$(drops $drop)" = 0 ] || fail "$drop: something was dropped: $(grep "drop of" "$dir/$drop.log")"
done
took=$(sed -n 's/^statuses 100000 after \([0-9]*\) ms$/\1/p' "$dir/positions.hostile")
[ -n "$took" ] && [ "$took" -le 5000 ] || fail "100,000 positions were not answered within 5 s: $(cat "$dir/positions.hostile")"
[ "$(line "clear: xclip after the clear got")" = "clear: xclip after the clear got ours before the clear" ] \
  || { cat "$dir/clear.log"; fail "after a forged SelectionClear, xclip did not paste our copy: $(line "clear: xclip after")"; }
grep -qx "html asked" "$dir/html.hostile" || fail "the dragged HTML was not asked for: $(cat "$dir/html.hostile")"
took=$(sed -n 's/^status after \([0-9]*\) ms$/\1/p' "$dir/types.hostile")
[ -n "$took" ] && [ "$took" -le 500 ] || fail "the position after 300,000 types was not answered within 0.5 s: $(cat "$dir/types.hostile")"
took=$(sed -n 's/^drop finished after \([0-9]*\) ms$/\1/p' "$dir/big-drop.hostile")
[ -n "$took" ] && [ "$took" -le 1000 ] || fail "the drop of 32 MiB was not finished within 1 s: $(cat "$dir/big-drop.hostile")"
grep -qx "pieces 0" "$dir/request.hostile" || fail "the request naming our own window was served: $(cat "$dir/request.hostile")"
[ "$(line "trickle: get-image trickle-in.png")" = "trickle: get-image trickle-in.png -> none" ] || fail "the trickled paste"
[ "$(line "targets: get-image targets-in.png")" = "targets: get-image targets-in.png -> none" ] || fail "the huge target list"
! grep -q "setup: no \|finished before\|setup did not end" "$dir/transcript" || { cat "$dir/setup.log"; fail "the installer's run"; }
[ -n "$(line "setup: exit 0 after")" ] || { cat "$dir/setup.log"; fail "the installer did not end cleanly: $(grep -E "^setup(: exit | did not end)" "$dir/transcript")"; }
grep -qx "html asked" "$dir/setup.hostile" || fail "the installer did not ask for the dragged HTML: $(cat "$dir/setup.hostile")"
grep -q "^drop finished after" "$dir/setup.hostile" || fail "the installer did not finish the big drop: $(cat "$dir/setup.hostile")"
errors=$(x_errors "$dir/setup.log")
[ -z "$errors" ] || fail "the installer printed X errors: $errors"
files=$(bash "$here/../setup/big-package.sh" --count "$dir/app" "$dir/home/.local/opt/Big") || fail "$files"
[ "$files" = 480 ] || fail "$files of 480 files installed"
echo "hostile X client: all checks passed"

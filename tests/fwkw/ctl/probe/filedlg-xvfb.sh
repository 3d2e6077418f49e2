#!/usr/bin/env bash
# The file-name dialog on the SDL2 backend in a real X server (Xvfb), driven with xdotool as a
# user: it opens on a folder made here, a screenshot shows the folder list, a click in the name
# field and a typed name with Return end it, and the owner prints the full path and the
# restored current folder. Skips (exit 77; fails under scripts/test) when Xvfb, xdotool or ImageMagick's import is
# missing.
# Usage: filedlg-xvfb.sh CTLPROBE [SHOT.png]
set -euo pipefail
. "$(dirname "$0")/../../../support/need-tools.sh"
. "$(dirname "$0")/../../../support/waits.sh"
need_tools Xvfb xdotool import
probe=$1
shot=${2:-}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/home" "$dir/files/sub"
touch "$dir/files/a.txt" "$dir/files/b.png" "$dir/files/README"

cat > "$dir/inside.sh" <<'INSIDE'
set -euo pipefail
. "$FWK_WAITS"
probe=$1 dir=$2
cd "$dir"
HOME=$dir/home FWK_BACKEND=sdl "$probe" filedlg 2 "$dir/files/" "0-Text" "*.txt" > "$dir/out" 2>&1 &
pid=$!
trap 'kill "$pid" 2> /dev/null || true' EXIT
win=
dialog_shown() {
  win=$(timeout 10 xdotool search --onlyvisible --class '^ctlprobe$' 2> /dev/null | head -1)
  [ -n "$win" ]
}
wait_for 30 "the file dialog's window" dialog_shown
sleep 1
eval "$(timeout 10 xdotool getwindowgeometry --shell "$win")"
timeout 10 import -window root -depth 8 "png24:$dir/shot.png"
# The name field lies at 250,322 in the dialog's content.
xdotool mousemove $((X + 250)) $((Y + 322)) click 1
sleep 0.3
xdotool type --delay 50 "notes"
xdotool key Return
wait_for 20 "ctlprobe to end after Return in the dialog" ended "$pid"
wait "$pid" || true
INSIDE
status=0
in_xvfb 80 800x600x24 bash "$dir/inside.sh" "$probe" "$dir" || status=$?
grep -av "^Loading" "$dir/out" || true
[ -z "$shot" ] || cp "$dir/shot.png" "$shot"

fail() { echo "FAILED: $*"; exit 1; }
[ "$status" = 0 ] || fail "the run in the X server ended with status $status"
grep -qx "DLG_FILE_NAME 2 $dir/files/notes.txt" "$dir/out" || fail "no file name from the dialog"
grep -qx "cwd $dir" "$dir/out" || fail "the current folder was not restored"
echo "file dialog under Xvfb: all checks passed"

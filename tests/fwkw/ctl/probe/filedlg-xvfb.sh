#!/usr/bin/env bash
# The file-name dialog on the SDL2 backend in a real X server (Xvfb), driven with xdotool as a
# user: it opens on a folder made here, a screenshot shows the folder list, a click in the name
# field and a typed name with Return end it, and the owner prints the full path and the
# restored current folder. Skips (exit 77; fails under scripts/test) when Xvfb, xdotool or ImageMagick's import is
# missing.
# Usage: filedlg-xvfb.sh CTLPROBE [SHOT.png]
set -euo pipefail
. "$(dirname "$0")/../../../support/need-tools.sh"
need_tools Xvfb xdotool import
probe=$1
shot=${2:-}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/home" "$dir/files/sub"
touch "$dir/files/a.txt" "$dir/files/b.png" "$dir/files/README"

cat > "$dir/inside.sh" <<'INSIDE'
set -euo pipefail
probe=$1 dir=$2
cd "$dir"
HOME=$dir/home FWK_BACKEND=sdl "$probe" filedlg 2 "$dir/files/" "0-Text" "*.txt" > "$dir/out" 2>&1 &
pid=$!
win=
for _ in $(seq 300); do
  win=$(xdotool search --onlyvisible --class '^ctlprobe$' 2> /dev/null | head -1) && [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || { echo "no dialog window" >> "$dir/out"; kill "$pid"; exit 1; }
sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
import -window root -depth 8 "png24:$dir/shot.png"
# The name field lies at 250,322 in the dialog's content.
xdotool mousemove $((X + 250)) $((Y + 322)) click 1
sleep 0.3
xdotool type --delay 50 "notes"
xdotool key Return
for _ in $(seq 300); do
  kill -0 "$pid" 2> /dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2> /dev/null; then kill "$pid"; fi
wait "$pid" || true
INSIDE
"$(dirname "$0")/../../../../scripts/with-xvfb" 800x600x24 bash "$dir/inside.sh" "$probe" "$dir" || true
grep -av "^Loading" "$dir/out" || true
[ -n "$shot" ] && cp "$dir/shot.png" "$shot"

fail() { echo "FAILED: $*"; exit 1; }
grep -qx "DLG_FILE_NAME 2 $dir/files/notes.txt" "$dir/out" || fail "no file name from the dialog"
grep -qx "cwd $dir" "$dir/out" || fail "the current folder was not restored"
echo "file dialog under Xvfb: all checks passed"

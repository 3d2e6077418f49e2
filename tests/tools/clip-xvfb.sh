#!/usr/bin/env bash
# The desktop's clipboard under a real X server (Xvfb), with xclip as the other program:
#  1. an image copied by ctlprobe clip is pasted by xclip as image/png with the same pixels (read
#     by an independent reader) and offered as image/tiff too;
#  2. a PNG, a URI list and text copied by xclip are pasted by ours;
#  3. text and a file name copied by ours reach xclip as UTF8_STRING and text/uri-list;
#  4. an image of 5 MiB goes across both ways (in INCR pieces) with every pixel.
# A missing tool fails the test: scripts/install-deps installs them all.
# Usage: clip-xvfb.sh CTLPROBE GFXPROBE READIMG
set -euo pipefail
for tool in Xvfb xclip python3; do
  command -v "$tool" > /dev/null || { echo "FAILED: $tool is missing (scripts/install-deps installs it)"; exit 1; }
done
probe=$(realpath "$1") gfxprobe=$(realpath "$2") readimg=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/waits.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export ASAN_OPTIONS=detect_leaks=0

printf 'fcolor FF203040\nrect 0 0 11 9\nfcolor 80FF8000\nrect 2 2 6 6\nlcolor FF00FF00\nline 0 9 11 0\n' > "$dir/small.txt"
"$gfxprobe" draw 12 10 "$dir/small.txt" "$dir/small.png"
python3 "$here/noise-png.py" 1280 1024 "$dir/big.png"

cat > "$dir/inside.sh" <<'INSIDE'
set -uo pipefail
. "$FWK_WAITS"
probe=$1 dir=$2
cd "$dir"
coproc PROBE { HOME=$dir FWK_BACKEND=sdl "$probe" clip 2> "$dir/log"; }
pid=$PROBE_PID in=${PROBE[1]} out=${PROBE[0]}
trap 'kill "$pid" 2> /dev/null || true' EXIT
# Sends one line to the probe and writes its answer to the transcript.
ask() {
  local answer= limit
  limit=$(time_left 30)
  echo "$1" >&"$in"
  read -r -t "$limit" answer <&"$out" || { answer="(no answer)"; gave_up "$limit" "ctlprobe's answer to $1"; }
  echo "$1 -> $answer" >> transcript
}
# xclip, given as long as the deadline allows.
xclip_for() {
  local limit status=0
  limit=$(time_left 30)
  timeout "$limit" xclip -selection clipboard "$@" || status=$?
  [ "$status" != 124 ] || gave_up "$limit" "xclip $*"
  return "$status"
}
paste() { xclip_for -o "$@"; }
copy() { xclip_for -i "$@"; sleep 0.2; }

ask "put-image small.png"
paste -t TARGETS > targets.txt
paste -t image/png > small-out.png
paste -t image/tiff > small-out.tif
copy -t image/png small.png
ask "formats"
ask "get-image small-in.png"
printf 'file:///tmp/a%%20b/Gr%%C3%%BC%%C3%%9Fe.txt\r\nhttps://example.org/p?q=1\r\n' | copy -t text/uri-list
ask "get-file-name"
ask "get-url"
printf 'Grüße from xclip' | copy
ask "get-text"
ask "put-text Grüße from ours"
paste > text-out.txt
ask "put-file-name /tmp/a b/c.txt"
paste -t text/uri-list > uri-out.txt
ask "put-image big.png"
paste -t image/png > big-out.png
copy -t image/png big.png
ask "get-image big-in.png"
# The last xclip gives the clipboard back and ends.
ask "put-text done"
echo quit >&"$in"
wait_for 20 "ctlprobe to end after quit" ended "$pid" || kill "$pid"
result=0
wait "$pid" || result=$?
echo "exit $result" >> transcript
INSIDE
in_xvfb 120 640x480x24 bash "$dir/inside.sh" "$probe" "$dir" || true
cat "$dir/transcript" 2> /dev/null || true

fail() { echo "FAILED: $*"; cat "$dir/log"; exit 1; }
answer() { grep -F -- "$1 -> " "$dir/transcript" | head -1 | sed 's/^.* -> //'; }
pixels() { python3 "$readimg" png "$1" 2> /dev/null || echo "(unreadable $1)"; }

[ "$(answer 'put-image small.png')" = ok ] || fail "the image was not copied"
grep -qx image/png "$dir/targets.txt" && grep -qx image/tiff "$dir/targets.txt" \
  || fail "TARGETS does not name image/png and image/tiff: $(tr '\n' ' ' < "$dir/targets.txt")"
[ "$(pixels "$dir/small-out.png")" = "$(pixels "$dir/small.png")" ] || fail "xclip's image/png has other pixels"
[ "$(head -c 4 "$dir/small-out.tif" | od -An -tx1 | tr -d ' ')" = 49492a00 ] || fail "image/tiff is no TIFF"
[ "$(answer formats)" = "formats 7" ] || fail "xclip's PNG is not available as an image: $(answer formats)"
[ "$(answer 'get-image small-in.png')" = "image 12 10" ] || fail "xclip's PNG was not pasted"
[ "$(pixels "$dir/small-in.png")" = "$(pixels "$dir/small.png")" ] || fail "xclip's PNG was pasted with other pixels"
[ "$(answer get-file-name)" = "file-name /tmp/a b/Grüße.txt" ] || fail "the URI list's file: $(answer get-file-name)"
[ "$(answer get-url)" = "url https://example.org/p?q=1" ] || fail "the URI list's URL: $(answer get-url)"
[ "$(answer get-text)" = "text Grüße from xclip" ] || fail "xclip's text: $(answer get-text)"
[ "$(cat "$dir/text-out.txt")" = "Grüße from ours" ] || fail "our text in xclip: $(cat "$dir/text-out.txt")"
[ "$(cat "$dir/uri-out.txt")" = "$(printf 'file:///tmp/a%%20b/c.txt\r')" ] || fail "our file name as a URI list: $(od -c "$dir/uri-out.txt")"
# 5 MiB both ways: compared with gfxprobe, which reads a million pixels far faster.
[ "$(stat -c %s "$dir/big-out.png" 2> /dev/null || echo 0)" -gt $((5 << 20)) ] || fail "the large image did not reach xclip whole"
cmp -s <("$gfxprobe" dump "$dir/big.png") <("$gfxprobe" dump "$dir/big-out.png") || fail "the large image reached xclip with other pixels"
[ "$(answer 'get-image big-in.png')" = "image 1280 1024" ] || fail "the large image from xclip was not pasted"
cmp -s <("$gfxprobe" dump "$dir/big.png") <("$gfxprobe" dump "$dir/big-in.png") || fail "the large image from xclip came with other pixels"
grep -qx "exit 0" "$dir/transcript" || fail "the probe did not end cleanly"
echo "clipboard under Xvfb: all checks passed"

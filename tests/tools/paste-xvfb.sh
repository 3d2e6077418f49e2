#!/usr/bin/env bash
# A paste of a huge URI list under a real X server (Xvfb): xclip owns 32 MiB of one-character
# text/uri-list lines (16 million of them), and ctlprobe clip pastes it as a URL and as text.
# Each paste is answered within the paste's own deadline (20 s) and the process's peak memory
# stays of the order of the bytes read (under 256 MiB), however many lines came.
# Usage: paste-xvfb.sh CTLPROBE
set -euo pipefail
for tool in Xvfb xclip; do
  command -v "$tool" > /dev/null || { echo "FAILED: $tool is missing (scripts/install-deps installs it)"; exit 1; }
done
probe=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# An address-sanitized build keeps freed blocks in quarantine (256 MiB unless told otherwise),
# which would count as the paste's memory.
export ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=16

yes a | head -c $((32 << 20)) > "$dir/uris.txt" || true

cat > "$dir/inside.sh" <<'INSIDE'
set -uo pipefail
probe=$1 dir=$2
cd "$dir"
log() { echo "$*" >> transcript; }
timeout 100 xclip -selection clipboard -t text/uri-list -i uris.txt &
# xclip serves from a child of its own once it owns the clipboard.
owned= until=$((SECONDS + 10))
while [ "$SECONDS" -lt "$until" ]; do
  if timeout 2 xclip -selection clipboard -o -t TARGETS 2> /dev/null | grep -qx text/uri-list; then
    owned=1
    break
  fi
  sleep 0.1
done
[ -n "$owned" ] || { log "gave up: xclip did not own the clipboard within 10 s"; exit 1; }
coproc PROBE { exec env HOME="$dir" FWK_BACKEND=sdl "$probe" clip 2> "$dir/log"; }
pid=$PROBE_PID in=${PROBE[1]} out=${PROBE[0]}
# Sends one line to the probe and writes its answer and how long it took (ms) to the transcript.
ask() {
  local answer= start
  start=$(date +%s%N)
  echo "$1" >&"$in"
  read -r -t "$2" answer <&"$out" || answer="(no answer within $2 s)"
  echo "$1 -> $answer" >> transcript
  echo "$1 took $((($(date +%s%N) - start) / 1000000)) ms" >> transcript
}
# The probe has started once it answers a run of its loop; the pastes are timed from there.
ask "pump 1" 30
# The paste's deadline is 20 s: 30 s is room for a loaded machine to answer at it, not past it.
ask get-url 30
ask get-text 30
# The probe waits for its next line here: its peak memory so far is the pastes'.
grep VmHWM "/proc/$pid/status" >> transcript
echo quit >&"$in"
ended=
for _ in $(seq 100); do
  kill -0 "$pid" 2> /dev/null || { ended=1; break; }
  sleep 0.1
done
[ -n "$ended" ] || { log "gave up: the probe did not quit within 10 s"; kill "$pid"; }
wait "$pid"
log "exit $?"
INSIDE
"$here/../../scripts/with-xvfb" 640x480x24 bash "$dir/inside.sh" "$probe" "$dir" || true
cat "$dir/transcript"

fail() { echo "FAILED: $*"; tail -5 "$dir/log"; exit 1; }
answer() { grep -F -- "$1 -> " "$dir/transcript" | head -1 | sed 's/^.* -> //'; }
took() { grep -F -- "$1 took " "$dir/transcript" | head -1 | sed 's/^.* took \([0-9]*\) ms$/\1/'; }

# Each paste is answered by its deadline (20 s, and 2 s for a loaded machine to answer at it):
# with the URL of the last line kept, or, only when the transfer itself took the whole deadline
# on a loaded machine, with nothing.
[ "$(answer 'pump 1')" = ok ] || fail "the probe did not start: $(answer 'pump 1')"
for paste in get-url get-text; do
  ms=$(took "$paste")
  [ "$ms" -le 22000 ] || fail "$paste was answered after $ms ms, past the paste's 20 s: $(answer "$paste" | head -c 80)"
done
case "$(answer get-url),$(took get-url)" in
  "url a",*) ;;
  none,19???|none,2????) echo "note: the transfer took the paste's whole deadline here; it answered nothing in time" ;;
  *) fail "the URI list's URL: $(answer get-url | head -c 80) after $(took get-url) ms" ;;
esac
[ "$(answer get-text)" = "none" ] || fail "the URI list alone gave text: $(answer get-text | head -c 80)"
peak=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB$/\1/p' "$dir/transcript")
[ -n "$peak" ] || fail "the probe's peak memory was not read"
[ "$peak" -lt $((256 << 10)) ] || fail "the pastes of 32 MiB took $((peak >> 10)) MiB at their peak"
if [ "$(answer get-url)" = "url a" ]; then
  grep -q "keeps the first 65536" "$dir/log" || fail "the log does not say that the URI list was cut"
fi
grep -qx "exit 0" "$dir/transcript" || fail "the probe did not end cleanly"
echo "a paste of 32 MiB of URIs under Xvfb: $((peak >> 10)) MiB at the peak; all checks passed"

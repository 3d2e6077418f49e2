#!/usr/bin/env bash
# The installer killed (SIGKILL, so nothing of its own runs) while it writes a large file leaves
# no temporary file in the target folder: the file has no name until it is complete. The file
# before it stays whole.
# Usage: kill-mid-file.sh SETUP MKPACK DEMO_SOURCES
set -euo pipefail
. "$(dirname "$0")/headless-run.sh"
setup=$1 mkpack=$2 demo=$3
new_workdir "$setup"
truncate -s 384M "$dir/big" # zeros: a small item that takes a while to write out
cat > "$dir/setup.lst" <<LIST
-  -  s  setup.png  $demo/banner.png
-  -  s  EULA.TXT   $demo/EULA.TXT
-  -  s  SETUP.RSC  $demo/SETUP.RSC
M  0  -  "%InstallTo/Demo"
F  0  s  first.txt  $demo/payload/README.txt
F  0  z  big.bin    $dir/big
E  0  -  ""
LIST
"$mkpack" "$dir/app/setup.dat" "$dir/setup.lst"
printf 'wait-visible 810\nclick 520 440\nwait-visible 830\nclick 520 440\nwait-visible 850\nclick 520 440\nwait-visible 870 120000\n' \
  > "$dir/script.txt"
target=$dir/home/.local/opt/Demo
start_headless "$dir"
# The large item is being written once the program has a file open in the target folder, other
# than first.txt, that holds a good part of it.
written=0
for _ in $(seq 1 6000); do
  for fd in /proc/"$pid"/fd/*; do
    where=$(readlink "$fd" 2>/dev/null) || continue
    case $where in
      "$target"/first.txt) ;;
      "$target"/*)
        size=$(stat -L -c %s "$fd" 2>/dev/null) || continue
        if [ "$size" -gt $((32 << 20)) ]; then written=$size; break 2; fi ;;
    esac
  done
  kill -0 "$pid" 2>/dev/null || fail "the installer ended before the large item was half written"
  sleep 0.005
done
[ "$written" -gt 0 ] || fail "the large item was never seen being written"
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
pid=
[ "$written" -lt $((384 << 20)) ] || fail "the item was complete when the installer was killed"

left=$(ls -A "$target")
[ "$left" = first.txt ] || fail "left in the target folder after the kill: $(echo $left)"
cmp -s "$target/first.txt" "$demo/payload/README.txt" || fail "first.txt is not whole"
echo "killed with $written of $((384 << 20)) bytes written: the target folder holds only first.txt"

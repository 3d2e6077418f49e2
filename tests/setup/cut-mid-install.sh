#!/usr/bin/env bash
# A package cut short while it installs (a copy over it truncates the same file) ends the install
# on the failure page with exit status 1, saying why, instead of killing the installer with a
# signal: the package is no longer read through its mapping. Files installed before the failure
# stay whole, the one being written is dropped, and nothing after it is written.
# Usage: cut-mid-install.sh SETUP MKPACK DEMO_SOURCES
set -euo pipefail
. "$(dirname "$0")/headless-run.sh"
setup=$1 mkpack=$2 demo=$3
new_workdir "$setup"
# A large item of zeros first, stored compressed in a few hundred KiB: writing it out keeps the
# run busy near the package's start while the package is cut. Then 100 MiB of stored items that
# cannot be compressed, of which the cut leaves about a quarter.
truncate -s 128M "$dir/zero"
head -c $((4 << 20)) /dev/urandom > "$dir/noise"
{
  printf -- '-  -  s  setup.png  %s\n-  -  s  EULA.TXT   %s\n-  -  s  SETUP.RSC  %s\n' \
    "$demo/banner.png" "$demo/EULA.TXT" "$demo/SETUP.RSC"
  echo 'M  0  -  "%InstallTo/Demo"'
  echo "F  0  s  first.txt  $demo/payload/README.txt"
  echo "F  0  z  zero.bin   $dir/zero"
  for i in $(seq 25); do echo "F  0  s  noise$i.bin  $dir/noise"; done
  echo 'E  0  -  ""'
} > "$dir/setup.lst"
"$mkpack" "$dir/app/setup.dat" "$dir/setup.lst" > /dev/null
cut=$((30 << 20))
[ "$(stat -c %s "$dir/app/setup.dat")" -gt $((100 << 20)) ] || { echo "FAILED: the package is too small"; exit 1; }
# Return on every page; the installing page is dumped, which tells this script to cut.
printf 'wait-visible 811\nkey 13\nwait-visible 832\nkey 13\nwait-visible 851\nkey 13\nwait-visible 861\ndump\nwait-visible 881 60000\n' \
  > "$dir/script.txt"
target=$dir/home/.local/opt/Demo
start_headless "$dir"
for _ in $(seq 1 6000); do
  grep -q '^861 ' "$dir/out" && break
  kill -0 "$pid" 2>/dev/null || fail "the installer ended before the installing page showed"
  sleep 0.005
done
grep -q '^861 ' "$dir/out" || fail "the installing page never showed"
# Cut as a copy over the file would: the same file, truncated, while the installer reads it.
truncate -s "$cut" "$dir/app/setup.dat"
status=0
wait "$pid" || status=$?
pid=
[ "$status" -lt 128 ] || fail "the installer was killed by signal $((status - 128))"
grep -q '^Setup page: finished' "$dir/out" && fail "the install finished before the package was cut"
[ "$status" -eq 1 ] || fail "exit status $status, not 1"
grep -q '^Setup page: failure' "$dir/out" || fail "no failure page"
why=$(grep -m1 '^Install failed: The install package could not be read for: ' "$dir/out") \
  || fail "no log line says the package could not be read"
case $why in
  *"the file was cut to $cut of its "*) ;;
  *) fail "the failure does not say the package was cut: $why" ;;
esac

# Whole files up to the one the read failed on; that one and those after it are not there.
[ "$(cat "$target/first.txt")" = "$(cat "$demo/payload/README.txt")" ] || fail "first.txt is not whole"
cmp -s "$target/zero.bin" "$dir/zero" || fail "zero.bin is not whole"
failed=$(sed -n 's|.* could not be read for: .*/\(noise[0-9]*\.bin\) (.*|\1|p' <<< "$why")
[ -n "$failed" ] || fail "the failure names no noise file: $why"
n=${failed//[!0-9]/}
for f in $(ls -A "$target"); do
  case $f in
    first.txt | zero.bin) ;;
    noise*.bin)
      i=${f//[!0-9]/}
      [ "$i" -lt "$n" ] || fail "$f is there, but the install failed at $failed"
      cmp -s "$target/$f" "$dir/noise" || fail "$f is not whole" ;;
    *) fail "left in the target folder: $f" ;;
  esac
done
grep -E "^(Install failed|Setup failed|Setup page)" "$dir/out"
echo "cut to $cut bytes mid-install: exit status 1 on the failure page, the install stopped at $failed"

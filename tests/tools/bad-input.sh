#!/usr/bin/env bash
# Every tool meets the files a user may wrongly name (a folder, a FIFO nobody writes, a device, an
# empty file, a file that cannot be read, a missing one, a file of a gigabyte) with one line on
# standard error and status 1, at once: none aborts, hangs or says nothing, and none spends
# memory of the order of the huge file's size on it.
# Usage: bad-input.sh MKPACK PACKLS GFXPROBE DOCPROBE
set -uo pipefail
declare -A tool=([mkpack]=$1 [packls]=$2 [gfxprobe]=$3 [docprobe]=$4)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export HOME=$dir XDG_CONFIG_HOME= DISPLAY= WAYLAND_DISPLAY= FWK_BACKEND=headless
mkfifo "$dir/in"
exec 3<> "$dir/in"

mkdir "$dir/folder"
mkfifo "$dir/fifo"
: > "$dir/empty"
# Sparse: a gigabyte that takes no disk.
truncate -s 1G "$dir/huge"
printf 'PNG' > "$dir/banner.png"
printf -- '- - s setup.png banner.png\n- - s EULA.TXT banner.png\n- - s SETUP.RSC banner.png\nE 0 - ""\n' \
  > "$dir/good.lst"
declare -A bad=([folder]=$dir/folder [fifo]=$dir/fifo [null]=/dev/null [empty]=$dir/empty
  [missing]=$dir/missing [unreadable]=/proc/self/mem [huge]=$dir/huge)
# Reading /proc/self/mem at its start fails for everyone, root included; a file without read
# permission fails only for other users.
if [ "$(id -u)" != 0 ]; then
  printf 'x' > "$dir/locked"
  chmod 000 "$dir/locked"
  bad[locked]=$dir/locked
fi

failures=0
#        tool      arguments (@ the bad file)             files (all: every one above)
table=(
  "packls   |@                                       |all"
  "mkpack   |$dir/out.pack @                         |fifo null empty missing unreadable locked huge"
  "mkpack   |$dir/out.pack $dir/source.lst           |folder fifo null missing unreadable locked"
  "mkpack   |@ $dir/good.lst                         |folder fifo"
  "mkpack   |$dir/out.pack $dir/script.lst           |huge"
  "gfxprobe |dump @                                  |all"
  "gfxprobe |convert @ $dir/out.png                  |all"
  "gfxprobe |draw 2 2 @ $dir/out.png                 |folder fifo null missing unreadable locked"
  "docprobe |@                                       |folder fifo null missing unreadable locked"
  "docprobe |--commands=@                            |folder fifo null missing unreadable locked huge"
  "docprobe |--types=@ --commands=$dir/empty         |folder fifo null missing unreadable locked huge"
)
for row in "${table[@]}"; do
  IFS='|' read -r name args files <<< "$row"
  name=${name// /}
  files=$(echo $files)
  [ "$files" = all ] && files="${!bad[*]}"
  for kind in $files; do
    [ -n "${bad[$kind]:-}" ] || continue
    file=${bad[$kind]}
    # The list whose item source is the bad file.
    printf -- '- - s setup.png %s\n- - s EULA.TXT banner.png\n- - s SETUP.RSC banner.png\nE 0 - ""\n' \
      "$file" > "$dir/source.lst"
    # The list whose resource script is the bad file.
    printf -- '- - s setup.png banner.png\n- - s EULA.TXT banner.png\n- - s SETUP.RSC %s\nE 0 - ""\n' \
      "$file" > "$dir/script.lst"
    # shellcheck disable=SC2086 # the words of the command line
    set -- ${args//@/$file}
    status=0
    /usr/bin/time -f %M -o "$dir/peak" timeout 20 "${tool[$name]}" "$@" < "$dir/in" > "$dir/out" 2> "$dir/err" \
      || status=$?
    lines=$(wc -l < "$dir/err")
    if [ "$status" != 1 ] || [ "$lines" != 1 ]; then
      echo "FAILED: $name $* ($kind): status $status, $lines lines on standard error, expected 1 and 1"
      head -c 2000 "$dir/err"
      failures=$((failures + 1))
    fi
    # Peak resident memory in KiB, the tool's and timeout's: a quarter of the huge file at most,
    # and 64 MiB for a resource script, which mkpack refuses by its size alone.
    peak=$(tail -n 1 "$dir/peak")
    most=$((256 << 10))
    [ "$args" != "${args/script.lst/}" ] && most=$((64 << 10))
    if [ "$kind" = huge ] && ! [ "$peak" -le "$most" ] 2> /dev/null; then
      echo "FAILED: $name $* ($kind): peak memory ${peak} KiB"
      failures=$((failures + 1))
    fi
    # mkpack's temporary file is .out.pack.XXXXXXXX.part.
    if [ -e "$dir/out.pack" ] || compgen -G "$dir/.out.pack.*.part" > /dev/null; then
      echo "FAILED: $name $* ($kind): left an output behind"
      rm -f "$dir/out.pack" "$dir"/.out.pack.*.part
      failures=$((failures + 1))
    fi
  done
done
# Nothing named was replaced (mkpack renames its pack over OUT).
if [ ! -d "$dir/folder" ] || [ ! -p "$dir/fifo" ]; then
  echo "FAILED: a tool replaced the folder or the FIFO it was given"
  failures=$((failures + 1))
fi
[ "$failures" = 0 ] || exit 1
echo "every tool answers a bad input file with one line and status 1"

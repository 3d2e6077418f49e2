#!/usr/bin/env bash
# Writes a large install package: the demo's banner, agreement and strings and COUNT items
# (default 160) of 4 MiB that inflate from a few kilobytes each into "%InstallTo/Big", so that
# an install lasts a while. DIR/zero.bin holds the content of every installed file.
# Usage: big-package.sh SETUP SOURCE_ROOT DIR [COUNT] (the package is DIR/setup.dat)
#        big-package.sh --count DIR FOLDER   prints how many of the files are in FOLDER, and
#                                            fails naming one that is there but not whole
set -euo pipefail
if [ "$1" = --count ]; then
  files=0
  for f in "$3"/*; do
    [ -e "$f" ] || continue
    cmp -s "$f" "$2/zero.bin" || { echo "$f is not whole"; exit 1; }
    files=$((files + 1))
  done
  echo "$files"
  exit 0
fi
setup=$1 src=$2 big=$3 count=${4:-160}
mkdir -p "$big"
head -c $((4 << 20)) /dev/zero > "$big/zero.bin"
{
  printf -- '- - s setup.png %s\n- - s EULA.TXT %s\n- - s SETUP.RSC %s\n' \
    "$src/setup/demo/banner.png" "$src/setup/demo/EULA.TXT" "$src/setup/demo/SETUP.RSC"
  echo 'M 0 - "%InstallTo/Big"'
  for i in $(seq "$count"); do echo "F 0 z f$i.bin zero.bin"; done
  echo 'E 0 - ""'
} > "$big/setup.lst"
"$(dirname "$setup")/../tools/mkpack" "$big/setup.dat" "$big/setup.lst" > /dev/null

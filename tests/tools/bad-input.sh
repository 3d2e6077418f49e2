#!/usr/bin/env bash
# Every file argument of every tool (an input, an output, an option's file, a list's entry, the
# installer's settings and log) meets what a user may wrongly name there, and each cell ends in
# the correct result or in one line on standard error and a non-zero status, at once: none
# aborts, hangs, says nothing or spends memory of the order of a huge file's size, and no input
# or bystander is changed.
#   inputs:  a folder, a FIFO nobody writes, a device, a socket, an empty file, an unreadable or
#            missing file, a link to a FIFO, a link that leads nowhere, a sparse gigabyte, and
#            FIFOs whose names hold a blank, a line feed or bytes that are not UTF-8 (the line
#            must stay one line): status 1
#   outputs: a FIFO, a socket, a device node, a folder, a link that leads nowhere or to a FIFO
#            (refused: the thing stays as it was), a read-only folder and a full disk (refused,
#            nothing left behind); a new file, a file of mode 0600 (kept), a link to a file (the
#            file replaced, the link kept), names with a blank, a line feed or bytes that are not
#            UTF-8 (written under exactly that name)
#   inputs that are outputs: the same file by another name, a link or a hard link, refused.
# Usage: bad-input.sh MKPACK PACKLS GFXPROBE DOCPROBE BIN2C CTLPROBE MKMASKS MKCTLIMG SETUP SETUP_DAT
set -uo pipefail
declare -A tool=([mkpack]=$1 [packls]=$2 [gfxprobe]=$3 [docprobe]=$4 [bin2c]=$5 [ctlprobe]=$6
  [mkmasks]=$7 [mkctlimg]=$8 [setup]=$9)
setup_dat=${10}
dir=$(mktemp -d)
cleanup() {
  mountpoint -q "$dir/full" 2> /dev/null && umount "$dir/full"
  chmod -R u+w "$dir" 2> /dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
export HOME=$dir/home XDG_CONFIG_HOME= DISPLAY= WAYLAND_DISPLAY= FWK_BACKEND=headless
mkdir "$HOME"
mkfifo "$dir/in"
exec 3<> "$dir/in"
root=false
[ "$(id -u)" = 0 ] && root=true
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# A socket at a name, bound by a process that is gone (it stays in the folder).
make_socket() {
  python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$1"
}
# What a folder holds, hidden names too (no process started: cells are many).
shopt -s nullglob dotglob
holds() {
  local all=("$1"/*)
  echo "${all[*]##*/}"
}
# The number of lines of a file.
line_count() {
  local all
  mapfile -t all < "$1"
  echo "${#all[@]}"
}
fresh_output_folder() {
  if [ ! -d "$o" ] || [ -n "$(holds "$o")" ]; then
    rm -rf "$o"
    mkdir "$o"
  fi
}

# The inputs, and a bystander: none may change (checked at the end).
f=$dir/f
mkdir -p "$f/tree"
printf 'abc' > "$f/in.bin"
printf 'inside' > "$f/tree/a.txt"
printf 'a bystander' > "$f/bystander.txt"
printf 'rect 0 0 1 1\n' > "$f/script"
printf 'WINDOW,7,100,100,240,120,0\n{\nCONTAINER,1\n}\nEND\n' > "$f/d.txt"
"${tool[gfxprobe]}" draw 2 2 "$f/script" "$f/img.png" || fail "gfxprobe could not make the fixture image"
printf 'PNG' > "$f/banner.png"
printf -- '- - s setup.png banner.png\n- - s EULA.TXT banner.png\n- - s SETUP.RSC banner.png\nE 0 - ""\n' \
  > "$f/good.lst"
manifest() {
  (cd "$f" && find . -printf '%p %y %m %s\n' | sort && find . -type f -exec md5sum {} + | sort)
}
manifest > "$dir/before"

# Input kinds.
k=$dir/k
mkdir -p "$k/folder"
mkfifo "$k/fifo" "$k/a b" "$k/line"$'\n'"feed" "$k/"$'\xff\xfe'
: > "$k/empty"
truncate -s 1G "$k/huge"  # sparse: a gigabyte that takes no disk
make_socket "$k/socket"
ln -s fifo "$k/link"
ln -s nothing "$k/dangling"
declare -A bad=([folder]=$k/folder [fifo]=$k/fifo [null]=/dev/null [empty]=$k/empty [missing]=$k/missing
  [unreadable]=/proc/self/mem [huge]=$k/huge [socket]=$k/socket [link]=$k/link [dangling]=$k/dangling
  [blank]="$k/a b" [newline]="$k/line"$'\n'"feed" [notutf8]="$k/"$'\xff\xfe')
# Reading /proc/self/mem at its start fails for everyone, root included; a file without read
# permission fails only for other users.
if ! $root; then
  printf 'x' > "$k/locked"
  chmod 000 "$k/locked"
  bad[locked]=$k/locked
fi
# Kinds that no tool reads whatever the argument: added to every row.
every="null missing unreadable locked socket link dangling blank newline notutf8"

o=$dir/o
#        tool      arguments (@ the bad file; words split at blanks)  kinds besides every row's
table=(
  "packls   |@                                       |folder fifo empty huge"
  "mkpack   |$o/out.pack @                           |fifo empty huge"
  "mkpack   |$o/out.pack $dir/source.lst             |folder fifo"
  "mkpack   |$o/out.pack $dir/script.lst             |huge"
  "mkpack   |@ $f/good.lst                           |folder fifo"
  "bin2c    |@ $o/out.cpp SYM                        |folder fifo"
  "gfxprobe |dump @                                  |folder fifo empty huge"
  "gfxprobe |convert @ $o/out.png                    |folder fifo empty huge"
  "gfxprobe |draw 2 2 @ $o/out.png                   |folder fifo huge"
  "ctlprobe |@                                       |folder fifo empty huge"
  "ctlprobe |--script @ $f/d.txt                     |folder fifo huge"
  "ctlprobe |--mnu=@ $f/d.txt                        |folder fifo empty huge"
  "docprobe |@                                       |folder fifo"
  "docprobe |--commands=@                            |folder fifo huge"
  "docprobe |--types=@ --commands=$k/empty           |folder fifo huge"
)
for row in "${table[@]}"; do
  IFS='|' read -r name args kinds <<< "$row"
  name=${name// /}
  for kind in $kinds $every; do
    [ -n "${bad[$kind]:-}" ] || continue
    file=${bad[$kind]}
    fresh_output_folder
    # The list whose item source is the bad file.
    printf -- '- - s setup.png %s\n- - s EULA.TXT %s\n- - s SETUP.RSC %s\nE 0 - ""\n' \
      "$file" "$f/banner.png" "$f/banner.png" > "$dir/source.lst"
    # The list whose resource script is the bad file.
    printf -- '- - s setup.png %s\n- - s EULA.TXT %s\n- - s SETUP.RSC %s\nE 0 - ""\n' \
      "$f/banner.png" "$f/banner.png" "$file" > "$dir/script.lst"
    # The words of the command line, the bad file's name whole (it may hold a blank).
    words=()
    for word in $args; do
      [ "$word" = @ ] && word=$file
      [[ $word == --*=@ ]] && word=${word%@}$file
      words+=("$word")
    done
    status=0
    # Peak memory is measured for the huge file only.
    measure=()
    [ "$kind" = huge ] && measure=(/usr/bin/time -f %M -o "$dir/peak")
    "${measure[@]}" timeout 20 "${tool[$name]}" "${words[@]}" < "$dir/in" > "$dir/out" 2> "$dir/err" || status=$?
    lines=$(line_count "$dir/err")
    if [ "$status" != 1 ] || [ "$lines" != 1 ]; then
      fail "$name $args ($kind): status $status, $lines lines on standard error, expected 1 and 1"
      head -c 2000 "$dir/err"
    fi
    # Peak resident memory in KiB, the tool's and timeout's: a quarter of the huge file at most,
    # and 64 MiB for a resource script, which mkpack refuses by its size alone.
    most=$((256 << 10))
    [ "$args" != "${args/script.lst/}" ] && most=$((64 << 10))
    if [ "$kind" = huge ] && ! [ "$(tail -n 1 "$dir/peak")" -le "$most" ] 2> /dev/null; then
      fail "$name $args ($kind): peak memory $(tail -n 1 "$dir/peak") KiB"
    fi
    if [ -n "$(holds "$o")" ]; then
      fail "$name $args ($kind): left an output behind: $(holds "$o")"
    fi
  done
done
# Nothing named was replaced.
if [ ! -d "$k/folder" ] || [ ! -p "$k/fifo" ] || [ ! -S "$k/socket" ] || [ ! -p "$k/a b" ]; then
  fail "a tool replaced an input it was given"
fi

# What stands at a name, as the checks compare it: its kind, a link's target, a file's mode and
# bytes.
standing() {
  if [ -L "$1" ]; then
    echo "link to $(readlink "$1")"
  elif [ -f "$1" ]; then
    echo "file $(stat -c %a "$1") $(md5sum < "$1")"
  elif [ -e "$1" ]; then
    stat -c %F "$1"
  else
    echo nothing
  fi
}

# Output kinds: made at a name in the fresh folder $o by kind_at KIND NAME.
out_refused="fifo socket device folder dangling linkfifo"
out_written="new file link blank newline notutf8"
kind_at() {
  case $1 in
    fifo) mkfifo "$2" ;;
    socket) ln "$k/socket" "$2" ;;  # the one socket, by another name
    device) mknod "$2" c 1 3 ;;  # a node of the null device
    folder) mkdir "$2" ;;
    dangling) ln -s nothing "$2" ;;
    linkfifo) mkfifo "$o/fifo-elsewhere" && ln -s fifo-elsewhere "$2" ;;
    file) printf 'old' > "$2" && chmod 600 "$2" ;;
    link) printf 'old' > "$o/elsewhere" && chmod 640 "$o/elsewhere" && ln -s elsewhere "$2" ;;
  esac
}
name_of() {
  case $1 in
    blank) echo "$o/out put" ;;
    newline) echo "$o/out"$'\n'"put" ;;
    notutf8) echo "$o/out"$'\xff' ;;
    *) echo "$o/out" ;;
  esac
}
if ! $root; then
  out_refused=${out_refused/device/}
  echo "note: not root: no device node is made at an output"
fi

#        tool      arguments (@ the output; words split at blanks) | type | status of a refusal
outputs=(
  "mkpack   |@ $f/tree                  |        |1"
  "bin2c    |$f/in.bin @ SYM            |        |1"
  "gfxprobe |convert $f/img.png @       |.png    |1"
  "gfxprobe |draw 2 2 $f/script @       |.bmp    |1"
  "ctlprobe |--png @ $f/d.txt           |.png    |1"
  "ctlprobe |$f/d.txt snap_@            |.png    |2"
)
run_output() {  # name args type refused kind
  local name=$1 args=$2 type=$3 refused=$4 kind=$5
  fresh_output_folder
  local at
  at=$(name_of "$kind")$type
  # $(...) drops a trailing line feed; no name here ends with one.
  kind_at "$kind" "$at" || { fail "cannot make a $kind at an output"; return; }
  local before
  before=$(standing "$at")
  local words=() word
  for word in $args; do
    [ "$word" = @ ] && word=$at
    [ "$word" = snap_@ ] && word="snap $at"
    words+=("$word")
  done
  local status=0
  timeout 20 "${tool[$name]}" "${words[@]}" < "$dir/in" > "$dir/out" 2> "$dir/err" || status=$?
  local lines
  lines=$(line_count "$dir/err")
  local what="$name $args ($kind at the output)"
  if [[ " $out_refused " == *" $kind "* ]]; then
    [ "$status" = "$refused" ] && [ "$lines" = 1 ] \
      || { fail "$what: status $status, $lines lines on standard error, expected $refused and 1"; head -c 2000 "$dir/err"; }
    [ "$(standing "$at")" = "$before" ] || fail "$what: it was replaced"
  else
    [ "$status" = 0 ] || { fail "$what: status $status"; head -c 2000 "$dir/err"; }
    case $kind in
      file) [ "$(stat -c %a "$at")" = 600 ] || fail "$what: the file's mode 0600 became $(stat -c %a "$at")" ;;
      link)
        [ "$(standing "$at")" = "$before" ] || fail "$what: the link was replaced"
        [ "$(stat -c %a "$o/elsewhere")" = 640 ] && [ "$(head -c 3 "$o/elsewhere")" != old ] \
          || fail "$what: the file the link leads to was not written with its mode kept"
        ;;
      *) [ -f "$at" ] && [ ! -L "$at" ] || fail "$what: no file written" ;;
    esac
  fi
  local parts=("$o"/.*.part)
  [ ${#parts[@]} = 0 ] || fail "$what: left its new file behind"
}
for row in "${outputs[@]}"; do
  IFS='|' read -r name args type refused <<< "$row"
  name=${name// /}
  type=${type// /}
  refused=${refused// /}
  for kind in $out_refused $out_written; do
    # A line of an event script cannot name a file whose name holds a line feed.
    [[ $args == *snap_@* && $kind == newline ]] && continue
    run_output "$name" "$args" "$type" "$refused" "$kind"
  done
done

# The folder tools write fixed names into the folder given; what stands at the first name.
for name in mkmasks mkctlimg; do
  first=round0w.png
  [ "$name" = mkctlimg ] && first=chkno.bmp
  for kind in $out_refused new file link; do
    fresh_output_folder
    kind_at "$kind" "$o/$first"
    before=$(standing "$o/$first")
    status=0
    timeout 20 "${tool[$name]}" "$o" < "$dir/in" > "$dir/out" 2> "$dir/err" || status=$?
    lines=$(line_count "$dir/err")
    if [[ " $out_refused " == *" $kind "* ]]; then
      [ "$status" = 1 ] && [ "$lines" = 1 ] && grep -q "$first: " "$dir/err" \
        || { fail "$name ($kind at $first): status $status, $lines lines, expected 1 and 1 with the reason"; cat "$dir/err"; }
      [ "$(standing "$o/$first")" = "$before" ] || fail "$name ($kind at $first): it was replaced"
    else
      [ "$status" = 0 ] || fail "$name ($kind at $first): status $status"
      [ "$kind" != file ] || [ "$(stat -c %a "$o/$first")" = 600 ] || fail "$name: the mode 0600 was not kept"
    fi
  done
done

# A read-only folder and a full disk take no output: one line with the reason, nothing left.
if $root; then
  echo "note: root writes into a read-only folder; that cell is skipped"
  mkdir "$dir/full"
  if mount -t tmpfs -o size=64k tmpfs "$dir/full" 2> /dev/null; then
    head -c 1M /dev/zero > "$dir/full/filler" 2> /dev/null
    sinks=("$dir/full")
  else
    echo "note: no small tmpfs could be mounted; the full-disk cells are skipped"
    sinks=()
  fi
else
  mkdir "$dir/readonly"
  chmod 555 "$dir/readonly"
  sinks=("$dir/readonly")
  echo "note: not root: the full-disk cells (a small tmpfs) are skipped"
fi
for sink in "${sinks[@]}"; do
  for cell in "mkpack @/out.pack $f/tree" "bin2c $f/in.bin @/out.cpp SYM" "gfxprobe draw 2 2 $f/script @/out.png" \
    "mkmasks @" "mkctlimg @"; do
    read -ra words <<< "${cell//@/$sink}"
    before=$(holds "$sink")
    status=0
    timeout 20 "${tool[${words[0]}]}" "${words[@]:1}" < "$dir/in" > "$dir/out" 2> "$dir/err" || status=$?
    lines=$(line_count "$dir/err")
    [ "$status" = 1 ] && [ "$lines" = 1 ] \
      || { fail "$cell (into ${sink##*/}): status $status, $lines lines"; cat "$dir/err"; }
    [ "$(holds "$sink")" = "$before" ] || fail "$cell (into ${sink##*/}): left $(holds "$sink")"
  done
done

# An output that is an input, by another name, a link or a hard link: refused, the input whole.
ln -s in.bin "$f/in-link"
ln "$f/img.png" "$dir/img-hard.png"
for cell in "bin2c $f/in.bin $f/../f/in.bin SYM" "bin2c $f/in.bin $f/in-link SYM" \
  "gfxprobe convert $f/img.png $dir/img-hard.png" "gfxprobe draw 2 2 $f/script $f/./script" \
  "mkpack $f/good.lst $f/good.lst" "ctlprobe --png $f/d.txt $f/d.txt" "ctlprobe --script $f/script --png $f/script $f/d.txt"; do
  read -ra words <<< "$cell"
  status=0
  timeout 20 "${tool[${words[0]}]}" "${words[@]:1}" < "$dir/in" > "$dir/out" 2> "$dir/err" || status=$?
  lines=$(line_count "$dir/err")
  [ "$status" = 1 ] && [ "$lines" = 1 ] || { fail "$cell: status $status, $lines lines, expected 1 and 1"; cat "$dir/err"; }
done
rm "$f/in-link" "$dir/img-hard.png"
# A --png whose name only begins like the description's is another file, written; an event
# script's snap over a file the probe reads is a bad line (status 2). The description is put
# back after each, so that one cell's damage does not spoil the next.
cp "$f/d.txt" "$dir/d.txt.before"
restore_description() {
  cmp -s "$f/d.txt" "$dir/d.txt.before" || { fail "$1 changed the description"; cp "$dir/d.txt.before" "$f/d.txt"; }
}
(cd "$f" && timeout 20 "${tool[ctlprobe]}" --png "$o/d.txt x.png" d.txt < "$dir/in" > "$dir/out" 2> "$dir/err") \
  && [ "$(head -c 4 "$o/d.txt x.png" | tail -c 3)" = PNG ] || fail "ctlprobe --png 'd.txt x.png' d.txt: no such PNG"
restore_description "ctlprobe --png 'd.txt x.png' d.txt"
for line in "snap $f/d.txt" "snap $f/./d.txt"; do
  status=0
  timeout 20 "${tool[ctlprobe]}" "$f/d.txt" "$line" < "$dir/in" > "$dir/out" 2> "$dir/err" || status=$?
  [ "$status" = 2 ] || fail "ctlprobe $f/d.txt '$line': status $status, expected 2"
  restore_description "ctlprobe $f/d.txt '$line'"
done
printf 'snap %s\n' "$dir/snap-script" > "$dir/snap-script"
cp "$dir/snap-script" "$dir/snap-script.before"
status=0
timeout 20 "${tool[ctlprobe]}" --script "$dir/snap-script" "$f/d.txt" < "$dir/in" > "$dir/out" 2> "$dir/err" || status=$?
[ "$status" = 2 ] && cmp -s "$dir/snap-script" "$dir/snap-script.before" \
  || fail "ctlprobe --script S ... with 'snap S' in S: status $status, expected 2 and the script whole"

# The installer: its event script never snaps over its package or itself, and its settings and
# log meet what stands at their names without replacing it or waiting on it.
app=$dir/app
mkdir "$app"
cp "${tool[setup]}" "$app/setup"
cp "$setup_dat" "$app/setup.dat"
cp "$app/setup.dat" "$dir/setup.dat.before"
run_setup() {  # script text; the status in status
  printf '%s' "$1" > "$dir/script.txt"
  status=0
  env -i HOME="$HOME" FWK_BACKEND=headless FWK_EVENT_SCRIPT="$dir/script.txt" PATH=/usr/bin:/bin \
    timeout 20 "$app/setup" < "$dir/in" > "$dir/out" 2> "$dir/err" || status=$?
}
for target in "$app/setup.dat" "$app/../app/setup.dat" "$dir/script.txt"; do
  rm -rf "$HOME"
  mkdir "$HOME"
  run_setup $'wait-visible 811\nsnap '"$target"$'\n'
  [ "$status" = 2 ] && [ "$(line_count "$dir/err")" = 1 ] || { fail "setup: snap $target: status $status"; cat "$dir/err"; }
  cmp -s "$app/setup.dat" "$dir/setup.dat.before" || fail "setup: snap $target changed setup.dat"
  [ "$(head -c 11 "$dir/script.txt")" = wait-visibl ] || fail "setup: snap $target replaced the script"
done
for at in settings log; do
  for kind in $out_refused; do
    rm -rf "$HOME" "$o"
    mkdir -p "$HOME/.config/setup" "$HOME/Desktop" "$o"
    if [ "$at" = settings ]; then
      name=$HOME/.config/setup/settings.ini
    else
      name=$o/setup.log
      echo "$name" > "$HOME/Desktop/log.ini"
    fi
    kind_at "$kind" "$name"
    before=$(standing "$name")
    run_setup $'wait-visible 811\nclose\n'
    # Closed before the install: status 1, as always; never a hang.
    [ "$status" = 1 ] || fail "setup with a $kind at its $at: status $status"
    [ "$(standing "$name")" = "$before" ] || fail "setup replaced the $kind at its $at"
  done
done

manifest > "$dir/after"
cmp -s "$dir/before" "$dir/after" || { fail "an input or a bystander changed"; diff "$dir/before" "$dir/after"; }
[ "$failures" = 0 ] || exit 1
echo "every tool answers a bad file at each of its file arguments with the right result or one line"

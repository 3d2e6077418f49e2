#!/usr/bin/env bash
# Every tool explains itself: --help prints its usage on standard output with status 0; a wrong
# command line prints it on standard error with status 2; and no tool waits for input it did not
# ask for (each runs with a standard input that never ends, under a time limit).
# Usage: usage.sh MKPACK PACKLS GFXPROBE CTLPROBE DOCPROBE SETUP BIN2C MKMASKS MKCTLIMG
set -uo pipefail
declare -A tool=([mkpack]=$1 [packls]=$2 [gfxprobe]=$3 [ctlprobe]=$4 [docprobe]=$5 [setup]=$6 [bin2c]=$7
  [mkmasks]=$8 [mkctlimg]=$9)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export HOME=$dir XDG_CONFIG_HOME= DISPLAY= WAYLAND_DISPLAY= FWK_BACKEND=
# Standard input for every run: a pipe that never ends, since this script holds it open for
# writing; a tool that read it would wait until the time limit.
mkfifo "$dir/in"
exec 3<> "$dir/in"

failures=0
# run NAME EXPECTED-STATUS STREAM ARG...: STREAM (out or err) must hold "usage".
run() {
  local name=$1 want=$2 stream=$3
  shift 3
  local status=0
  timeout 20 "${tool[$name]}" "$@" < "$dir/in" > "$dir/out" 2> "$dir/err" || status=$?
  if [ "$status" != "$want" ]; then
    echo "FAILED: $name $*: status $status, expected $want"
    cat "$dir/out" "$dir/err"
    failures=$((failures + 1))
  elif ! grep -qi usage "$dir/$stream"; then
    echo "FAILED: $name $*: no usage on standard $stream"
    cat "$dir/out" "$dir/err"
    failures=$((failures + 1))
  fi
}

#        tool      wrong command lines (each its own run, words split at blanks)
table=(
  "mkpack   |--no-such-option||a b c|-x out list|"
  "packls   |--no-such-option||a b|"
  "gfxprobe |--no-such-option||dump|convert a|"
  "ctlprobe |--no-such-option||meta x|"
  "docprobe |--no-such-option||"
  "setup    |--no-such-option|-x a.txt|"
  "bin2c    |--no-such-option||a b|a b c d|"
  "mkmasks  ||a b|"
  "mkctlimg ||a b|"
)
for row in "${table[@]}"; do
  IFS='|' read -ra fields <<< "$row"
  name=${fields[0]// /}
  run "$name" 0 out --help
  for wrong in "${fields[@]:1}"; do
    # shellcheck disable=SC2086 # the words of the command line
    run "$name" 2 err $wrong
  done
done
# Each of ctlprobe's commands explains itself as well.
for command in alert filedlg meta clip; do
  run ctlprobe 0 out "$command" --help
done
# The installer without arguments and without a display says so at once.
status=0
timeout 20 "${tool[setup]}" < "$dir/in" > "$dir/out" 2> "$dir/err" || status=$?
if [ "$status" != 1 ] || ! grep -q "no display" "$dir/err"; then
  echo "FAILED: setup without a display: status $status"
  cat "$dir/out" "$dir/err"
  failures=$((failures + 1))
fi
# docprobe given a file and no commands, headless: it opens the file and quits.
echo text > "$dir/a.txt"
status=0
FWK_BACKEND=headless timeout 20 "${tool[docprobe]}" "$dir/a.txt" < "$dir/in" > "$dir/out" 2> "$dir/err" || status=$?
if [ "$status" != 0 ] || ! grep -q "^docprobe: quit$" "$dir/out"; then
  echo "FAILED: docprobe with a file and no commands: status $status"
  cat "$dir/out" "$dir/err"
  failures=$((failures + 1))
fi
[ "$failures" = 0 ] || exit 1
echo "every tool prints its usage on --help and on a wrong command line"

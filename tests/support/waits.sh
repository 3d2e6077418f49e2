# Sourced by the script tests that run programs in an X server of their own: waits that end, and
# say what they waited for when they give up. A loaded machine only makes a test slower, so a
# test waits for what it needs to see instead of sleeping, and every wait has a limit; a test
# that runs past its limits fails with a line that names the wait, well before CTest's timeout
# would end it without a word.
#
#   in_xvfb SECONDS GEOMETRY COMMAND [ARG...]
#       scripts/with-xvfb GEOMETRY COMMAND ...: every wait_for inside gives up at the latest
#       SECONDS from now (the deadline, FWK_WAIT_DEADLINE, passed down in the environment), and
#       the whole run is ended 20 s after that, with a line that says so. The command's status.
#       The command finds this file in FWK_WAITS, to source it in turn.
#   wait_for SECONDS WHAT COMMAND [ARG...]
#       runs COMMAND (a program or a shell function) every 0.1 s until it succeeds; gives up
#       after SECONDS, or at the deadline when that comes first, with "gave up after N s waiting
#       for WHAT" on standard error and status 1.
#   time_left SECONDS
#       prints SECONDS, or the seconds left to the deadline when that comes first (at least 1):
#       the limit for a command that waits by itself (timeout, read -t).
#   gave_up SECONDS WHAT
#       the line of a wait that gave up, on standard error; status 1.
# However many waits a run has, they all end by its deadline; keep that (plus 20 s, plus the
# checks after the run) well inside the test's CTest TIMEOUT.

in_xvfb() {
  local budget=$1 status=0
  shift
  FWK_WAIT_DEADLINE=$((EPOCHSECONDS + budget)) FWK_WAITS=$(realpath "${BASH_SOURCE[0]}") \
    timeout -k 5 $((budget + 20)) "$(dirname "${BASH_SOURCE[0]}")/../../scripts/with-xvfb" "$@" || status=$?
  if [ "$status" = 124 ] || [ "$status" = 137 ]; then
    echo "gave up after $((budget + 20)) s waiting for the run in the X server to end: $*" >&2
  fi
  return "$status"
}

time_left() {
  local limit=$1 left
  if [ -n "${FWK_WAIT_DEADLINE:-}" ]; then
    left=$((FWK_WAIT_DEADLINE - EPOCHSECONDS))
    [ "$left" -ge "$limit" ] || limit=$left
  fi
  echo $((limit < 1 ? 1 : limit))
}

gave_up() {
  echo "gave up after $1 s waiting for $2" >&2
  return 1
}

wait_for() {
  local what=$2 start=$EPOCHSECONDS end
  end=$((start + $(time_left "$1")))
  shift 2
  while :; do
    "$@" && return 0
    [ "$EPOCHSECONDS" -lt "$end" ] || break
    sleep 0.1
  done
  gave_up $((EPOCHSECONDS - start)) "$what"
}

# Helpers for COMMAND: the process has ended; a line of a file is there (grep -x).
ended() { ! kill -0 "$1" 2> /dev/null; }
has_line() { grep -qx -- "$1" "$2"; }

# Sourced by the installer's shell tests. new_workdir SETUP sets dir to a new folder, removed at
# exit (the program killed first when it still runs), that holds app/setup, a copy of SETUP, and
# an empty home. start_headless DIR runs DIR/app/setup in the background, headless, with
# HOME=DIR/home, playing the event script DIR/script.txt and writing its output to DIR/out; pid
# is then its process id. fail says why, shows that output and ends the test.
start_headless() {
  env -i HOME="$1/home" FWK_BACKEND=headless FWK_EVENT_SCRIPT="$1/script.txt" PATH=/usr/bin:/bin \
    "$1/app/setup" > "$1/out" 2>&1 &
  pid=$!
}
fail() { echo "FAILED: $*"; cat "$dir/out"; exit 1; }
new_workdir() {
  dir=$(mktemp -d)
  pid=
  trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$dir"' EXIT
  mkdir -p "$dir/app" "$dir/home"
  cp "$1" "$dir/app/setup"
}

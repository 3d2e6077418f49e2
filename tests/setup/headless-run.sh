# Sourced by the installer's shell tests. start_headless DIR runs DIR/app/setup in the
# background, headless, with HOME=DIR/home, playing the event script DIR/script.txt and writing
# its output to DIR/out; pid is then its process id. fail says why, shows that output and ends
# the test.
start_headless() {
  env -i HOME="$1/home" FWK_BACKEND=headless FWK_EVENT_SCRIPT="$1/script.txt" PATH=/usr/bin:/bin \
    "$1/app/setup" > "$1/out" 2>&1 &
  pid=$!
}
fail() { echo "FAILED: $*"; cat "$dir/out"; exit 1; }

# Sourced by the script tests: need_tools TOOL... ends the test when one of the programs is
# missing, as skipped (exit 77) on a developer's machine, as failed when FWK_CI_STRICT=1, which
# scripts/test sets after scripts/install-deps has installed every program the tests use.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" > /dev/null && continue
    if [ "${FWK_CI_STRICT:-0}" = 1 ]; then
      echo "FAILED: $tool is missing (scripts/install-deps installs it)"
      exit 1
    fi
    echo "SKIPPED: $tool is missing"
    exit 77
  done
}

#!/usr/bin/env bash
# Sets up the machine, then builds and runs every test twice: a normal build and an
# AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"

run_suite() {
  local flavour="$1"; shift
  local dir
  dir="$("$root/scripts/build.sh" "$flavour" | tail -n 1)"
  echo "== tests: $flavour build"
  (cd "$dir" && ctest --output-on-failure -j "${PUPPY_JOBS:-$(nproc)}" "$@")
}

run_suite release
# The asset check regenerates every asset; once is enough.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite sanitize -E '^tools\.'

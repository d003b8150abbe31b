#!/usr/bin/env bash
# Configures and builds one flavour: build.sh [debug|sanitize|release]. Incremental.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
flavour="${1:-release}"
jobs="$(nproc)"
case "$flavour" in
  release)  dir="$root/build/release";  args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  debug)    dir="$root/build/debug";    args=(-DCMAKE_BUILD_TYPE=Debug) ;;
  sanitize) dir="$root/build/sanitize"; args=(-DCMAKE_BUILD_TYPE=Debug -DPUPPY_SANITIZE=ON -DPUPPY_BENCH=OFF) ;;
  *) echo "usage: build.sh [debug|sanitize|release]" >&2; exit 2 ;;
esac
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" >&2
fi
cmake --build "$dir" -j "$jobs" >&2
echo "$dir"

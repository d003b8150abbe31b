#!/usr/bin/env bash
# Configures and builds one flavour: build.sh [debug|sanitize|release|play|package]. Incremental.
# "play" is the game program alone, without tests, benchmarks or the Android glue (no JDK needed);
# "package" is that with what an install adds (manual page, screenshot), built with Debian's
# hardening flags for /usr, the program in /usr/games as Debian keeps games (scripts/package.sh makes
# the .deb from it).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
flavour="${1:-release}"
jobs="${PUPPY_JOBS:-$(nproc)}"
target=()
case "$flavour" in
  release)  dir="$root/build/release";  args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  debug)    dir="$root/build/debug";    args=(-DCMAKE_BUILD_TYPE=Debug) ;;
  sanitize) dir="$root/build/sanitize"; args=(-DCMAKE_BUILD_TYPE=Debug -DPUPPY_SANITIZE=ON -DPUPPY_BENCH=OFF) ;;
  play)     dir="$root/build/play";     args=(-DCMAKE_BUILD_TYPE=Release -DPUPPY_TESTS=OFF -DPUPPY_BENCH=OFF
                                              -DPUPPY_ANDROID=OFF)
            target=(--target puppy-salon) ;;
  package)  dir="$root/build/package";  args=(-DCMAKE_BUILD_TYPE=Release -DPUPPY_TESTS=OFF -DPUPPY_BENCH=OFF
                                              -DPUPPY_ANDROID=OFF -DCMAKE_INSTALL_PREFIX=/usr
                                              -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DOCDIR=share/doc/puppy-salon)
            export CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
            export LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" ;;
  *) echo "usage: build.sh [debug|sanitize|release|play|package]" >&2; exit 2 ;;
esac
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" >&2
fi
cmake --build "$dir" -j "$jobs" "${target[@]}" >&2
echo "$dir"

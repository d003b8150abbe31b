#!/usr/bin/env bash
# Builds the Debian package of the game and prints its path: build/package/puppy-salon_<version>_<arch>.deb.
# Install it with: sudo apt install ./build/package/puppy-salon_*.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" package >&2
dir="$("$root/scripts/build.sh" package | tail -n 1)"
rm -f "$dir"/puppy-salon_*.deb
(cd "$dir" && cpack -G DEB >&2)
ls "$dir"/puppy-salon_*.deb

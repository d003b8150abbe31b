#!/usr/bin/env bash
# Installs the Debian packages a job needs. Safe to run again: it only installs what is missing.
#   setup.sh play       building and playing the game
#   setup.sh [all]      that, and the tests, the benchmarks and the asset tools
#   setup.sh campaign   all that, and what the full reliability campaign adds (scripts/campaign.sh)
#   setup.sh bench      all that, and LÖVE 11.4, the engine bench/compare's window rows are held against
#   setup.sh cross      all that, and what building for ARM and running it emulated adds (scripts/cross-test.sh)
#   setup.sh package    building and playing, and what making the Debian package needs (scripts/package.sh)
# docs/dependencies.md says why each package is here.
set -euo pipefail

play=(
  # build
  g++ cmake ninja-build pkg-config
  # engine
  libsdl2-dev libsdl2-mixer-dev libpugixml-dev nlohmann-json3-dev libcurl4-openssl-dev
  libpng-dev libdeflate-dev libjpeg-dev
  # the web view's text page (desktop)
  libsdl2-ttf-dev libxml2-dev fonts-dejavu-core
)
develop=(
  python3
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev default-jdk-headless xvfb xauth libsdl2-image-dev
  # the window tests: a window manager and a hand on the mouse and keys
  openbox xdotool wmctrl x11-utils x11-apps
  # the campaign's memcheck slice
  valgrind
  # the install test: checking the desktop entry and the AppStream metadata
  desktop-file-utils appstream man-db
  # asset tools
  librsvg2-bin festival festvox-us-slt-hts sox libsox-fmt-mp3 lame
)
campaign=(
  # fuzzing with libFuzzer, and the damaged-asset sweep's map of which play reads which asset
  clang libclang-rt-14-dev strace
)
bench=(love)
cross=(
  # the target's libraries come as a sysroot of its own packages, never as foreign packages on the host
  g++-aarch64-linux-gnu g++-arm-linux-gnueabihf qemu-user mmdebstrap
)
package=(
  # dpkg-shlibdeps and the hardening flags; lintian checks the package, debootstrap makes the bare
  # Debian that scripts/fresh-install.sh installs it on
  dpkg-dev file lintian debootstrap
)

case "${1:-all}" in
  play) packages=("${play[@]}") ;;
  all) packages=("${play[@]}" "${develop[@]}") ;;
  campaign) packages=("${play[@]}" "${develop[@]}" "${campaign[@]}") ;;
  bench) packages=("${play[@]}" "${develop[@]}" "${bench[@]}") ;;
  cross) packages=("${play[@]}" "${develop[@]}" "${cross[@]}") ;;
  package) packages=("${play[@]}" "${package[@]}") ;;
  *) echo "usage: setup.sh [play|all|campaign|bench|cross|package]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
# Wait for another apt run rather than fail on its lock.
$sudo apt-get -o DPkg::Lock::Timeout=600 update
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends --no-remove "${missing[@]}"

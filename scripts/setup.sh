#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again: it only installs what is missing.
set -euo pipefail

packages=(
  # build
  g++ cmake ninja-build pkg-config python3
  # engine
  libsdl2-dev libsdl2-mixer-dev libpugixml-dev nlohmann-json3-dev libcurl4-openssl-dev
  libpng-dev libdeflate-dev libjpeg-dev
  # the web view's text page (desktop)
  libsdl2-ttf-dev libxml2-dev fonts-dejavu-core
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev default-jdk-headless xvfb xauth libsdl2-image-dev
  # asset tools
  librsvg2-bin espeak-ng sox libsox-fmt-mp3 lame fonts-dejavu-core
)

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
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"

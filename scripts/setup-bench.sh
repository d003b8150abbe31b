#!/usr/bin/env bash
# Installs what bench/compare needs beyond the build and the tests: LÖVE 11.4, the engine the window
# benchmarks are held against (under Xvfb, which scripts/setup.sh installs). Safe to run again.
set -euo pipefail
"$(dirname "$0")/setup.sh"
packages=(love)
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

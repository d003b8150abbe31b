#!/usr/bin/env bash
# Sets up the machine, builds the game and runs it: in a window where there is a display, otherwise
# headless for a few seconds, writing snapshots.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
dir="$("$root/scripts/build.sh" release | tail -n 1)"
exec "$dir/platform/desktop/puppy-salon" "$@"

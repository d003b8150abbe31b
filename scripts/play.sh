#!/usr/bin/env bash
# Sets up what playing needs, builds the game program and runs it: in a window where there is a
# display, otherwise headless for a few seconds, writing snapshots to a temporary folder it names.
# Works from any folder; options go on to the program (see docs/scenarios.md).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" play
dir="$("$root/scripts/build.sh" play | tail -n 1)"
exec "$dir/platform/desktop/puppy-salon" "$@"

#!/usr/bin/env bash
# The full reliability campaign, against every level of the table of levels:
#   fuzzing   the scene-file, particle-file and settings readers and both feed handlers (libFuzzer)
#   sweep     every asset a level's play opens deleted, emptied, cut in half, filled with garbage,
#             pictures' pixels flipped and headers made huge, sounds flipped, particle values extreme
#   kill      write-heavy play killed at random moments, 300 times; the album's copies and the
#             mixdown 100 times each
#   outputs   the trace, the recording, snapshots and dumps aimed at FIFOs, /dev/full, the game's own
#             files and a full small filesystem
#   monkey    100,000 random touches, keys, backgrounds across the levels, under the sanitizers
#   memcheck  every level played through under valgrind
# usage: scripts/campaign.sh [FUZZ_SECONDS_EACH]   (default 60; about 15 minutes in all on 8 cores)
# Prints each tool's figures and exits 1 if any figure that must be zero is not.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" campaign
release="$("$root/scripts/build.sh" release | tail -n 1)"
sanitize="$("$root/scripts/build.sh" sanitize | tail -n 1)"
campaign="$root/tests/campaign"
status=0
figures=()
log="$(mktemp)"
step() {
  local name="$1"; shift
  echo "== $name" >&2
  "$@" >"$log" || status=1
  cat "$log" >&2
  figures+=("$(tail -n 1 "$log")")
}
step fuzzing "$root/scripts/fuzz.sh" "${1:-60}"
step sweep python3 "$campaign/sweep.py" "$release"
step kill python3 "$campaign/kill.py" "$release" --kills 300 --album-kills 100 --mixdown-kills 100
step outputs python3 "$campaign/outputs.py" "$release"
step monkey env ASAN_OPTIONS=abort_on_error=1 python3 "$campaign/monkey.py" "$sanitize" --events 100000
step memcheck python3 "$campaign/memcheck.py" "$release"
echo "== figures"
printf '%s\n' "${figures[@]}"
rm -f "$log"
exit "$status"

#!/usr/bin/env bash
# Sets up what playing needs, builds the game program and runs it: in a window where there is a
# display, otherwise headless for a few seconds, writing snapshots to a temporary folder it names.
# Works from any folder; options go on to the program (see docs/scenarios.md). What the set-up and
# the build print goes to build/play.log; here only one line of progress shows.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$root/build"
log="$root/build/play.log"
: >"$log"

# On a terminal the line is rewritten in place; elsewhere only the stages are printed.
say() {
  if [ -t 2 ]; then printf '\r\033[K%s' "$1" >&2; else printf '%s\n' "$1" >&2; fi
}
done_line() {
  if [ -t 2 ]; then printf '\r\033[K' >&2; fi
}
fail() {
  done_line
  echo "play.sh: $1 failed; the last lines of $log:" >&2
  tail -n 20 "$log" >&2
  exit 1
}

say "Puppy Salon: checking what the game needs..."
"$root/scripts/setup.sh" play >>"$log" 2>&1 </dev/null || fail "setting up"

say "Puppy Salon: building..."
dir_file="$(mktemp)"
set +e
"$root/scripts/build.sh" play 2>&1 >"$dir_file" | while IFS= read -r line; do
  printf '%s\n' "$line" >>"$log"
  if [[ -t 2 && $line =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
    say "Puppy Salon: building ${BASH_REMATCH[1]} of ${BASH_REMATCH[2]}..."
  fi
done
status=${PIPESTATUS[0]}
set -e
dir="$(tail -n 1 "$dir_file")"
rm -f "$dir_file"
[ "$status" -eq 0 ] || fail "building"
done_line
exec "$dir/platform/desktop/puppy-salon" "$@"

#!/usr/bin/env bash
# Fuzzes the scene-file, particle-file and settings readers and the two feed handlers with libFuzzer
# (Debian's clang), each for a bounded time, from seed corpora of our own assets and feeds:
#   scripts/fuzz.sh [SECONDS_EACH]        (default 60)
# Builds into build/fuzz (ASan + UBSan + libFuzzer). A finding is kept in build/fuzz/findings/TARGET/;
# copy it into tests/fuzz/regressions/TARGET/ once mended, and the normal test run replays it.
# Prints one line of figures and exits 1 if any target found anything.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
"$root/scripts/setup.sh" campaign
dir="$root/build/fuzz"
if [ ! -f "$dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPUPPY_FUZZ=ON -DPUPPY_SANITIZE=ON -DPUPPY_BENCH=OFF >&2
fi
targets=(scene particles settings banner_feed moreapps_feed)
cmake --build "$dir" -j "${PUPPY_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}" >&2

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:abort_on_error=1
total_runs=0 total_findings=0
for target in "${targets[@]}"; do
  corpus="$dir/corpus/$target" findings="$dir/findings/$target"
  mkdir -p "$corpus" "$findings"
  cp -n "$dir/tests/fuzz/seeds/$target/"* "$root/tests/fuzz/regressions/$target/"* "$corpus/" 2>/dev/null || true
  log="$dir/$target.log"
  # -fork keeps going after a finding, so one run reports every kind it meets.
  "$dir/tests/fuzz/fuzz_$target" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=1048576 -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -artifact_prefix="$findings/" >"$log" 2>&1 || true
  runs="$(grep -o 'execs: [0-9]*\|#[0-9]*' "$log" | tail -n 1 | tr -dc 0-9)"
  found="$(find "$findings" -type f | wc -l)"
  echo "  $target: ${runs:-0} inputs run, $found findings, corpus $(ls "$corpus" | wc -l) (log $log)"
  total_runs=$((total_runs + ${runs:-0}))
  total_findings=$((total_findings + found))
done
echo "fuzzing: targets ${#targets[@]}, inputs run $total_runs, findings $total_findings"
[ "$total_findings" -eq 0 ]

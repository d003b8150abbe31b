#!/usr/bin/env python3
"""The monkey test: random touches, moves, lifts, cancels, back keys, backgrounds and foregrounds on
every level, then the level the game is in is played to its end (tests/campaign/player.cpp). Run it
on the sanitizer build: an error there ends the run with a signal. No run may crash, hang, or be
left on a screen that never lets the level end.

usage: monkey.py BUILD [--events N] [--runs R] [--jobs J]

N events in all (default 100000), shared between the levels of the table of levels, in R runs
a level (default 10), each with its own seed.
"""
import argparse
import concurrent.futures
import os
import shutil
import tempfile

import campaign

TIMEOUT = 900
SANITIZERS = {"ASAN_OPTIONS": "abort_on_error=1:detect_leaks=1",
              "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1:abort_on_error=1"}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("--events", type=int, default=100000)
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--jobs", type=int,
                        default=int(os.environ.get("PUPPY_JOBS") or max(1, (os.cpu_count() or 2) // 2)))
    args = parser.parse_args()
    levels = campaign.levels(args.build)
    work = tempfile.mkdtemp(prefix="puppy-monkey-")
    cases = [(level, seed) for level in levels for seed in range(1, args.runs + 1)]
    # The events shared out, the first runs taking one more while some are left over.
    share, extra = divmod(args.events, len(cases))
    events = {case: share + (1 if i < extra else 0) for i, case in enumerate(cases)}

    def one(case):
        level, seed = case
        per_run = events[case]
        folder = os.path.join(work, "level%d-seed%d" % (level.number, seed))
        command = [campaign.player(args.build), "--level", str(level.number), "--data-dir",
                   os.path.join(folder, "data"), "--monkey", str(per_run), "--seed", str(seed)]
        return level, seed, campaign.run(command, folder, TIMEOUT, env=SANITIZERS)

    crashes = hangs = dead = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for level, seed, outcome in pool.map(one, cases):
            if outcome.status == 0 and not outcome.hung:
                continue
            if outcome.hung:
                hangs += 1
            elif outcome.signal or "Sanitizer" in outcome.stderr or "runtime error" in outcome.stderr:
                crashes += 1
            else:
                dead += 1
            tail = outcome.stderr.strip().splitlines()[-3:]
            print("  %r seed %d: %s; %s" % (level, seed, outcome.describe(), " | ".join(tail)))
    pairs = [("runs", len(cases)), ("events", sum(events.values())), ("crashes", crashes), ("hangs", hangs),
             ("levels that never ended", dead)]
    status = campaign.figures("monkey test", pairs, {"crashes", "hangs", "levels that never ended"})
    if status == 0:
        shutil.rmtree(work, ignore_errors=True)
    return status


if __name__ == "__main__":
    raise SystemExit(main())

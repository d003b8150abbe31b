#!/usr/bin/env python3
"""Start and end of headless runs, two builds of puppy-salon in turns: an empty script (`wait 1`, with
and without the feed addresses) from spawn to exit, and each level's playthrough as a test runs it (the
whole process, trace and snapshots written), the medians side by side.

    bench/start_exit.py BEFORE/puppy-salon AFTER/puppy-salon [--runs 5] [--cores 0,1]

The feeds point at a loopback port nothing listens on, as in bench/compare: nothing leaves the machine.
"""
import argparse
import os
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from levels import read_levels, script_of  # noqa: E402


def offline():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
    return [arg for name in ("bannerFeedUrl", "moreAppsFeedUrl")
            for arg in ("--set", f"{name}=http://127.0.0.1:{port}/{name}.xml")]


def wall(program, script, feeds, cores, scratch):
    run = tempfile.mkdtemp(dir=scratch)
    command = [program, "--headless", "--data-dir", os.path.join(run, "data"), "--trace",
               os.path.join(run, "trace.jsonl"), "--script", script, *(offline() if feeds else [])]
    if cores:
        command = ["taskset", "-c", cores, *command]
    start = time.perf_counter()
    subprocess.run(command, cwd=run, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    taken = time.perf_counter() - start
    shutil.rmtree(run, ignore_errors=True)
    return taken


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cores")
    args = parser.parse_args()
    # The runs start in folders of their own.
    args.before, args.after = os.path.abspath(args.before), os.path.abspath(args.after)
    scratch = tempfile.mkdtemp(prefix="start-exit-")
    empty = os.path.join(scratch, "empty.txt")
    with open(empty, "w") as f:
        f.write("wait 1\n")
    cases = [("empty script, feeds set", empty, True, args.runs * 4),
             ("empty script, no feeds", empty, False, args.runs * 4)]
    cases += [(f"{level.name} playthrough", script_of(level, scratch), True, args.runs)
              for level in read_levels(args.after)]
    print(f"cores: {args.cores or 'all'}; load average {os.getloadavg()[0]:.1f} at the start")
    for name, script, feeds, runs in cases:
        before, after = [], []
        for _ in range(runs):
            before.append(wall(args.before, script, feeds, args.cores, scratch))
            after.append(wall(args.after, script, feeds, args.cores, scratch))
        b, a = statistics.median(before) * 1000, statistics.median(after) * 1000
        print(f"{name:28s} {b:8.2f} ms  {a:8.2f} ms  {a / b:5.2f}", flush=True)
    print(f"load average {os.getloadavg()[0]:.1f} at the end")
    shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()

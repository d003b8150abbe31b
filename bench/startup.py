#!/usr/bin/env python3
"""Time from process start to the first rendered frame of `puppy-salon --headless`.

Each run plays a scenario whose only line is `snapshot`, so the program launches the game, draws its
first frame, writes it as a PNG and exits; the wall time of that process is the measure. Every run gets
a fresh data folder, as on a first launch. Prints the median of the runs (and their spread).

    bench/startup.py build/platform/desktop/puppy-salon [--runs 9] [--assets DIR]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def time_one_run(program, script, frame, data_dir, assets):
    command = [program, "--headless", "--script", script, "--data-dir", data_dir]
    if assets:
        command += ["--assets", assets]
    start = time.perf_counter()
    result = subprocess.run(command, capture_output=True, text=True)
    elapsed = time.perf_counter() - start
    if result.returncode != 0 or not os.path.isfile(frame):
        sys.exit(f"startup: run failed (exit {result.returncode}): {result.stderr.strip()}")
    os.remove(frame)
    return elapsed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", help="the puppy-salon executable")
    parser.add_argument("--runs", type=int, default=9, help="number of runs (default 9)")
    parser.add_argument("--assets", help="asset root to pass on (default: the program's own)")
    args = parser.parse_args()
    if args.runs < 1:
        parser.error("--runs wants at least 1")

    with tempfile.TemporaryDirectory(prefix="puppy-startup-") as folder:
        frame = os.path.join(folder, "first-frame.png")
        script = os.path.join(folder, "first-frame.txt")
        with open(script, "w") as f:
            f.write(f"snapshot {frame}\n")
        times = [
            time_one_run(args.program, script, frame, os.path.join(folder, f"data-{i}"), args.assets)
            for i in range(args.runs)
        ]

    ms = sorted(t * 1000 for t in times)
    print(f"start to first frame: median {statistics.median(ms):.1f} ms "
          f"(min {ms[0]:.1f}, max {ms[-1]:.1f}, {len(ms)} runs)")


if __name__ == "__main__":
    main()

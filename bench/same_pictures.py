#!/usr/bin/env python3
"""Snapshots of every screen from two builds of puppy-salon, compared pixel by pixel.

Runs bench/screens.txt and every level's playthrough script (the table of levels) headless with each
program, then compares every snapshot the scripts take: prints the pictures that differ, with the
number of differing pixels and the largest difference of one channel, and a summary line.

    bench/same_pictures.py BEFORE/puppy-salon AFTER/puppy-salon [--differ build/release/bench/picture_diff]
"""
import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def level_scripts(folder):
    sys.path.insert(0, HERE)
    from levels import read_levels, script_of
    return [(level.name, script_of(level, folder)) for level in read_levels()]


def run(program, script, folder):
    os.makedirs(folder, exist_ok=True)
    result = subprocess.run([program, "--headless", "--script", script, "--data-dir", os.path.join(folder, "data")],
                            cwd=folder, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"same_pictures: {program} {script} ended with {result.returncode}: {result.stderr.strip()}")
    return sorted(f for f in os.listdir(folder) if f.endswith(".png"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--differ", default=os.path.join(ROOT, "build/release/bench/picture_diff"))
    args = parser.parse_args()
    pairs, worst, differing = [], 0, 0
    with tempfile.TemporaryDirectory(prefix="same-pictures-") as folder:
        scripts = [("screens", os.path.join(HERE, "screens.txt"))] + level_scripts(folder)
        for name, script in scripts:
            shots = {}
            for side, program in (("before", args.before), ("after", args.after)):
                shots[side] = run(os.path.abspath(program), script, os.path.join(folder, side, name))
            if shots["before"] != shots["after"]:
                sys.exit(f"same_pictures: {name}: the two builds took different snapshots")
            pairs += [(os.path.join(folder, "before", name, f), os.path.join(folder, "after", name, f))
                      for f in shots["before"]]
        out = subprocess.run([args.differ] + [p for pair in pairs for p in pair], capture_output=True, text=True)
        if out.returncode != 0:
            sys.exit(f"same_pictures: {out.stdout}{out.stderr}")
        for line in out.stdout.splitlines():
            a, _, count, largest = line.split()
            if int(count):
                differing += 1
                worst = max(worst, int(largest))
                print(f"{os.path.relpath(a, os.path.join(folder, 'before'))}: {count} pixels differ, "
                      f"by at most {largest}")
    print(f"{len(pairs)} snapshots, {differing} differ, largest difference {worst}")


if __name__ == "__main__":
    main()

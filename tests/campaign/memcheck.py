#!/usr/bin/env python3
"""Every level played through under valgrind's memcheck: no error, nothing definitely lost.

usage: memcheck.py BUILD [--slice]

BUILD is a build without the sanitizers (valgrind cannot run those). --slice runs the first two
seconds of a launch instead of the levels.
"""
import argparse
import os
import re
import shutil
import tempfile

import campaign

VALGRIND = ["valgrind", "--tool=memcheck", "--error-exitcode=99", "--leak-check=full",
            "--errors-for-leak-kinds=definite", "--show-leak-kinds=definite", "--track-origins=no",
            "--num-callers=30"]
TIMEOUT = 1800


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("--slice", action="store_true")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="puppy-memcheck-")
    runs = []
    if args.slice:
        runs.append(("launch", [campaign.program(args.build), "--headless", "--seconds", "2", "--data-dir",
                                os.path.join(work, "launch", "data")] + campaign.NO_FEEDS, None))
    else:
        for level in campaign.levels(args.build):
            folder = os.path.join(work, "level%d" % level.number)
            os.makedirs(folder)
            script = campaign.script_with_end(level, folder)
            runs.append((repr(level), campaign.game_command(args.build, script, os.path.join(folder, "data")), level))
    errors = lost = failed = 0
    for name, command, level in runs:
        folder = os.path.join(work, name.replace(" ", ""))
        log = os.path.join(folder, "memcheck.txt")
        os.makedirs(folder, exist_ok=True)
        outcome = campaign.run(VALGRIND + ["--log-file=" + log] + command, folder, TIMEOUT)
        with open(log, errors="replace") as f:
            text = f.read()
        found = re.search(r"ERROR SUMMARY: (\d+) errors", text)
        definitely = re.search(r"definitely lost: ([\d,]+) bytes", text)
        errors += int(found.group(1)) if found else 1
        lost += int(definitely.group(1).replace(",", "")) if definitely else 0
        ended = outcome.status == 0 and (level is None or campaign.reached_end(level, folder))
        failed += 0 if ended else 1
        print("  %s: %s, %s errors, %s bytes definitely lost%s" % (
            name, outcome.describe(), found.group(1) if found else "?", definitely.group(1) if definitely else "0",
            "" if ended else " (did not play to its end; log in %s)" % log))
    status = campaign.figures("memcheck", [("runs", len(runs)), ("errors", errors), ("bytes definitely lost", lost),
                                           ("runs short of their end", failed)],
                              {"errors", "bytes definitely lost", "runs short of their end"})
    if status == 0:
        shutil.rmtree(work, ignore_errors=True)
    return status


if __name__ == "__main__":
    raise SystemExit(main())

#!/usr/bin/env python3
"""The damaged-asset sweep: each asset in turn deleted, emptied, cut in half and filled with garbage,
the game driven through the level whose play reads it. Every case must end with status 4 and the
file named on stderr, or play on to the level's end; never a signal, a hang or a silent dead screen
(status 0 short of the end, status 3 at an unreached target, any other status).

usage: sweep.py BUILD [--slice] [--jobs N] [--out DIR]

Without --slice every asset that a level's play opens is swept (which level opens which asset is
found by running each level's script once under strace); --slice sweeps a fixed handful of cases.
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import tempfile

import campaign

ASSETS = os.path.join(campaign.ROOT, "assets")
DAMAGES = ("deleted", "emptied", "halved", "garbage")
TIMEOUT = 120
# Pictures the title, the selection and the levels' tools cannot do without, a scene file, a
# particle file, a sound, and a picture the game plays on without.
SLICE = [
    ("title/playBtn.png", "deleted", 1),
    ("selection/board1.png", "garbage", 1),
    ("hair/scessor.png", "halved", 1),
    ("hair/bottle2.png", "emptied", 1),
    ("hair/scessorShut.png", "deleted", 1),
    ("mainMenu.csb", "halved", 1),
    ("particles/moveParticle.plist", "garbage", 1),
    ("title/cloud.png", "deleted", 1),
]


def damage(path, kind):
    if kind == "deleted":
        os.remove(path)
        return
    with open(path, "rb") as f:
        data = f.read()
    if kind == "emptied":
        data = b""
    elif kind == "halved":
        data = data[: len(data) // 2]
    else:
        data = bytes((i * 197 + 89) % 256 for i in range(max(64, len(data))))
    with open(path, "wb") as f:
        f.write(data)


def usage_map(build, levels, work):
    """Asset name -> the first level whose play opens it, found with strace."""
    uses = {}
    for level in levels:
        folder = os.path.join(work, "usage-%d" % level.number)
        os.makedirs(folder, exist_ok=True)
        script = campaign.script_with_end(level, folder)
        log = os.path.join(folder, "strace.txt")
        command = ["strace", "-f", "-qq", "-e", "trace=open,openat", "-o", log]
        command += campaign.game_command(build, script, os.path.join(folder, "data"))
        subprocess.run(command, cwd=folder, capture_output=True, timeout=600)
        with open(log, errors="replace") as f:
            for line in f:
                for path in re.findall(r'"([^"]+)"', line):
                    real = os.path.realpath(path)
                    if real.startswith(ASSETS + os.sep) and os.path.isfile(real) and "ENOENT" not in line:
                        uses.setdefault(os.path.relpath(real, ASSETS), level)
    return uses


def judge(level, name, outcome, run_dir):
    """"named", "plays on", or what went wrong."""
    if outcome.hung:
        return "hang"
    if outcome.signal:
        return "crash"
    if outcome.status == 4:
        named = "missing content:" in outcome.stderr and os.path.basename(name) in outcome.stderr
        return "named" if named else "unnamed"
    if outcome.status == 0 and campaign.reached_end(level, run_dir):
        return "plays on"
    return "dead screen"


def sweep_cases(build, cases, levels_by_number, work, jobs):
    os.makedirs(work, exist_ok=True)
    scripts = {}
    for level in levels_by_number.values():
        scripts[level.number] = campaign.script_with_end(level, work)

    def one(index_case):
        index, (name, kind, number) = index_case
        level = levels_by_number[number]
        folder = os.path.join(work, "case-%04d" % index)
        assets = os.path.join(folder, "assets")
        shutil.rmtree(folder, ignore_errors=True)
        shutil.copytree(ASSETS, assets)
        damage(os.path.join(assets, name), kind)
        run_dir = os.path.join(folder, "run")
        command = campaign.game_command(build, scripts[number], os.path.join(folder, "data"), assets)
        outcome = campaign.run(command, run_dir, TIMEOUT)
        verdict = judge(level, name, outcome, run_dir)
        if verdict in ("named", "plays on"):
            shutil.rmtree(folder, ignore_errors=True)
        return name, kind, level, verdict, outcome

    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for name, kind, level, verdict, outcome in pool.map(one, enumerate(cases)):
            results.append(verdict)
            if verdict not in ("named", "plays on"):
                print("  %s %s (%r): %s, %s; %s" % (name, kind, level, verdict, outcome.describe(),
                                                   outcome.stderr.strip().splitlines()[-1:] or ""))
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("--slice", action="store_true")
    parser.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 2))
    parser.add_argument("--out")
    args = parser.parse_args()
    levels = {level.number: level for level in campaign.levels()}
    work = args.out or tempfile.mkdtemp(prefix="puppy-sweep-")
    if args.slice:
        cases = SLICE
        unused = 0
    else:
        uses = usage_map(args.build, list(levels.values()), work)
        every = sorted(os.path.relpath(os.path.join(d, f), ASSETS)
                       for d, _, files in os.walk(ASSETS) for f in files)
        unused = sum(1 for name in every if name not in uses)
        cases = [(name, kind, uses[name].number) for name in every if name in uses for kind in DAMAGES]
    results = sweep_cases(args.build, cases, levels, work, args.jobs)
    count = lambda verdict: sum(1 for r in results if r == verdict)
    pairs = [("cases", len(results)), ("status 4 naming the file", count("named")), ("played on", count("plays on")),
             ("crashes", count("crash")), ("hangs", count("hang")), ("dead screens", count("dead screen")),
             ("status 4 not naming it", count("unnamed")), ("assets no level's play opens", unused)]
    status = campaign.figures("damaged-asset sweep", pairs,
                              {"crashes", "hangs", "dead screens", "status 4 not naming it"})
    if not args.out and status == 0:
        shutil.rmtree(work, ignore_errors=True)
    return status


if __name__ == "__main__":
    raise SystemExit(main())

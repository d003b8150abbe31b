#!/usr/bin/env python3
"""The damaged-asset sweep: each asset in turn deleted, emptied, cut in half and filled with garbage;
each picture besides with a byte of its pixel data flipped and with a header claiming 60000 x 60000;
each sound with a byte flipped too; each particle file with values far past what can be drawn. The
game is driven through the level whose play reads the asset, a snapshot taken at each screen (so what
is shown is decoded and drawn) and the sound rendered (--record-audio, so every sound is decoded).
Every case must end with status 4 and the file named on stderr, or play on to the level's end; never
a signal, a hang or a silent dead screen (status 0 short of the end, status 3 at an unreached target,
any other status). A picture is required or not, so every damage to it must end alike: all named, or
all played on; a sound or a particle file is never required, so it always plays on.

usage: sweep.py BUILD [--slice] [--jobs N] [--out DIR]

Without --slice every asset that a level's play opens is swept (which level opens which asset is
found by running each level's script once under strace); --slice sweeps a fixed handful of cases,
each with the verdict it must have.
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
# Besides, by the kind of asset.
PICTURE_DAMAGES = ("flipped", "huge")
SOUND_DAMAGES = ("flipped",)
PARTICLE_DAMAGES = ("extreme",)
TIMEOUT = 120
# Pictures the title, the selection and the levels' tools cannot do without, pictures only shown
# (which the game plays on without), a scene file, particle files and a sound, with their verdicts.
SLICE = [
    ("title/playBtn.png", "deleted", 1, "named"),
    ("title/playBtn.png", "halved", 1, "named"),
    ("selection/board1.png", "garbage", 1, "named"),
    ("hair/scessor.png", "flipped", 1, "named"),
    ("hair/bottle2.png", "emptied", 1, "named"),
    ("hair/scessorShut.png", "deleted", 1, "named"),
    ("next.png", "huge", 1, "named"),
    ("mainMenu.csb", "halved", 1, "named"),
    ("title/cloud.png", "huge", 1, "plays on"),
    ("cleaning/house.png", "deleted", 3, "plays on"),
    ("cleaning/floorDust.png", "deleted", 3, "plays on"),
    ("cleaning/pic2.png", "halved", 3, "plays on"),
    ("cleaning/icon_sponge.png", "flipped", 3, "plays on"),
    ("particles/moveParticle.plist", "garbage", 1, "plays on"),
    ("particles/DressUpEnd.plist", "extreme", 4, "plays on"),
    ("sounds/selection.mp3", "flipped", 1, "plays on"),
]
MIXDOWN = "sweep.wav"


def damages_of(name):
    if name.endswith(".png"):
        return DAMAGES + PICTURE_DAMAGES
    if name.endswith(".mp3"):
        return DAMAGES + SOUND_DAMAGES
    if name.endswith(".plist"):
        return DAMAGES + PARTICLE_DAMAGES
    return DAMAGES


def flipped(data):
    """One bit of one byte two thirds in: for our pictures, inside their pixel data."""
    at = len(data) * 2 // 3
    return data[:at] + bytes([data[at] ^ 0x10]) + data[at + 1:]


def huge(data):
    """A PNG whose header claims 60000 x 60000 pixels (the header's checksum left as it was)."""
    side = (60000).to_bytes(4, "big")
    return data[:16] + side + side + data[24:]


def extreme(data):
    """Every variance and every end size far past what can be drawn."""
    text = data.decode("utf-8")
    text = re.sub(r'variance="[^"]*"', 'variance="3e38"', text)
    text = re.sub(r'(<endSize value=)"[^"]*"', r'\1"1000000"', text)
    return text.encode("utf-8")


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
    elif kind == "flipped":
        data = flipped(data)
    elif kind == "huge":
        data = huge(data)
    elif kind == "extreme":
        data = extreme(data)
    else:
        data = bytes((i * 197 + 89) % 256 for i in range(max(64, len(data))))
    with open(path, "wb") as f:
        f.write(data)


def with_snapshots(script, folder):
    """A copy of SCRIPT that takes a snapshot after every wait of a second or more: at each screen."""
    path = os.path.join(folder, "snapshots-" + os.path.basename(script))
    lines = []
    with open(script, encoding="utf-8") as f:
        for line in f:
            lines.append(line)
            words = line.split("#", 1)[0].split()
            if len(words) == 2 and words[0] == "wait" and float(words[1]) >= 1:
                lines.append("snapshot sweep-%d.png\n" % len(lines))
    with open(path, "w", encoding="utf-8") as f:
        f.writelines(lines)
    return path


def usage_map(build, levels, work):
    """Asset name -> the first level whose play opens it, found with strace."""
    uses = {}
    for level in levels:
        folder = os.path.join(work, "usage-%d" % level.number)
        os.makedirs(folder, exist_ok=True)
        script = campaign.script_with_end(level, folder)
        log = os.path.join(folder, "strace.txt")
        command = ["strace", "-f", "-qq", "-e", "trace=open,openat", "-o", log]
        # The sound rendered, so that the sounds are opened too.
        command += campaign.game_command(build, script, os.path.join(folder, "data"),
                                         extra=["--record-audio", MIXDOWN])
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
        if name.endswith(".mp3") and not os.path.exists(os.path.join(run_dir, MIXDOWN)):
            return "no mixdown"
        return "plays on"
    return "dead screen"


GOOD = ("named", "plays on")


def at_odds(cases, verdicts):
    """Assets whose damages did not all end alike: a picture is required (every damage named) or only
    shown (every damage played on); the rest are never required."""
    seen = {}
    for (name, _, _), verdict in zip(cases, verdicts):
        if verdict in GOOD:
            seen.setdefault(name, set()).add(verdict)
    odd = []
    for name, kinds in sorted(seen.items()):
        if len(kinds) > 1 or (kinds == {"named"} and name.endswith((".mp3", ".plist"))):
            odd.append(name)
    return odd


def sweep_cases(build, cases, levels_by_number, work, jobs):
    os.makedirs(work, exist_ok=True)
    scripts = {}
    for level in levels_by_number.values():
        scripts[level.number] = with_snapshots(campaign.script_with_end(level, work), work)

    def one(index_case):
        index, (name, kind, number) = index_case
        level = levels_by_number[number]
        folder = os.path.join(work, "case-%04d" % index)
        assets = os.path.join(folder, "assets")
        shutil.rmtree(folder, ignore_errors=True)
        shutil.copytree(ASSETS, assets)
        damage(os.path.join(assets, name), kind)
        run_dir = os.path.join(folder, "run")
        extra = ["--record-audio", MIXDOWN] if name.endswith(".mp3") else []
        command = campaign.game_command(build, scripts[number], os.path.join(folder, "data"), assets, extra)
        outcome = campaign.run(command, run_dir, TIMEOUT)
        verdict = judge(level, name, outcome, run_dir)
        if verdict in GOOD:
            shutil.rmtree(folder, ignore_errors=True)
        return name, kind, level, verdict, outcome

    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for name, kind, level, verdict, outcome in pool.map(one, enumerate(cases)):
            results.append(verdict)
            if verdict not in GOOD:
                print("  %s %s (%r): %s, %s; %s" % (name, kind, level, verdict, outcome.describe(),
                                                   outcome.stderr.strip().splitlines()[-1:] or ""))
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("--slice", action="store_true")
    parser.add_argument("--jobs", type=int,
                        default=int(os.environ.get("PUPPY_JOBS") or max(1, (os.cpu_count() or 2) // 2)))
    parser.add_argument("--out")
    args = parser.parse_args()
    levels = {level.number: level for level in campaign.levels(args.build)}
    work = args.out or tempfile.mkdtemp(prefix="puppy-sweep-")
    if args.slice:
        cases = [(name, kind, number) for name, kind, number, _ in SLICE]
        unused = 0
    else:
        uses = usage_map(args.build, list(levels.values()), work)
        every = sorted(os.path.relpath(os.path.join(d, f), ASSETS)
                       for d, _, files in os.walk(ASSETS) for f in files)
        unused = sum(1 for name in every if name not in uses)
        cases = [(name, kind, uses[name].number) for name in every if name in uses for kind in damages_of(name)]
    results = sweep_cases(args.build, cases, levels, work, args.jobs)
    count = lambda verdict: sum(1 for r in results if r == verdict)
    odd = at_odds(cases, results)
    for name in odd:
        print("  %s: its damages did not all end alike" % name)
    wrong = 0
    if args.slice:
        for (name, kind, _, want), got in zip(SLICE, results):
            if got in GOOD and got != want:
                print("  %s %s: %s, expected %s" % (name, kind, got, want))
                wrong += 1
    pairs = [("cases", len(results)), ("status 4 naming the file", count("named")), ("played on", count("plays on")),
             ("crashes", count("crash")), ("hangs", count("hang")), ("dead screens", count("dead screen")),
             ("status 4 not naming it", count("unnamed")), ("sounds without their mixdown", count("no mixdown")),
             ("assets whose damages ended at odds", len(odd)), ("verdicts not as expected", wrong),
             ("assets no level's play opens", unused)]
    status = campaign.figures("damaged-asset sweep", pairs,
                              {"crashes", "hangs", "dead screens", "status 4 not naming it",
                               "sounds without their mixdown", "assets whose damages ended at odds",
                               "verdicts not as expected"})
    if not args.out and status == 0:
        shutil.rmtree(work, ignore_errors=True)
    return status


if __name__ == "__main__":
    raise SystemExit(main())

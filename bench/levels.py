"""bench/levels.txt read: every level the benchmarks play."""
import os
from collections import namedtuple

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# SCRIPTS: the playthrough's parts in order; they are played as one script.
Level = namedtuple("Level", "name scripts busiest")


def read_levels(path=os.path.join(HERE, "levels.txt")):
    levels = []
    with open(path) as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].split()
            if not line:
                continue
            if len(line) != 3:
                raise SystemExit(f"{path}:{number}: want NAME SCRIPT[+PART...] SNAPSHOT")
            name, script, busiest = line
            first, *rest = script.split("+")
            first = os.path.join(ROOT, first)
            levels.append(Level(name, [first] + [os.path.join(os.path.dirname(first), p) for p in rest], busiest))
    return levels


def script_of(level, folder):
    """The level's playthrough as one file: its only part, or its parts joined into FOLDER."""
    if len(level.scripts) == 1:
        return level.scripts[0]
    joined = os.path.join(folder, f"{level.name}-playthrough.txt")
    with open(joined, "w") as out:
        for part in level.scripts:
            with open(part) as f:
                text = f.read()
            out.write(text if text.endswith("\n") else text + "\n")
    return joined

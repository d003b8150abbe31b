"""bench/levels.txt read: every level the benchmarks play."""
import os
from collections import namedtuple

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

Level = namedtuple("Level", "name script busiest")


def read_levels(path=os.path.join(HERE, "levels.txt")):
    levels = []
    with open(path) as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].split()
            if not line:
                continue
            if len(line) != 3:
                raise SystemExit(f"{path}:{number}: want NAME SCRIPT SNAPSHOT")
            name, script, busiest = line
            levels.append(Level(name, os.path.join(ROOT, script), busiest))
    return levels

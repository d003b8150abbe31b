"""Every level the benchmarks play, as the program lists its table of levels (puppy-salon --levels)."""
import os
import subprocess
from collections import namedtuple

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
PROGRAM = os.path.join(ROOT, "build", "release", "platform", "desktop", "puppy-salon")

# SCRIPTS: the playthrough's parts in order; they are played as one script.
Level = namedtuple("Level", "name scripts busiest")


def read_levels(program=PROGRAM):
    """The levels with a playthrough and a snapshot to measure at, in the table's order."""
    listing = subprocess.run([program, "--levels"], capture_output=True, text=True, check=True).stdout
    levels = []
    for line in listing.splitlines():
        _number, name, _end, busiest, *scripts = line.split()
        if busiest != "-" and scripts:
            levels.append(Level(name, [os.path.join(ROOT, s) for s in scripts], busiest))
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

"""What the campaign tools share: the list of levels, running the program, and reading what it left.

The tools (sweep.py, kill.py, monkey.py, memcheck.py) each take a build folder and print one line of
figures at the end, "NAME: cases N, ...", and exit 1 when a figure that must be zero is not.
"""
import atexit
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
RELEASE = os.path.join(ROOT, "build", "release")
STRICT_PREFS = os.path.join(ROOT, "tests", "support", "strict_prefs.py")
END_DUMP = "campaign-end.json"
# Feeds are never fetched: nothing here depends on a network.
NO_FEEDS = ["--set", "bannerFeedUrl=off:", "--set", "moreAppsFeedUrl=off:"]


_JOINED = tempfile.mkdtemp(prefix="puppy-campaign-")
atexit.register(shutil.rmtree, _JOINED, True)


class Level:
    def __init__(self, number, scripts, end):
        self.number = number
        self.end = end
        # The level's scripts one after the other, as the program reads one.
        self.script = os.path.join(_JOINED, "level-%d.txt" % number)
        with open(self.script, "w", encoding="utf-8") as out:
            for part in scripts:
                with open(part, encoding="utf-8") as f:
                    out.write(f.read().rstrip("\n") + "\n")

    def __repr__(self):
        return "level %d" % self.number


def levels(build=RELEASE):
    """The levels with a playthrough, in the order of the table of levels (puppy-salon --levels)."""
    listing = subprocess.run([program(build), "--levels"], capture_output=True, text=True, check=True).stdout
    out = []
    for line in listing.splitlines():
        number, _name, end, _busiest, *scripts = line.split()
        if scripts:
            out.append(Level(int(number), [os.path.join(ROOT, s) for s in scripts], None if end == "-" else end))
    return out


def program(build):
    return os.path.join(os.path.abspath(build), "platform", "desktop", "puppy-salon")


def player(build):
    return os.path.join(os.path.abspath(build), "tests", "campaign", "campaign-player")


def album_keeper(build):
    return os.path.join(os.path.abspath(build), "tests", "campaign", "campaign-album")


def script_with_end(level, folder):
    """A copy of LEVEL's script in FOLDER that dumps the stage when it has run to its end."""
    path = os.path.join(folder, "script-%d.txt" % level.number)
    with open(level.script, encoding="utf-8") as f:
        text = f.read()
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.rstrip("\n") + "\ndump %s\n" % END_DUMP)
    return path


def reached_end(level, run_dir):
    """Whether the script ran to its end with the stage its level ends on."""
    path = os.path.join(run_dir, END_DUMP)
    if not os.path.exists(path):
        return False
    if not level.end:
        return True
    with open(path, encoding="utf-8") as f:
        dump = json.load(f)

    def holds(node):
        return node is not None and (node.get("type") == level.end or any(holds(c) for c in node["children"]))

    return holds(dump.get("root"))


class Outcome:
    def __init__(self, status, stdout, stderr, hung):
        self.status = status
        self.stdout = stdout
        self.stderr = stderr
        self.hung = hung

    @property
    def signal(self):
        """The signal that ended the run, or None."""
        return -self.status if self.status is not None and self.status < 0 else None

    def describe(self):
        if self.hung:
            return "hung"
        if self.signal:
            return "killed by %s" % signal.Signals(self.signal).name
        return "status %d" % self.status


def run(command, cwd, timeout, env=None, preexec=None):
    """Runs COMMAND in CWD; an outcome, hung when it outlived TIMEOUT seconds (then it is killed)."""
    os.makedirs(cwd, exist_ok=True)
    environment = dict(os.environ)
    environment.update(env or {})
    process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                               errors="replace", env=environment, preexec_fn=preexec, start_new_session=True)
    try:
        out, err = process.communicate(timeout=timeout)
        return Outcome(process.returncode, out, err, False)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        out, err = process.communicate()
        return Outcome(process.returncode, out, err, True)


def game_command(build, script, data_dir, assets=None, extra=()):
    command = [program(build), "--headless", "--script", script, "--data-dir", data_dir] + NO_FEEDS
    if assets:
        command += ["--assets", assets]
    return command + list(extra)


def strict_entries(path):
    """The entries of the settings file at PATH as expat reads them, or None (with why) if it refuses."""
    done = subprocess.run([sys.executable, STRICT_PREFS, path], capture_output=True, text=True)
    if done.returncode != 0:
        return None, done.stderr.strip()
    return json.loads(done.stdout), ""


def figures(name, pairs, must_be_zero):
    """Prints "NAME: a 1, b 0, ..." and returns the exit status: 1 if a figure in MUST_BE_ZERO is not."""
    print("%s: %s" % (name, ", ".join("%s %s" % (k, v) for k, v in pairs)))
    bad = [k for k, v in pairs if k in must_be_zero and v]
    return 1 if bad else 0

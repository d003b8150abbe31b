"""Every output a run writes for its user (--trace, --record-audio, a script's snapshot and dump) aimed
at what it must not wait on, fill or overwrite: a FIFO with no reader, /dev/full, a folder, the game's
own settings (directly or through a link) and lock, and a file on a small filesystem that is full (a tmpfs this tool mounts and
removes; skipped with the reason where it cannot mount). Each must end at once with status 1, leave
no cut file under the output's name (the trace excepted: it is written as the run goes) and the
player's files as they were; a plain file must still work.

Usage: outputs.py BUILD
"""
import os
import shutil
import stat
import subprocess
import sys
import tempfile

import campaign

TIMEOUT_SECONDS = 30
MARKER = '<string name="campaignMarker">kept</string>'
SETTINGS = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n    %s\n</map>\n" % MARKER

# How each output is asked for: options, and a script line (for the script's own outputs).
OUTPUTS = {
    "trace": (["--trace", "{path}"], None),
    "recording": (["--record-audio", "{path}"], None),
    "snapshot": ([], "snapshot {path}"),
    "dump": ([], "dump {path}"),
}


def mount_small_filesystem(folder):
    """A full 64 KiB tmpfs at FOLDER; None, or why it cannot be made."""
    os.makedirs(folder)
    done = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k,mode=0755", "tmpfs", folder],
                          capture_output=True, text=True)
    if done.returncode != 0:
        return (done.stderr or done.stdout).strip() or "mount failed"
    try:
        with open(os.path.join(folder, "filler"), "wb") as f:
            while True:
                f.write(b"\0" * 4096)
                f.flush()
    except OSError:
        pass
    return None


def full_device(work):
    """A device that is always full. As root, a node of its own beside the run: a program that renames
    over its output would otherwise replace the machine's /dev/full."""
    if os.geteuid() != 0:
        return "/dev/full"
    path = os.path.join(work, "full")
    os.mknod(path, 0o666 | stat.S_IFCHR, os.makedev(1, 7))
    return path


def targets(work, data, small):
    """(name, path, whether a file may stand there after the run) for every place an output must refuse."""
    fifo = os.path.join(work, "fifo")
    os.mkfifo(fifo)
    folder = os.path.join(work, "folder")
    os.makedirs(folder)
    link = os.path.join(work, "link")
    os.symlink(os.path.join(data, "settings.xml"), link)
    out = [("fifo", fifo, True), ("/dev/full", full_device(work), True), ("folder", folder, True),
           ("settings", os.path.join(data, "settings.xml"), True),
           ("lock", os.path.join(data, "puppy-salon.lock"), True), ("link to the settings", link, True)]
    if small:
        out.append(("full filesystem", os.path.join(small, "out.{kind}"), False))
    return out


def fresh_data(data):
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    with open(os.path.join(data, "settings.xml"), "w", encoding="utf-8") as f:
        f.write(SETTINGS)
    open(os.path.join(data, "puppy-salon.lock"), "w").close()


def players_files_intact(data):
    entries, _ = campaign.strict_entries(os.path.join(data, "settings.xml"))
    lock = os.path.join(data, "puppy-salon.lock")
    return (entries is not None and entries.get("campaignMarker") == ["string", "kept"] and os.path.isfile(lock)
            and os.path.getsize(lock) == 0)


def run_output(build, work, data, kind, path):
    options, line = OUTPUTS[kind]
    command = [campaign.program(build), "--headless", "--data-dir", data] + campaign.NO_FEEDS
    command += [o.format(path=path) for o in options]
    if line:
        script = os.path.join(work, "script.txt")
        with open(script, "w", encoding="utf-8") as f:
            f.write("wait 0.5\n%s\n" % line.format(path=path))
        command += ["--script", script]
    else:
        command += ["--seconds", "1"]
    return campaign.run(command, work, TIMEOUT_SECONDS)


def main():
    build = sys.argv[1]
    work = tempfile.mkdtemp(prefix="puppy-outputs-")
    small = os.path.join(work, "small")
    why_not = mount_small_filesystem(small)
    if why_not:
        print("outputs: the full small filesystem is skipped: cannot mount a tmpfs (%s)" % why_not)
    data = os.path.join(work, "data")
    cases = hangs = accepted = damaged = cut = plain_failed = 0
    try:
        for name, where, may_stand in targets(work, data, None if why_not else small):
            for kind in OUTPUTS:
                cases += 1
                fresh_data(data)
                path = where.format(kind=kind)
                outcome = run_output(build, work, data, kind, path)
                problem = None
                if outcome.hung:
                    hangs += 1
                    problem = "hung"
                elif outcome.status != 1:
                    accepted += 1
                    problem = outcome.describe()
                elif not players_files_intact(data):
                    damaged += 1
                    problem = "the player's files changed"
                elif not may_stand and kind != "trace" and os.path.lexists(path):
                    cut += 1
                    problem = "a cut file is left"
                if problem:
                    print("  %s to %s: %s\n    %s" % (kind, name, problem, outcome.stderr.strip()[-300:]))
        for kind in OUTPUTS:
            fresh_data(data)
            path = os.path.join(work, "plain." + kind)
            outcome = run_output(build, work, data, kind, path)
            if outcome.status != 0 or not os.path.getsize(path):
                plain_failed += 1
                print("  %s to a plain file: %s\n    %s" % (kind, outcome.describe(), outcome.stderr.strip()[-300:]))
    finally:
        if not why_not:
            subprocess.run(["umount", small])
        shutil.rmtree(work, ignore_errors=True)
    return campaign.figures("outputs", [("cases", cases), ("hangs", hangs), ("accepted", accepted),
                                        ("damaged", damaged), ("cut", cut), ("plain failed", plain_failed)],
                            {"hangs", "accepted", "damaged", "cut", "plain failed"})


if __name__ == "__main__":
    sys.exit(main())

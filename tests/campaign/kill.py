#!/usr/bin/env python3
"""The kill test: write-heavy play killed at random moments. After each kill the settings file must
parse with a strict parser (expat), hold one save whole (two keys written in one tick agree) and hold
every value of the last save seen complete on disk before the kill; the next start must read it
without a complaint and remove the partial files the kill left.

usage: kill.py BUILD [--kills N] [--album-kills N] [--mixdown-kills N] [--seed S]

The play is the first level's script with two counters written after each of its lines, and a long
text every tenth line, so that the store writes at nearly every tick.

The other files the game writes whole are killed too: photos kept in the album (campaign-album copies
a large photo again and again, through the game's own album code), where every photo under an album
name must be the photo whole; and the mixdown of the level's play (--record-audio), which must not
be found under its name cut short, nor replace a whole recording of an earlier run with a cut one.
The next photo, and the next recording to the same name, remove the partial file a kill left there
(made old first: those folders may be shared, so a young one is spared as another run's).
"""
import argparse
import os
import random
import shutil
import signal
import stat
import subprocess
import tempfile
import time

import campaign


def write_heavy_script(level, folder, run):
    """LEVEL's script with the writes added, marked as run RUN: saves of an earlier run do not count."""
    path = os.path.join(folder, "write-heavy.txt")
    lines = ["setting campaignRun int %d" % run]
    n = 0
    with open(level.script, encoding="utf-8") as f:
        for line in f:
            lines.append(line.rstrip("\n"))
            n += 1
            lines.append("setting campaignA int %d" % n)
            lines.append("setting campaignB int %d" % n)
            if n % 10 == 0:
                lines.append("setting campaignText string %s" % ("text %d " % n) * 200)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    return path


def counter(entries, run):
    """How far RUN's saves had come in ENTRIES (0 for another run's)."""
    if entries.get("campaignRun") != ["int", run]:
        return 0
    value = entries.get("campaignA")
    return value[1] if value else 0


def one_kill(build, level, folder, delay, run):
    """What went wrong with one kill after DELAY seconds, or None."""
    data = os.path.join(folder, "data")
    settings = os.path.join(data, "settings.xml")
    script = write_heavy_script(level, folder, run)
    command = campaign.game_command(build, script, data)
    process = subprocess.Popen(command, cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    seen = 0
    deadline = time.monotonic() + delay
    while time.monotonic() < deadline and process.poll() is None:
        # A save seen whole on disk is a completed save: the kill must not take it back.
        try:
            entries, _ = campaign.strict_entries(settings) if os.path.exists(settings) else (None, "")
        except OSError:
            entries = None
        if entries:
            seen = max(seen, counter(entries, run))
    process.send_signal(signal.SIGKILL)
    process.wait()
    if not os.path.exists(settings):
        return "no settings file" if seen else None
    entries, why = campaign.strict_entries(settings)
    if entries is None:
        return "torn or unreadable settings file: " + why
    if entries.get("campaignA") != entries.get("campaignB"):
        return "a save not whole: %s vs %s" % (entries.get("campaignA"), entries.get("campaignB"))
    if counter(entries, run) < seen:
        return "a completed save was lost: %d on disk, %d seen before the kill" % (counter(entries, run), seen)
    empty = os.path.join(folder, "empty.txt")
    open(empty, "w").close()
    trace = os.path.join(folder, "restart.jsonl")
    restart = campaign.run(campaign.game_command(build, empty, data, extra=["--trace", trace]), folder, 60)
    if restart.status != 0:
        return "the next start failed: " + restart.describe()
    with open(trace, encoding="utf-8") as f:
        if '"tag":"Store"' in f.read():
            return "the next start did not take the settings file"
    leftovers = partials(data)
    if leftovers:
        return "partial files left after the next start: %s" % leftovers
    return None


def kill_at_random(command, folder, delay):
    process = subprocess.Popen(command, cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        process.wait(timeout=delay)
    except subprocess.TimeoutExpired:
        process.send_signal(signal.SIGKILL)
        process.wait()


def partials(folder):
    return [n for n in os.listdir(folder) if ".part-" in n] if os.path.isdir(folder) else []


def age_partials(folder):
    """Makes the partial files in FOLDER as old as those of a kill long ago: in a folder other runs may
    write to, the sweep spares young ones, which may be another run's writes in progress."""
    old = time.time() - 3600
    for name in partials(folder):
        os.utime(os.path.join(folder, name), (old, old), follow_symlinks=False)


def one_album_kill(build, photo, folder, delay):
    """What went wrong with the album after a kill during its copies, or None."""
    album = os.path.join(folder, "album")
    kill_at_random([campaign.album_keeper(build), photo, album, "40"], folder, delay)
    with open(photo, "rb") as f:
        whole = f.read()
    for name in sorted(os.listdir(album)) if os.path.isdir(album) else []:
        if name.startswith("."):
            continue
        with open(os.path.join(album, name), "rb") as f:
            if f.read() != whole:
                return "a cut photo in the album: " + name
    age_partials(album)
    after = campaign.run([campaign.album_keeper(build), photo, album, "1"], folder, 60)
    if after.status != 0:
        return "the next photo failed: " + after.describe()
    if partials(album):
        return "partial files left in the album after the next photo: %s" % partials(album)
    return None


def whole_wav(path):
    """Whether PATH is a WAV file as long as its header says."""
    with open(path, "rb") as f:
        head = f.read(44)
    return (len(head) == 44 and head[:4] == b"RIFF" and int.from_bytes(head[4:8], "little") + 8 ==
            os.path.getsize(path) and int.from_bytes(head[40:44], "little") + 44 == os.path.getsize(path))


def one_mixdown_kill(build, level, folder, delay, earlier):
    """What went wrong with the recording after a kill during the mixdown, or None. EARLIER: a whole
    recording of an earlier run already at the output's name, or None."""
    wav = os.path.join(folder, "play.wav")
    if earlier:
        shutil.copyfile(earlier, wav)
    command = campaign.game_command(build, level.script, os.path.join(folder, "data"), extra=["--record-audio", wav])
    kill_at_random(command, folder, delay)
    if not os.path.exists(wav):
        return "the earlier recording is gone" if earlier else None
    if not whole_wav(wav):
        return "a cut recording under its name"
    age_partials(folder)
    empty = os.path.join(folder, "empty.txt")
    open(empty, "w").close()
    after = campaign.run(campaign.game_command(build, empty, os.path.join(folder, "data"), extra=["--record-audio", wav]),
                         folder, 60)
    if after.status != 0:
        return "the next recording failed: " + after.describe()
    # Only the recording's own: a snapshot the kill cut short leaves its partial file beside it too.
    left = [n for n in partials(folder) if n.startswith(os.path.basename(wav) + ".part-")]
    if left:
        return "partial files left beside the recording after the next one: %s" % left
    return None


def kill_album_and_mixdown(args, rng, work, level):
    """The album's and the mixdown's kills: their counts of failures."""
    photo = os.path.join(work, "photo.png")
    with open(photo, "wb") as f:
        f.write(rng.randbytes(8 * 1024 * 1024))
    started = time.monotonic()
    campaign.run([campaign.album_keeper(args.build), photo, os.path.join(work, "album-probe"), "40"], work, 600)
    album_length = max(0.05, time.monotonic() - started)
    cut_photos = 0
    for n in range(args.album_kills):
        folder = os.path.join(work, "album-%03d" % n)
        os.makedirs(folder)
        problem = one_album_kill(args.build, photo, folder, rng.uniform(0.005, album_length))
        if problem:
            cut_photos += 1
            print("  album kill %d: %s (kept in %s)" % (n, problem, folder))
        else:
            shutil.rmtree(folder, ignore_errors=True)
    probe = os.path.join(work, "mixdown-probe")
    started = time.monotonic()
    campaign.run(campaign.game_command(args.build, level.script, os.path.join(probe, "data"),
                                       extra=["--record-audio", os.path.join(probe, "play.wav")]), probe, 600)
    mixdown_length = max(0.2, time.monotonic() - started)
    earlier = os.path.join(probe, "play.wav")
    cut_recordings = 0
    for n in range(args.mixdown_kills):
        folder = os.path.join(work, "mixdown-%03d" % n)
        os.makedirs(folder)
        problem = one_mixdown_kill(args.build, level, folder, rng.uniform(0.02, mixdown_length),
                                   earlier if n % 2 and os.path.exists(earlier) else None)
        if problem:
            cut_recordings += 1
            print("  mixdown kill %d: %s (kept in %s)" % (n, problem, folder))
        else:
            shutil.rmtree(folder, ignore_errors=True)
    return cut_photos, cut_recordings


def sockets(folder, names):
    """The instance socket a killed game leaves behind: a socket cannot be copied, and a start
    replaces a stale one anyway."""
    return [n for n in names if stat.S_ISSOCK(os.lstat(os.path.join(folder, n)).st_mode)]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("--kills", type=int, default=300)
    parser.add_argument("--album-kills", type=int, default=100)
    parser.add_argument("--mixdown-kills", type=int, default=100)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="puppy-kill-")
    level = campaign.levels(args.build)[0]
    # How long the whole play takes, so that kills land anywhere in it.
    probe = os.path.join(work, "probe")
    os.makedirs(probe)
    script = write_heavy_script(level, probe, 0)
    started = time.monotonic()
    campaign.run(campaign.game_command(args.build, script, os.path.join(probe, "data")), probe, 600)
    length = max(0.2, time.monotonic() - started)
    failures = 0
    for n in range(args.kills):
        folder = os.path.join(work, "kill-%03d" % n)
        # Every other kill starts from the settings an earlier kill left, the rest from nothing.
        if n % 2 and os.path.isdir(os.path.join(work, "kill-%03d" % (n - 1), "data")):
            shutil.copytree(os.path.join(work, "kill-%03d" % (n - 1), "data"), os.path.join(folder, "data"),
                            ignore=sockets)
        os.makedirs(folder, exist_ok=True)
        problem = one_kill(args.build, level, folder, rng.uniform(0.02, length), n + 1)
        if problem:
            failures += 1
            print("  kill %d: %s (kept in %s)" % (n, problem, folder))
        elif n % 2 == 0 and n > 0:
            shutil.rmtree(os.path.join(work, "kill-%03d" % (n - 2)), ignore_errors=True)
    cut_photos, cut_recordings = kill_album_and_mixdown(args, rng, work, level)
    status = campaign.figures("kill test", [("kills", args.kills), ("play seconds", "%.2f" % length),
                                            ("files lost or torn", failures), ("album kills", args.album_kills),
                                            ("cut photos", cut_photos), ("mixdown kills", args.mixdown_kills),
                                            ("cut recordings", cut_recordings)],
                              {"files lost or torn", "cut photos", "cut recordings"})
    if status == 0:
        shutil.rmtree(work, ignore_errors=True)
    return status


if __name__ == "__main__":
    raise SystemExit(main())

#!/usr/bin/env python3
"""Measures the mixed sound of a full playthrough of every level.

    python3 tools/assets/mixdown.py PROGRAM [--wav FILE] [--check]

Runs PROGRAM (puppy-salon) headless through the demo, which plays every level listed in
the table of levels (game/levels/Levels.cpp), with --record-audio: the desktop mixer's levels rendered by the
virtual clock into a WAV. Prints the clipped samples, the peak, the loudest second, and the balance
of the music under the voice lines (the RMS of "bg.mp3" against that of the spoken lines the run
played). With --check it fails unless no sample clipped.
"""
import argparse
import json
import re
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import sounds  # noqa: E402

ASSETS = HERE.parent.parent / "assets"
MUSIC = "bg.mp3"
# The spoken lines: the cheers, the levels' spoken starts and calls, the greetings.
VOICE = re.compile(r"(^|/)(expressions/\d+|speaking/\w+|start\w+|welcome|game-mode-choose)\.mp3$")
SUMMARY = re.compile(r"mixdown .*: (?P<seconds>[\d.]+) s, (?P<clipped>\d+) clipped samples, peak (?P<peak>[-\d.]+) dBFS, "
                     r"loudest second at (?P<at>[\d.]+) s \(RMS (?P<rms>[-\d.]+) dBFS\)")


def render(program, wav, folder):
    """Runs the demo headless into WAV; returns the summary's numbers and the effects played."""
    trace = folder / "trace.jsonl"
    closed = "http://127.0.0.1:9"
    run = subprocess.run([str(program), "--headless", "--demo", "--record-audio", str(wav), "--data-dir",
                          str(folder / "data"), "--trace", str(trace), "--set", f"bannerFeedUrl={closed}/a.xml",
                          "--set", f"moreAppsFeedUrl={closed}/b.xml"], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"the demo failed ({run.returncode}): {run.stderr.strip()}")
    match = SUMMARY.search(run.stdout)
    if not match:
        sys.exit(f"no mixdown summary in: {run.stdout!r}")
    played = {json.loads(line)["file"] for line in trace.read_text().splitlines() if '"ev":"effect"' in line}
    return {k: float(v) for k, v in match.groupdict().items()}, played


def balance(played):
    """dB by which the music's RMS lies under the mean RMS of the voice lines that played."""
    voices = sorted(f for f in played if VOICE.search(f))
    if not voices:
        return None, 0
    voice_rms = sum(sounds.levels(ASSETS / f)[0] for f in voices) / len(voices)
    return voice_rms - sounds.levels(ASSETS / MUSIC)[0], len(voices)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", type=Path)
    parser.add_argument("--wav", type=Path, help="keep the mixed sound there (default: a temporary file)")
    parser.add_argument("--check", action="store_true", help="fail unless no sample clipped")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        folder = Path(tmp)
        wav = args.wav or folder / "mix.wav"
        numbers, played = render(args.program, wav, folder)
    under, voices = balance(played)
    print(f"{numbers['seconds']:.1f} s of every level mixed: {int(numbers['clipped'])} clipped samples, "
          f"peak {numbers['peak']:.1f} dBFS")
    print(f"loudest second: from {numbers['at']:.0f} s, RMS {numbers['rms']:.1f} dBFS")
    if under is not None:
        print(f"music under the voice: {under:.1f} dB (RMS of {MUSIC} against the mean of {voices} spoken lines)")
    if args.check and numbers["clipped"] > 0:
        sys.exit("the mix clips")


if __name__ == "__main__":
    main()

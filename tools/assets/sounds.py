"""Synthesising the game's sounds: effects with sox, spoken lines with festival, tunes note by note.

Every sound goes the same way out: mono 44.1 kHz, brought to the loudness of its kind (music, effect or
voice: an RMS target under a peak ceiling, see LEVELS), encoded by lame at fixed settings. sox runs
with -R (repeatable random numbers, for noise and plucked strings) and -D (no dither), and festival's
HTS voice draws on no random numbers and runs in an empty home of its own (no ~/.festivalrc), so the
same recipe gives the same bytes on every machine.
"""
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

RATE = 44100
# Loudness per kind in dBFS: the RMS a sound is brought to, and the peak it may not pass (whichever
# gives the lower gain). The music sits low under everything and a voice line is the loudest thing
# heard; the ceilings leave room for what can sound at once (the music, a looping tool, a chime and a
# voice line: their peaks add up to less than full scale), so the mix never clips.
LEVELS = {"music": (-30, -18), "effect": (-25, -13), "voice": (-20, -7)}
# Constant bit rate, mono, fixed quality; the encoder's info tag only holds the length and the encoder
# version, nothing that changes between runs.
LAME_FLAGS = ["--quiet", "--noreplaygain", "-q", "2", "-b", "96", "-m", "m"]
# Intermediate files are 32-bit float so that mixing never clips before the final normalisation.
_RAW = ["-r", str(RATE), "-c", "1", "-e", "floating-point", "-b", "32"]

# The spoken lines: festival's HTS voice of the ARCTIC speaker "slt" (festvox-us-slt-hts), the most
# natural of Debian's offline English voices. Told to a small child: a little slower, and raised a
# half-tone and a half (sox's pitch, which keeps the speed) to sound brighter and friendlier.
VOICE = "voice_cmu_us_slt_arctic_hts"
VOICE_SPEED = 0.88
VOICE_PITCH_CENTS = 150

_NOTE_STEPS = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}


def frequency(note):
    """Hertz of a note name such as "A4", "C#5" or "Bb3" (equal temperament, A4 = 440 Hz)."""
    step = _NOTE_STEPS[note[0]]
    rest = note[1:]
    if rest[0] in "#b":
        step += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 440.0 * 2 ** ((step + 12 * (int(rest) - 4)) / 12)


def _sox(*args):
    subprocess.run(["sox", "-R", "-D", *map(str, args)], check=True)


def levels(wav):
    """(RMS, peak) of WAV in dBFS, as sox's stats measures them."""
    report = subprocess.run(["sox", str(wav), "-n", "stats"], check=True, capture_output=True, text=True).stderr
    values = dict(re.split(r"\s{2,}", line.strip())[:2] for line in report.splitlines() if "  " in line.strip())
    return float(values["RMS lev dB"]), float(values["Pk lev dB"])


def encode(wav, mp3, kind="effect"):
    """Brings WAV to the loudness of KIND (a key of LEVELS) and encodes it to MP3."""
    target_rms, ceiling = LEVELS[kind]
    Path(mp3).parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        rms, peak = levels(wav)
        gain = min(target_rms - rms, ceiling - peak)
        final = Path(tmp) / "final.wav"
        _sox(wav, "-r", RATE, "-c", 1, "-b", 16, final, "gain", f"{gain:.2f}")
        subprocess.run(["lame", *LAME_FLAGS, str(final), str(mp3)], check=True)


def effect(mp3, seconds, *chain):
    """An effect: sox's synth for SECONDS followed by the effects CHAIN (sox arguments)."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = Path(tmp) / "effect.wav"
        _sox("-n", *_RAW, wav, "synth", seconds, *chain)
        encode(wav, mp3)


def say(wav, text, speed=VOICE_SPEED):
    """TEXT spoken by the game's voice into WAV (festival's own rate), SPEED times as fast as it reads."""
    setup = f"({VOICE})\n(set! hts_engine_params (append hts_engine_params (list (list \"-r\" {speed}))))\n"
    with tempfile.TemporaryDirectory() as home:
        script = Path(home) / "voice.scm"
        script.write_text(setup, encoding="utf-8")
        # Nothing of the caller's environment (locale, ~/.festivalrc) reaches the voice.
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "LC_ALL": "C.UTF-8"}
        subprocess.run(["text2wave", "-eval", str(script), "-o", str(wav)], input=text, text=True, check=True,
                       env=env, stdout=subprocess.DEVNULL)


def speech(mp3, text):
    """A spoken line in the game's friendly voice."""
    with tempfile.TemporaryDirectory() as tmp:
        spoken = Path(tmp) / "spoken.wav"
        say(spoken, text)
        # A short lead-in and tail of silence, so that no decoder clips the first or last sound.
        padded = Path(tmp) / "padded.wav"
        _sox(spoken, *_RAW, padded, "pitch", VOICE_PITCH_CENTS, "pad", 0.05, 0.1)
        encode(padded, mp3, "voice")


class Instrument:
    """How one note sounds: a sox synth waveform, its attack and release in seconds, a gain in dB."""

    def __init__(self, wave, attack=0.005, release=0.1, gain=0, extra=()):
        self.wave, self.attack, self.release, self.gain, self.extra = wave, attack, release, gain, list(extra)

    def render(self, wav, seconds, notes):
        """NOTES sounding together for SECONDS (no notes: silence)."""
        if not notes:
            _sox("-n", *_RAW, wav, "trim", 0, seconds)
            return
        # sox's synth makes one tone per channel; the notes of a chord are mixed down to one.
        tones = [arg for note in notes for arg in (self.wave, f"{frequency(note):.3f}")]
        _sox("-r", RATE, "-c", len(notes), "-n", *_RAW, wav, "synth", seconds, *tones, "gain", self.gain,
             *self.extra, "fade", "q", self.attack, seconds, min(self.release, seconds))


def tune(mp3, beat_seconds, parts, kind="effect"):
    """A tune of PARTS mixed together: each part is (instrument, [(notes, beats), ...]) where notes is
    a note name, a list of names (a chord) or None (a rest). Every part must last as long as the others,
    so the tune loops without a jump. A jingle is an effect; the music says so with KIND."""
    lengths = {round(sum(beats for _, beats in notes) * beat_seconds, 6) for _, notes in parts}
    if len(lengths) != 1:
        raise ValueError(f"the parts of a tune must be equally long, got {sorted(lengths)} s")
    with tempfile.TemporaryDirectory() as tmp:
        tracks = []
        for index, (instrument, notes) in enumerate(parts):
            pieces = []
            for n, (pitch, beats) in enumerate(notes):
                piece = Path(tmp) / f"part{index}-{n:04d}.wav"
                chord = [] if pitch is None else [pitch] if isinstance(pitch, str) else list(pitch)
                instrument.render(piece, beats * beat_seconds, chord)
                pieces.append(piece)
            track = Path(tmp) / f"part{index}.wav"
            _sox(*pieces, track)
            tracks.append(track)
        mixed = Path(tmp) / "mixed.wav"
        _sox("-m", *tracks, mixed)
        encode(mixed, mp3, kind)


def pieces(mp3, parts):
    """PARTS one after the other: each is (seconds, synth args, effect args) or (seconds,) for silence."""
    with tempfile.TemporaryDirectory() as tmp:
        files = []
        for i, piece in enumerate(parts):
            wav = Path(tmp) / f"piece{i:03d}.wav"
            seconds = piece[0]
            if len(piece) == 1:
                _sox("-n", *_RAW, wav, "trim", 0, seconds)
            else:
                _sox("-n", *_RAW, wav, "synth", seconds, *piece[1], *piece[2])
            files.append(wav)
        joined = Path(tmp) / "joined.wav"
        _sox(*files, joined)
        encode(joined, mp3)


def layers(mp3, parts):
    """PARTS mixed together: each is (seconds, synth args, effect args)."""
    with tempfile.TemporaryDirectory() as tmp:
        files = []
        for i, (seconds, synth, chain) in enumerate(parts):
            wav = Path(tmp) / f"layer{i}.wav"
            _sox("-n", *_RAW, wav, "synth", seconds, *synth, *chain)
            files.append(wav)
        mixed = Path(tmp) / "mixed.wav"
        _sox("-m", *files, mixed)
        encode(mixed, mp3)


def swishes(band, strokes, stroke_seconds, gap, extra=()):
    """Pieces of STROKES soft noise strokes in the frequency BAND (low, high Hz), each followed by GAP."""
    out = []
    for _ in range(strokes):
        out.append((stroke_seconds, ["pinknoise"], ["sinc", f"{band[0]}-{band[1]}", *extra, "fade", "h",
                                                    stroke_seconds * 0.4, stroke_seconds, stroke_seconds * 0.5]))
        out.append((gap,))
    return out


def chime(mp3, notes, beat, last_beats, gain=-3):
    """NOTES rung one a beat, the last held LAST_BEATS, with a soft octave above."""
    bell = Instrument("sine", attack=0.004, release=0.35, gain=gain, extra=["tremolo", 6, 10])
    melody = [(n, 1) for n in notes[:-1]] + [(notes[-1], last_beats)]
    sparkle = Instrument("triangle", attack=0.002, release=0.2, gain=gain - 12)
    octave = [(n[:-1] + str(int(n[-1]) + 1), 1) for n in notes[:-1]] + [(None, last_beats)]
    tune(mp3, beat, [(bell, melody), (sparkle, octave)])

#!/usr/bin/env python3
"""Speaks one line into a WAV file through the espeak-ng library, the same way every time.

    python3 speak.py OUT.wav VOICE WORDS_PER_MINUTE PITCH TEXT

espeak-ng draws its breath noise from the C library's rand(), and the audio library it initialises
even when writing a file (libpulse) calls rand() and srand() while it sets up its runtime folders, so
the espeak-ng command gives other samples depending on what is in ~/.config/pulse and /tmp. Here the
generator is seeded just before the line is synthesised, in a process of its own, so nothing done
before (or in an earlier line) reaches the samples.
"""
import array
import ctypes
import sys
import wave

SYNCHRONOUS = 2  # AUDIO_OUTPUT_SYNCHRONOUS: samples come to the callback, nothing is played
RATE, PITCH = 1, 3  # espeakRATE, espeakPITCH
POS_CHARACTER = 1
PHONEMES, END_PAUSE = 0x100, 0x1000  # the flags the espeak-ng command synthesises with
SEED = 1  # the C library's own seed when nothing calls srand()

Callback = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(ctypes.c_short), ctypes.c_int, ctypes.c_void_p)


def speak(out, voice, words_per_minute, pitch, text):
    espeak = ctypes.CDLL("libespeak-ng.so.1")
    libc = ctypes.CDLL(None)
    rate = espeak.espeak_Initialize(SYNCHRONOUS, 0, None, 0)
    if rate <= 0:
        raise SystemExit("speak.py: espeak-ng could not start (is its data installed?)")
    samples = array.array("h")

    @Callback
    def collect(wav, count, _events):
        if wav and count > 0:
            samples.frombytes(ctypes.string_at(wav, count * 2))
        return 0

    espeak.espeak_SetSynthCallback(collect)
    if espeak.espeak_SetVoiceByName(voice.encode()) != 0:
        raise SystemExit(f"speak.py: no voice {voice}")
    espeak.espeak_SetParameter(RATE, words_per_minute, 0)
    espeak.espeak_SetParameter(PITCH, pitch, 0)
    line = text.encode("utf-8")
    libc.srand(SEED)
    if espeak.espeak_Synth(line, len(line) + 1, 0, POS_CHARACTER, 0, PHONEMES | END_PAUSE, None, None) != 0:
        raise SystemExit(f"speak.py: could not speak {text!r}")
    espeak.espeak_Synchronize()
    if sys.byteorder == "big":
        samples.byteswap()  # WAV samples are little-endian
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(samples.tobytes())


if __name__ == "__main__":
    if len(sys.argv) != 6:
        raise SystemExit(__doc__.splitlines()[2].strip())
    out, voice, wpm, pitch, text = sys.argv[1:]
    speak(out, voice, int(wpm), int(pitch), text)

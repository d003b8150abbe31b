"""The cleaning level's sounds: the spoken start, the bin, things put in place, the brush and the wet
scrubbing (both loops), the stage coming in and the hammer's knocks (played as a loop); the spray, the
chime and the cheers are the ones every level shares."""
import common
import sounds

from . import stages

TOOL = "sounds/tool"
LOOP_PLAYED = 5.0  # seconds the game lets the hammer's loop play


def _bin():
    """A soft plop into the bin and a little rattle of the lid."""
    return [(0.12, ["sine", "260/110"], ["fade", "q", 0.003, 0.12, 0.1]),
            (0.1, ["pinknoise"], ["sinc", "800-3000", "tremolo", 40, 80, "gain", -10, "fade", "q", 0.003, 0.1, 0.08])]


def _drag():
    """A short slide and a wooden tap as something is set down."""
    return [(0.18, ["pinknoise"], ["sinc", "500-2500", "gain", -8, "fade", "h", 0.08, 0.18, 0.1]),
            (0.09, ["sine", "620/300"], ["fade", "q", 0.002, 0.09, 0.08, "gain", -2])]


def _dust_clean():
    """Brush strokes on the floor: soft bristly swishes, back and forth."""
    return sounds.swishes((1200, 5000), 3, 0.26, 0.08, ("tremolo", 38, 50))


def _taps():
    """The hammer's knocks on a nail, a low knock with a little click each, at the strikes of its strokes
    (stages.py), for the game starts it with the hammer's animation. The game loops it for 5 s; the silence
    after the knocks makes it longer than that, so they never come again while the hammer rests."""
    tap = [(0.02, ["whitenoise"], ["gain", -12, "highpass", 2000, "fade", "q", 0.001, 0.02, 0.018]),
           (0.12, ["sine", "330/180"], ["fade", "q", 0.002, 0.12, 0.11])]
    stroke = stages.TAP / stages.FPS
    first_strike = (stages.APPROACH + stages.TAP) / stages.FPS
    knock = sum(piece[0] for piece in tap)
    knocks = [(first_strike,)] + (tap + [(stroke - knock,)]) * stages.STROKES
    return knocks + [(LOOP_PLAYED + stroke - sum(piece[0] for piece in knocks),)]


def _deco(path):
    """The stage coming in: a rising run of bells over a soft chord."""
    bell = sounds.Instrument("sine", attack=0.003, release=0.25, gain=-5, extra=["tremolo", 8, 20])
    pad = sounds.Instrument("triangle", attack=0.12, release=0.35, gain=-17)
    sounds.tune(path, 0.07, [(bell, [("C6", 1), ("E6", 1), ("G6", 1), ("C7", 1), ("E7", 6)]),
                             (pad, [(["C5", "G5"], 10)])])


def build(ctx):
    sounds.speech(ctx.output(f"{TOOL}/startClean.mp3"), "Let's tidy up the puppy's house!")
    sounds.pieces(ctx.output(f"{TOOL}/bin.mp3"), _bin())
    sounds.pieces(ctx.output(f"{TOOL}/drag.mp3"), _drag())
    sounds.pieces(ctx.output(f"{TOOL}/dust-clean.mp3"), _dust_clean())
    sounds.layers(ctx.output(f"{TOOL}/water-clean.mp3"), [
        (1.6, ["brownnoise"], ["sinc", "300-1800", "tremolo", 6, 60, "gain", -4, "fade", "h", 0.1, 1.6, 0.1]),
        (1.6, ["pinknoise"], ["sinc", "1500-4500", "tremolo", 11, 70, "gain", -14, "fade", "h", 0.1, 1.6, 0.1])])
    _deco(ctx.output(f"{TOOL}/deco.mp3"))
    sounds.pieces(ctx.output(f"{TOOL}/wrench.mp3"), _taps())
    common.spray(ctx)
    common.completion(ctx)
    common.expressions(ctx)
    common.tool_expressions(ctx)

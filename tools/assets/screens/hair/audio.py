"""The hair-salon level's sounds: the tools at work and the spoken start."""
import common
import sounds

TOOL = "sounds/tool"


def _snip():
    """Two quick snips a loop: a bright click of the blades and a short metal ring."""
    click = (0.07, ["whitenoise"], ["gain", -10, "highpass", 3500, "fade", "q", 0.004, 0.07, 0.06])
    ring = (0.09, ["sine", 3300], ["fade", "q", 0.001, 0.09, 0.085, "gain", -10])
    return [click, ring, (0.14,), click, ring, (0.36,)]


def _drops():
    """Three drops a loop, each a quick upward-sweeping plop."""
    out = []
    for seconds, sweep, gap in ((0.09, "380/1300", 0.24), (0.08, "460/1500", 0.3), (0.1, "340/1100", 0.2)):
        out += [(seconds, ["sine", sweep], ["fade", "q", 0.004, seconds, seconds * 0.8]), (gap,)]
    return out




def build(ctx):
    sounds.speech(ctx.output(f"{TOOL}/startHair.mp3"), "Let's give the puppy a new hairdo!")
    sounds.pieces(ctx.output(f"{TOOL}/scessor.mp3"), _snip())
    sounds.pieces(ctx.output(f"{TOOL}/drop.mp3"), _drops())
    sounds.layers(ctx.output(f"{TOOL}/pouring-liquid.mp3"), [
        (2.0, ["brownnoise"], ["sinc", "200-1400", "tremolo", 9, 45, "fade", "h", 0.15, 2.0, 0.2]),
        (2.0, ["pinknoise"], ["sinc", "900-3000", "tremolo", 13, 60, "gain", -10, "fade", "h", 0.15, 2.0, 0.2])])
    common.spray(ctx)
    sounds.pieces(ctx.output(f"{TOOL}/combing.mp3"), sounds.swishes((1800, 6000), 4, 0.2, 0.06, ("tremolo", 55, 70)))
    sounds.layers(ctx.output(f"{TOOL}/dryer.mp3"), [
        (2.0, ["brownnoise"], ["sinc", "150-2500", "fade", "h", 0.1, 2.0, 0.1]),
        (2.0, ["sine", 118], ["gain", -14, "fade", "h", 0.1, 2.0, 0.1]),
        (2.0, ["sine", 236], ["gain", -20, "fade", "h", 0.1, 2.0, 0.1])])
    sounds.pieces(ctx.output(f"{TOOL}/towel.mp3"), sounds.swishes((400, 2400), 2, 0.42, 0.08))
    common.completion(ctx)
    common.tool_expressions(ctx)
    common.expressions(ctx)

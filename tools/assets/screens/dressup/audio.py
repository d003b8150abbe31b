"""The dress-up level's sounds: the spoken start, the five lines said when an item is picked up, and the
sparkle of an item going on."""
import common
import sounds

PICKED = ["Ooh, nice!", "Let's try this one!", "So stylish!", "Good choice!", "Pretty!"]


def _apply(path):
    # A soft swish with two bell notes rising after it: the magic of a new outfit going on.
    sounds.layers(path, [
        (0.5, ["pinknoise"], ["sinc", "3000-9000", "fade", "q", 0.25, 0.5, 0.25, "gain", -10]),
        (0.4, ["sine", 1568], ["fade", "q", 0.004, 0.4, 0.36, "pad", 0.15, 0, "gain", -4]),
        (0.34, ["sine", 2349], ["fade", "q", 0.004, 0.34, 0.3, "pad", 0.28, 0, "gain", -6]),
    ])


def build(ctx):
    sounds.speech(ctx.output("sounds/tool/startDress.mp3"), "Let's dress up the puppy!")
    for n, line in enumerate(PICKED, 1):
        sounds.speech(ctx.output(f"sounds/expressions/speaking/{n}.mp3"), line)
    _apply(ctx.output("sounds/tool/apply.mp3"))
    common.completion(ctx)
    common.expressions(ctx)

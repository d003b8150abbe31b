"""The spa level's sounds: the spoken lines, the tools and the bathroom at work, the steamer's sparkle.

The working sounds loop for as long as a tool works, so each is a whole number of its own rhythm (puffs,
flutters, snips, strokes) with only a few milliseconds of fade at its ends: repeated, it runs on without
a bump or a click.
"""
import common
import sounds

SPA = "sounds/spa"
LOOP = 2.0  # seconds of the steady loops (steam, water, dryer)
EDGE = 0.01  # their fade at each end: enough against a click, too short to hear as a dip


def _steady(*chain):
    """A steady noise or tone LOOP seconds long: synth args then effects, faded in and out by EDGE."""
    synth, effects = chain
    return (LOOP, synth, [*effects, "fade", "h", EDGE, LOOP, EDGE])


def _squeezes():
    """The shampoo: a soft squish, then bubbly plops, a loop of about one second."""
    squish = (0.14, ["brownnoise"], ["sinc", "300-1800", "gain", -10, "fade", "h", 0.02, 0.14, 0.09])
    out = [squish, (0.04,)]
    for seconds, sweep, gap in ((0.07, "300/900", 0.1), (0.06, "420/1200", 0.2), (0.08, "260/800", 0.12),
                                (0.06, "500/1300", 0.22)):
        out += [(seconds, ["sine", sweep], ["fade", "q", 0.004, seconds, seconds * 0.8, "gain", -3]), (gap,)]
    return out


def _snips():
    """Three light snips of small scissors a loop: the blades' click and a short bright ring."""
    # Band-limited, so that the encoder does not overshoot the click past full scale.
    click = (0.05, ["whitenoise"], ["gain", -12, "sinc", "4000-9000", "fade", "q", 0.004, 0.05, 0.045])
    ring = (0.08, ["sine", 3900], ["fade", "q", 0.002, 0.08, 0.075, "gain", -12])
    return [click, ring, (0.1,), click, ring, (0.1,), click, ring, (0.3,)]


def _sparkle(path):
    """A twinkling run of high bells over a soft shimmer, half a second."""
    bell = sounds.Instrument("sine", attack=0.002, release=0.25, gain=-5, extra=["tremolo", 9, 25])
    shimmer = sounds.Instrument("triangle", attack=0.03, release=0.3, gain=-18)
    sounds.tune(path, 0.05, [(bell, [("G6", 1), ("C7", 1), ("E7", 1), ("G7", 1), ("C8", 6)]),
                             (shimmer, [(["E7", "G7"], 10)])])


def build(ctx):
    # Short: the shampoo's line follows it 1.3 s later.
    sounds.speech(ctx.output(f"{SPA}/speaking/start1.mp3"), "Spa time!")
    sounds.speech(ctx.output(f"{SPA}/speaking/shampoo.mp3"), "First the shampoo! Rub it on the puppy's head.")
    # Spoken before the scissor and again before the spray, so it names neither.
    sounds.speech(ctx.output(f"{SPA}/speaking/scissor.mp3"), "Now pick the next one!")
    sounds.pieces(ctx.output(f"{SPA}/drop.mp3"), _squeezes())
    # Steam puffs two and a half times a second, five puffs a loop.
    sounds.layers(ctx.output(f"{SPA}/steamer.mp3"), [
        _steady(["pinknoise"], ["sinc", "1500-7000", "tremolo", 2.5, 60]),
        _steady(["brownnoise"], ["sinc", "100-600", "gain", -16])])
    sounds.pieces(ctx.output(f"{SPA}/scissor.mp3"), _snips())
    sounds.pieces(ctx.output(f"{SPA}/combing.mp3"), sounds.swishes((1400, 5000), 3, 0.24, 0.07, ("tremolo", 45, 60)))
    sounds.pieces(ctx.output(f"{SPA}/spray.mp3"), sounds.swishes((3500, 10000), 2, 0.22, 0.25))
    sounds.layers(ctx.output(f"{SPA}/shower.mp3"), [
        _steady(["pinknoise"], ["sinc", "500-7000", "gain", -2, "tremolo", 9, 15]),
        _steady(["brownnoise"], ["sinc", "150-900", "gain", -8])])
    sounds.layers(ctx.output(f"{SPA}/dryer.mp3"), [
        _steady(["brownnoise"], ["sinc", "150-2200"]),
        _steady(["sine", 132], ["gain", -14, "tremolo", 22, 10]),
        _steady(["sine", 264], ["gain", -20]),
        _steady(["pinknoise"], ["sinc", "2000-5000", "gain", -20])])
    _sparkle(ctx.output("sounds/makeup/1.mp3"))
    common.completion(ctx)
    common.expressions(ctx)

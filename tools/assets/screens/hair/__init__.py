"""The hair-salon level (Level1.csb): a bright salon with a mirror, the puppy on a pink salon chair with a
second puppy waiting on a pouf, and a tool trolley in front of them.

The level's timeline is one story in step order: the pose at each pick-up frame shows the salon as it is
at that step, with the tool to pick resting on its rack and the tools already used where their work left
them. Animations never overlap in frames and no pick-up frame lies inside one, so playing one touches
only its own tools, and bookkeeping keys at pick-up frames (step ease) are seen by pauseAt alone.

- "btnIn" (0..100): the first tools pop onto the trolley: scissors, gel, comb, dryer.
- Ready loops ("scessorBlink", "jelBlink", "combBlink", "dryerBlink", "jugBlink", "bottle1".."bottle3",
  "brush", "brushBlink", "combBlink1", "sprayBlink", "dryerBlink2" / "dryerBlink1") pulse and wiggle
  their tool but never key its position: the game moves a tool back to its rack and then plays them.
- Work animations ("scessorMove", "jelMove", "jugMove", "bottleMove1".."3", "brushMove", "sprayMove")
  take the tool from the puppy's head or the bowl and bring it back to its rack (the bottles pour and
  pop away).
- "itemsOut" swaps the first tools for the jug, the bowl, the three colour bottles and the brush;
  "bowlOut" swaps those for the comb, the spray and the dryer at their second racks.

The hair layers hang on Dog1's bone chain centerBone/bodyBone/faceBone/hairBone; the game fades them,
so no timeline keys them. Only the glitter "hairShine" beside them is keyed (the spray leaves it).

Also Level1Bg.csb ("fly": bubbles and the mirror's glint), Level1Dog1.csb and Level1Dog2.csb ("ani1",
"Breathing", "ani2"), the comb and dryer particles, the tool sounds, the completion chime and the two
sets of nine voice lines. drawings.py draws the pictures, story.py builds the scene files and tells the
story, audio.py makes the sounds.

Makes `Level1.csb`, `Level1Bg.csb`, `Level1Dog1.csb`, `Level1Dog2.csb`, `hair/*.png`,
`particles/combSparkle.plist`, `particles/dryerAir.plist` and `sounds/tool/*.mp3` (the tools' sounds and
the spoken start).
"""
from . import audio, drawings, story


def build(ctx):
    drawings.pictures(ctx)
    dog1, dog2, bg = story.dog1_tree(), story.dog2_tree(), story.bg_tree()
    ctx.scene("Level1.csb", story.level_tree(dog1, dog2, bg), story.level_timeline())
    ctx.scene("Level1Bg.csb", bg, story.bg_timeline())
    ctx.scene("Level1Dog1.csb", dog1, story.dog_timeline(1))
    ctx.scene("Level1Dog2.csb", dog2, story.dog_timeline(2))
    ctx.particles("particles/combSparkle.plist", **story.comb_sparkle())
    ctx.particles("particles/dryerAir.plist", **story.dryer_air())
    audio.build(ctx)

"""The spa level (level2.csb): a tiled bathroom with a shelf of tools on the left, the puppy in a bubbly
bathtub in the middle, a shower head above it and the dryer in its wall holder on the right.

The level's timeline is one story: the pose at each pick-up frame shows the bathroom as it is at that
step, with the tool to pick resting on its rack at the scale the game gives it there, and every other
tool where the steps before left it. No animation overlaps another or holds a pick-up frame, so playing
one touches only its own tools.

- "toolsCome" (0..78): the five tools slide in from the left onto their racks.
- Pick-up frames: shampoo 100, steamer 120, scissor 170, comb 570, spray 620.
- "scissorMove" (175..475): the haircut; the scissor cuts the fringe off the left eye and the tuft on top
  (the game hides them at 1.5 s and 3.5 s) and flies back to its rack.
- "dryerCome" (630..690) and "dryerOn" (700..1096): the dryer flies from its holder "dryerrr" to the head,
  blows at the hair from 1 s to 6 s and goes back. The two need 7.6 s of frames, more than lie between
  the scissor's and the comb's pick-up frames, so they come after the spray's; since the dryer ends in
  its holder, every pick-up pose shows it there either way.
- "btnGo" (1106..1166): the last flourish, a bow on the combed hair and sparkles.
- Ready loops ("shampooAni", "steamerAni", "scissorAni", "comAni", "sprayAni" and "conditionerAni" for
  the spray) come last: they pulse and wiggle their tool about its rest scale and never key its position,
  since the game moves the tool back to its rack and then plays them.

The puppy's overlays hang on the bone chain centerBone/faceBone/hairBone of "dog", which Level2Dog.csb
holds on its own with the puppy's moves ("ani1", "ani2", "steamerAni", "Breathing" and the still poses
at frames 0 and 300). The game fades "foam", "waterDrops", "hair" and "hairComb" and hides "hairCut1"
and "hairCut2", so no timeline keys them.

drawings.py draws the pictures, story.py builds the scene files and tells the story, audio.py makes the
sounds.

Makes `level2.csb`, `Level2Dog.csb`, `spa/*.png`, `particles/explosion.plist`, `particles/spa*.plist`,
`sounds/spa/*.mp3`, `sounds/spa/speaking/*.mp3` and `sounds/makeup/1.mp3`: the tiled bathroom with its
tool shelf, shower and bathtub, the puppy with its six overlays and its moves, the step-end burst and the
tools' particles, the working sounds, the spoken lines and the sparkle.
"""
from . import audio, drawings, story


def build(ctx):
    drawings.pictures(ctx)
    dog = story.dog_tree()
    ctx.scene("level2.csb", story.level_tree(dog), story.level_timeline())
    ctx.scene("Level2Dog.csb", dog, story.dog_timeline())
    for name, settings in story.particle_files().items():
        ctx.particles(f"particles/{name}.plist", **settings)
    audio.build(ctx)

"""The house-cleaning level (Level3.csb): the puppy's living room with its yard, messy at the start and
put in order step by step, then the dog house rebuilt and the garden planted on two stages over it.

- room.py draws the room, the yard, the dirt layers the game fades, the picture in both states and the
  dog house cracked and whole; things.py the six things and their bin pictures, the bin, the vase, the
  food bowl and the bone with their outlines; tools.py the tools, the shelf, the bar and the bees;
  yard.py the two stages' pictures.
- story.py builds Level3.csb (its timeline one story in step order: at each pick-up frame the tool to
  pick waits at its rest place and the room is as that step finds it), Level3Bg.csb, Level3Insect.csb
  and Level3Bee1..3.csb; stages.py the two stages, Level3_Working1.csb and Level3_Working2.csb.
- layout.py is where everything stands, including the rest places the game moves tools back to.
- audio.py makes the level's sounds, effects.py its particle systems.

Makes `Level3.csb`, `Level3Bg.csb`, `Level3Insect.csb`, `Level3Bee1.csb`..`Level3Bee3.csb`,
`Level3_Working1.csb`, `Level3_Working2.csb`, `cleaning/*.png`, `binItem/1..6.png`,
`particles/cleanDust.plist`, `particles/cleanWater.plist`, `particles/cleanPot.plist`,
`particles/bubble.png`, and the sounds `sounds/tool/startClean.mp3` (the spoken start), `bin.mp3` (the
bin's plop), `drag.mp3` (a thing set in place), `dust-clean.mp3` and `water-clean.mp3` (the brush and the
wet scrub, loops), `deco.mp3` (the stage coming in) and `wrench.mp3` (the hammer's five knocks on its
strokes, played as a loop, longer than the 5 s the game lets it run).
"""
from . import audio, effects, room, story, things, tools, yard


def build(ctx):
    room.pictures(ctx)
    things.pictures(ctx)
    tools.pictures(ctx)
    yard.pictures(ctx)
    story.build(ctx)
    effects.build(ctx)
    audio.build(ctx)

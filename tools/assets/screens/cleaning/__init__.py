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

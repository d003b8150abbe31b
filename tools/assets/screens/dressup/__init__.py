"""The dress-up level (Level4.csb): the puppy in its dressing room with its flower pot, and the wardrobe
of five categories of twelve items.

- room.py: the room behind everything ("bg", Level4Bg.csb with "fly").
- fit.py: where each category's pictures sit on the puppy's parts; dresses.py, belts.py, shoes.py,
  glasses.py and pots.py draw the twelve items of each category, items.py writes their worn pictures,
  thumbnails and left shoes.
- wardrobe.py: the grid panel with its page arrows, the bar and the five category buttons.
- story.py: the scene files, the puppy's bones and the timelines ("gridIn", "blink"; "ani1", "Breathing",
  "ani2").
- audio.py: the spoken start, the five pick-up lines, the apply sparkle and the shared cheers.

Makes `Level4.csb` (the dressing room, the puppy on the bone chains that carry its clothes, its pot
"dogPot", the drop zones "rect1".."rect5", the hand pointers "handP0".."handP4", "selecItem",
"apppromotionbtn"; "gridIn" (0-70) slides the category bar in, "blink" (80-320, loops) pulses its
buttons), `Level4Bg.csb`, `Level4Dog.csb` ("ani2" taps both front paws), `DressUp1/room.png`,
`heart.png`, `twinkle.png`; the wardrobe `DressUp1/grid.png`, `up.png`, `down.png`, `btnGrid.png`,
`btn1.png`..`btn5.png`; the sixty items `DressUp1/item_0/`..`item_4/` `1.png`..`12.png`, their
thumbnails `small/1.png`..`12.png`, `item_2/shoe/1.png`..`12.png` (the left shoes, mirrored) and
`DressUp1/pot.png` (the sprout the pot starts with); and the sounds `sounds/tool/startDress.mp3`,
`sounds/tool/apply.mp3` and `sounds/expressions/speaking/1..5.mp3`.
"""
from . import audio, items, pots, room, story, wardrobe


def build(ctx):
    room.pictures(ctx)
    wardrobe.pictures(ctx)
    items.build(ctx)
    ctx.picture(pots.EMPTY, pots.FIT.document(*pots.sprout()))
    dog, bg = story.dog_tree(), room.bg_tree()
    ctx.scene("Level4.csb", story.level_tree(dog, bg), story.level_timeline())
    ctx.scene("Level4Dog.csb", dog, story.dog_timeline())
    ctx.scene("Level4Bg.csb", bg, room.bg_timeline())
    audio.build(ctx)

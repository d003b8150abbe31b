"""The dress-up level's scene files: Level4.csb (the room, the puppy, its pot, the wardrobe, the drop zones
and hand pointers), Level4Dog.csb (the puppy on the bone chains that carry its clothes) and their
timelines.

Level4.csb's timeline is not paused when the level loads, so the tree as written is the opening pose:
the bar of category buttons waits off the right edge until "gridIn" (0..70) slides it in, and "blink"
(80..320, looping) then pulses the buttons one after the other. Neither animation keys anything the
game moves or shows."""
import puppy
from motion import blink
from scenefile import Node, Timeline

from . import fit, pots, wardrobe
from .items import left_shoe, worn

DOG_AT, DOG_SCALE = (400, 96), 1.25
POT_AT = (640, 211)  # the pot picture's centre: its foot then stands level with the puppy's feet
HOME = (792, 300)  # where the dragged picture waits, over the grid

BODY = "centerBone/bodyBone"
FACE = BODY + "/faceBone"
# The five part nodes by category, as paths from the puppy (the pot is the scene root's "dogPot").
PARTS = [BODY + "/dressBone/dress", BODY + "/beltBone/belt", BODY + "/rightLegBone/rightLeg1Bone/rightShoe",
         FACE + "/glassesBone/glasses"]
LEFT_SHOE = BODY + "/leftLegBone/leftLeg1Bone/leftShoe"
LEG_AT = (30, 30)  # the knee of the right leg (the left one mirrored); the paw hangs 18 below it
PAW_BELOW_KNEE = -18
FACE_AT = (0, 140)

# Each category's drop zone, (centre, size), and the spot its hand pointer points at: on the puppy in
# its body's space (scaled and placed with it), on the pot in the room.
ZONES = [((0, 80), (200, 160)), ((0, 60), (190, 64)), ((0, 14), (184, 64)), ((0, 208), (200, 104))]
POINTED = [(40, 85), (52, 60), (34, 18), (40, 205)]
POT_ZONE = (150, 220)
# The glove of "hand-XS.png" points up and to the left: its fingertip from the picture's centre.
FINGERTIP = (-26, 34)
CATEGORIES = 5


def on_dog(point):
    x, y = point
    return DOG_AT[0] + DOG_SCALE * x, DOG_AT[1] + DOG_SCALE * y


def zones():
    """The five zones' (centre, size) in design points."""
    out = [(on_dog(centre), (DOG_SCALE * w, DOG_SCALE * h)) for centre, (w, h) in ZONES]
    return out + [(POT_AT, POT_ZONE)]


def pointed():
    """Where the five hand pointers point, in design points."""
    return [on_dog(p) for p in POINTED] + [(POT_AT[0] + 22, POT_AT[1] - 36)]  # the pot's rim


def _part(name, category, pos=(0, 0), image=None):
    return Node(name, "Sprite", image=image or worn(category, 1), pos=pos, visible=False)


def dog_tree():
    """The puppy: puppy.rig()'s parts rehung on the bones that carry its clothes."""
    parts = {c.name: c for c in puppy.rig().children}
    head = parts["head"]
    head.pos, head.z = (0, 0), 0
    shoe_at = fit.SHOE.offset()

    def leg(side, paw):
        name = "right" if side > 0 else "left"
        paw.pos, paw.z = (0, 0), 0
        shoe = _part(f"{name}Shoe", 2, shoe_at, worn(2, 1) if side > 0 else left_shoe(1))
        lower = Node(f"{name}Leg1Bone", pos=(0, PAW_BELOW_KNEE), children=[paw, shoe])
        return Node(f"{name}LegBone", pos=(side * LEG_AT[0], LEG_AT[1]), z=3, children=[lower])

    eyes_x, eyes_y = fit.eyes_in_head()
    glasses_x, glasses_y = fit.GLASSES.offset()
    face = Node("faceBone", pos=FACE_AT, z=4, children=[
        head, Node("glassesBone", pos=(eyes_x + glasses_x, eyes_y + glasses_y), z=1, children=[_part("glasses", 3)])])
    body = Node("bodyBone", children=[
        parts["tail"], parts["body"],
        Node("dressBone", pos=fit.DRESS.offset(), z=1, children=[_part("dress", 0)]),
        Node("beltBone", pos=fit.BELT.offset(), z=2, children=[_part("belt", 1)]),
        leg(1, parts["pawR"]), leg(-1, parts["pawL"]), face])
    return Node("Dog", pos=DOG_AT, scale=DOG_SCALE, children=[Node("centerBone", children=[body])])


IDLE_PATHS = {"tail": BODY + "/tail", "body": BODY, "head": FACE, "earL": FACE + "/head/earL",
              "earR": FACE + "/head/earR", "eyes": FACE + "/head/eyes", "neck": FACE, "neckRest": FACE_AT}


def dog_timeline():
    """The three idle moves of puppy.idle_timeline, breathing with the whole body so that the clothes
    breathe with it; in "ani2" the puppy also taps its front paws, showing off its shoes."""
    t = puppy.idle_timeline(IDLE_PATHS, 1)
    first, last = puppy.ANI2
    for name, side, starts in (("rightLegBone", 1, (first + 14, first + 64)), ("leftLegBone", -1, (first + 39, first + 89))):
        rest = (side * LEG_AT[0], LEG_AT[1])
        lifted = (rest[0] + side * 2, rest[1] + 9)
        path = f"{BODY}/{name}"
        t.key(path, "position", first, rest)
        for start in starts:
            t.key(path, "position", start, rest)
            t.key(path, "position", start + 8, lifted, "out")
            t.key(path, "position", start + 18, rest, "in")
        t.key(path, "position", last, rest)
    return t


def _zone_nodes():
    return [Node(f"rect{c + 1}", pos=centre, anchor=(0.5, 0.5), size=size) for c, (centre, size) in enumerate(zones())]


def _pointers():
    return [Node(f"handP{c}", "Sprite", image="hand-XS.png", pos=(x - FINGERTIP[0], y - FINGERTIP[1]), z=3)
            for c, (x, y) in enumerate(pointed())]


def level_tree(dog, bg):
    return Node("Level4", size=(960, 640), children=[
        bg,
        Node("dogPot", "Sprite", image=pots.EMPTY, pos=POT_AT),
        dog,
        *_zone_nodes(),
        Node("selecItem", "Sprite", pos=HOME),
        wardrobe.grid_tree(),
        *_pointers(),
        *wardrobe.bar_nodes(),
        Node("apppromotionbtn", "Sprite", image="selection/moreApps.png", pos=(880, 600), z=9, scale=0,
             visible=False),
    ])


GRID_IN = (0, 70)
BLINK = (80, 320)


def level_timeline():
    t = Timeline(fps=60)
    first, _ = GRID_IN
    away = wardrobe.BAR_X + wardrobe.OFF_SCREEN
    bar_y = sum(wardrobe.BUTTON_YS) / len(wardrobe.BUTTON_YS)
    t.key("btnGrid", "position", first, (away, bar_y))
    t.key("btnGrid", "position", first + 24, (wardrobe.BAR_X - 8, bar_y), "out")
    t.key("btnGrid", "position", first + 32, (wardrobe.BAR_X, bar_y), "inout")
    for c, y in enumerate(wardrobe.BUTTON_YS):
        node, start = f"btn{c + 1}", first + 10 + 7 * c
        t.key(node, "position", first, (away, y))
        t.key(node, "position", start, (away, y))
        t.key(node, "position", start + 22, (wardrobe.BAR_X - 10, y), "out")
        t.key(node, "position", start + 30, (wardrobe.BAR_X, y), "inout")
    first, last = BLINK
    span = (last - first) // CATEGORIES
    for c in range(CATEGORIES):
        blink(t, f"btn{c + 1}", first + span * c, first + span * (c + 1))
    t.animation("gridIn", *GRID_IN)
    t.animation("blink", *BLINK)
    return t

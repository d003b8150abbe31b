"""The two stages over the room, each with a scene file of its own: Level3_Working1.csb, where the dog
house is rebuilt and nailed, and Level3_Working2.csb, where the flowers are planted.

The house stage's timeline is one story in step order like the room's: at each pick-up frame the piece
to place waits at its rest place and the pieces before it sit in the house; then the hammer waits at its
place before each nail, and the first nail is in when the second is hammered. The hammer strikes each
nail STROKES times, at the knocks of "sounds/tool/wrench.mp3", which the game starts with the strokes."""
from scenefile import Node, Timeline

from . import layout as L
from . import yard
from .moves import glide, hold, pop_in, pop_out, ready_loop, settle
from .palette import image

PICKUP = {"piece1": 75, "piece2": 230, "piece3": 370, "piece4": 520, "nail1": 735, "nail2": 950}
ANIMATIONS = {
    "btn1": (0, 40), "btnBlink1": (42, 72), "btnMove1": (80, 130),
    "btn2": (140, 180), "btnBlink2": (185, 225), "btnMove2": (235, 285),
    "btn3": (290, 330), "btnBlink3": (335, 365), "btnMove3": (375, 425),
    "btn4": (430, 470), "btnBlink4": (478, 515), "btnMove4": (525, 575),
    "nailIn": (585, 625), "hammerIn": (635, 680), "hammerBlink1": (688, 730), "hammerMove1": (740, 905),
    "hammerBlink2": (912, 945), "hammerMove2": (955, 1110),
}
REST_SCALE = L.HUT_PIECE_REST_SCALE
FPS = 60
TAP = 24  # frames of one hammer stroke: lift, then strike
APPROACH = 8  # frames from the start of a hammer animation to its first lift
STROKES = 5  # on each nail; the first nail's strokes and the glide on to the second end before "hammerBlink2"
HAMMER_OFF_NAIL = (46, -16)  # where the hammer's middle is when its face is on a nail


def sprite(name, picture, pos, **more):
    return Node(name, "Sprite", image=image(picture), pos=pos, **more)


def hut_tree():
    pieces = [sprite(f"hutBtn{n}", picture, rest, scale=0)
              for n, (picture, rest) in enumerate(zip(yard.PIECE_PICTURES, L.HUT_PIECE_REST), 1)]
    return Node("working1", z=5, children=[
        sprite("hutBg", "hutBackdrop", (480, 320)),
        sprite("hutShadow", "hutOutline", yard.HUT_OUTLINE_AT, visible=False),
        *pieces,
        *[sprite(f"nail{n}", "nail", at, scale=0) for n, at in enumerate(L.NAILS, 1)],
        sprite("hammer", "hammer", L.HAMMER_REST[0], scale=0),
    ])


def garden_tree():
    anchor = (0.5, yard.FLOWER_FOOT / yard.FLOWER_H)
    flowers = {n: sprite(f"flower{n}", f"flower{n}", at, anchor=anchor, visible=False)
               for n, at in enumerate(L.FLOWER_SPOTS, 1)}
    return Node("working2", z=5, children=[
        sprite("gardenBg", "gardenBackdrop", (480, 320)),
        sprite("flowerShadow", "bedOutline", L.GARDEN_BED, visible=False),
        # The two at the back of the bed first, so that the front one is drawn over them.
        flowers[2], flowers[3], flowers[1],
        sprite("flowerUpper", "bedMounds", L.GARDEN_BED, visible=False),
        *[sprite(f"flowerBtn{n}", f"seedling{n}", at, anchor=anchor) for n, at in enumerate(L.SEEDLINGS, 1)],
    ])


def _pieces(t):
    for n, (rest, (_, slot)) in enumerate(zip(L.HUT_PIECE_REST, yard.PIECES), 1):
        piece = f"hutBtn{n}"
        t.key(piece, "scale", 0, 0)
        t.key(piece, "position", 0, rest)
        pop_in(t, piece, ANIMATIONS[f"btn{n}"][0] + 8, rest, REST_SCALE)
        ready_loop(t, piece, *ANIMATIONS[f"btnBlink{n}"], scale=REST_SCALE, turn=5)
        first, _ = ANIMATIONS[f"btnMove{n}"]
        # From above its slot the piece grows to its full size as it drops in.
        hold(t, piece, "scale", first, REST_SCALE)
        settle(t, piece, first + 6, slot, drop=50)


def _on_nail(nail):
    """The hammer's middle when its head rests on NAIL (0 or 1)."""
    (nx, ny), (ox, oy) = L.NAILS[nail], HAMMER_OFF_NAIL
    return nx + ox, ny + oy


def _strokes(t, first, strokes, nail):
    """The hammer strikes nail NAIL STROKES times from FIRST; the nail sinks a little with each stroke and
    is in after the last. Returns the frame of the last stroke."""
    nx, ny = L.NAILS[nail]
    hx, hy = _on_nail(nail)
    glide(t, "hammer", [(first, (hx + 12, hy + 12)), (first + APPROACH, (hx, hy))])
    node = f"nail{nail + 1}"
    for k in range(strokes):
        lift = first + APPROACH + k * TAP
        t.key("hammer", "rotation", lift, 0, "inout")
        t.key("hammer", "rotation", lift + 14, 30, "out")
        t.key("hammer", "rotation", lift + TAP, 0, "in")
        hold(t, node, "position", lift + TAP, (nx, ny - 3 * min(k + 1, 4)))
    end = first + APPROACH + strokes * TAP
    hold(t, node, "image", end, image("nailDone"))
    return end


def _hammer(t):
    first, last = ANIMATIONS["nailIn"]
    for n, at in enumerate(L.NAILS, 1):
        t.key(f"nail{n}", "scale", 0, 0)
        t.key(f"nail{n}", "position", 0, at)
        t.key(f"nail{n}", "image", 0, image("nail"))
        pop_in(t, f"nail{n}", first + 6 + 12 * (n - 1), at)
    first, last = ANIMATIONS["hammerIn"]
    t.key("hammer", "scale", 0, 0)
    t.key("hammer", "position", 0, L.HAMMER_REST[0])
    t.key("hammer", "rotation", 0, 0)
    pop_in(t, "hammer", first + 10, L.HAMMER_REST[0])
    t.keys("hammer", "rotation", [(first + 10, -40), (first + 26, 0)], "out")
    ready_loop(t, "hammer", *ANIMATIONS["hammerBlink1"])

    first, last = ANIMATIONS["hammerMove1"]
    end = _strokes(t, first, STROKES, 0)
    glide(t, "hammer", [(end, _on_nail(0)), (last - 4, L.HAMMER_REST[1])])
    ready_loop(t, "hammer", *ANIMATIONS["hammerBlink2"])

    first, last = ANIMATIONS["hammerMove2"]
    end = _strokes(t, first, STROKES, 1)
    pop_out(t, "hammer", end + 8)


def hut_timeline():
    t = Timeline(fps=FPS)
    _pieces(t)
    _hammer(t)
    for name, (first, last) in ANIMATIONS.items():
        t.animation(name, first, last)
    return t

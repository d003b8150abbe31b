"""The one puppy of the game, drawn as separate layered parts so that levels can hang them on bones.

Each part is its own picture under Armatures/puppy/. `rig()` assembles them into a node tree whose
pivots sit where the parts join (the tail wags about its root, the ears swing from the top of the
head, the head tilts on the neck), and whose origin is between the feet.
"""
import svg
from scenefile import Node, Timeline
from palette import COAT, EYE

COAT_LINE = "#D6B88E"
COAT_SHADE = "#EFD7B2"
MUZZLE = "#FFF5E6"
PATCH = "#C98E5A"
PATCH_LINE = "#A06C3F"
PATCH_SHADE = "#B97E4D"
CHEEK = "#F7A8A8"
TONGUE = "#F49AA6"
TONGUE_LINE = "#D9788A"
LINE = 4

FOLDER = "Armatures/puppy"


def _head():
    clip = svg.ellipse(110, 98, 92, 78)
    patch = svg.group([svg.ellipse(158, 70, 46, 40, fill=PATCH)], clip_path="url(#headShape)")
    shade = svg.group([svg.ellipse(110, 170, 110, 30, fill=COAT_SHADE)], clip_path="url(#headShape)")
    tuft = svg.path("M 92 28 C 88 8, 106 2, 112 16 C 116 4, 134 8, 128 26", fill=COAT, stroke=COAT_LINE, width=LINE)
    nose = svg.path("M 96 112 C 96 102, 124 102, 124 112 C 124 120, 114 126, 110 126 C 106 126, 96 120, 96 112 Z",
                    fill=EYE)
    parts = [
        tuft,
        svg.ellipse(110, 98, 92, 78, fill=COAT),
        shade,
        patch,
        svg.ellipse(110, 98, 92, 78, stroke=COAT_LINE, width=LINE, fill="none"),
        svg.ellipse(110, 128, 44, 30, fill=MUZZLE, stroke=COAT_LINE, width=3),
        svg.ellipse(60, 126, 15, 9, fill=CHEEK, fill_opacity="0.85"),
        svg.ellipse(160, 126, 15, 9, fill=CHEEK, fill_opacity="0.85"),
        svg.path("M 104 141 C 104 152, 116 152, 116 141 Z", fill=TONGUE, stroke=TONGUE_LINE, width=2),
        svg.path("M 110 126 L 110 134 M 94 134 C 100 144, 108 142, 110 134 C 112 142, 120 144, 126 134",
                 fill="none", stroke=EYE, width=3),
        nose,
        svg.ellipse(104, 108, 5, 3, fill="#FFFFFF", fill_opacity="0.9"),
    ]
    return 220, 180, parts, [f'<clipPath id="headShape">{clip}</clipPath>']


def _eyes():
    def eye(cx):
        return [svg.ellipse(cx, 32, 17, 21, fill=EYE),
                svg.circle(cx - 5, 23, 6.5, fill="#FFFFFF"),
                svg.circle(cx + 6, 40, 3, fill="#FFFFFF")]
    return 130, 64, eye(35) + eye(95), []


def _ear():
    outline = "M 24 10 C 2 28, 0 88, 26 110 C 44 124, 66 104, 62 72 C 58 42, 52 10, 24 10 Z"
    inner = "M 30 24 C 16 44, 16 84, 32 100 C 42 108, 52 96, 50 74"
    return 74, 130, [svg.group([svg.path(outline, fill=PATCH, stroke=PATCH_LINE, width=LINE),
                                svg.path(inner, fill="none", stroke=PATCH_SHADE, width=5)],
                               transform="translate(3 2)")], []


def _body():
    shape = ("M 100 10 C 46 10, 26 74, 28 118 C 30 152, 62 162, 100 162 C 138 162, 170 152, 172 118 "
             "C 174 74, 154 10, 100 10 Z")
    clip = svg.path(shape)
    return 200, 172, [
        svg.ellipse(42, 136, 32, 25, fill=COAT, stroke=COAT_LINE, width=LINE),
        svg.ellipse(158, 136, 32, 25, fill=COAT, stroke=COAT_LINE, width=LINE),
        svg.path(shape, fill=COAT),
        svg.group([svg.ellipse(150, 64, 36, 30, fill=PATCH), svg.ellipse(100, 178, 110, 34, fill=COAT_SHADE)],
                  clip_path="url(#bodyShape)"),
        svg.path(shape, fill="none", stroke=COAT_LINE, width=LINE),
        svg.ellipse(100, 112, 40, 40, fill=MUZZLE),
        svg.ellipse(30, 156, 24, 12, fill=COAT, stroke=COAT_LINE, width=LINE),
        svg.ellipse(170, 156, 24, 12, fill=COAT, stroke=COAT_LINE, width=LINE),
    ], [f'<clipPath id="bodyShape">{clip}</clipPath>']


def _paw():
    return 54, 40, [svg.ellipse(27, 21, 23, 16, fill=COAT, stroke=COAT_LINE, width=LINE),
                    svg.path("M 19 26 L 19 33 M 27 27 L 27 35 M 35 26 L 35 33", fill="none",
                             stroke=COAT_LINE, width=3)], []


def _tail():
    shape = "M 10 84 C 8 54, 26 24, 50 10 C 62 2, 72 14, 62 22 C 42 38, 30 60, 30 86 Z"
    clip = svg.path(shape)
    return 76, 92, [svg.path(shape, fill=COAT),
                    svg.group([svg.circle(60, 12, 16, fill=PATCH)], clip_path="url(#tailShape)"),
                    svg.path(shape, fill="none", stroke=COAT_LINE, width=LINE)], \
        [f'<clipPath id="tailShape">{clip}</clipPath>']


# Part name -> drawing (width, height, shapes, defs), in design points.
PARTS = {"head": _head, "eyes": _eyes, "ear": _ear, "body": _body, "paw": _paw, "tail": _tail}


def image(part):
    return f"{FOLDER}/{part}.png"


def build(ctx):
    for name, draw in PARTS.items():
        width, height, shapes, defs = draw()
        ctx.picture(image(name), svg.document(width, height, shapes, defs))


# ---- hair worn over the head: the salon and the spa draw the same two haircuts, each on a canvas
# of its own and at a size of its own ----

def mop_outline(centre, radii, sweep, tufts, fringe):
    """The shaggy, grown-out hair: a lumpy cap of TUFTS points on the arc about CENTRE with RADII from
    SWEEP[0] to SWEEP[1] degrees, every other one pulled in, then ragged bangs above the eyes. FRINGE is
    (count, half_width, y, even, odd, ends): COUNT points across twice HALF_WIDTH at height Y, the even
    ones EVEN below it and the odd ones ODD, the two ends ENDS lower still (canvas y runs down)."""
    ax, ay = centre
    top = []
    for i, (x, y) in enumerate(svg.arc_points(ax, ay, *radii, *sweep, tufts)):
        out = 1.0 if i % 2 == 0 else 0.86
        top.append((ax + (x - ax) * out, ay + (y - ay) * out))
    count, half, base, even, odd, ends = fringe
    bangs = [(ax + half - 2 * half * i / (count - 1),
              base + (even if i % 2 == 0 else odd) + (ends if i in (0, count - 1) else 0)) for i in range(count)]
    return top + bangs


def neat_outline(centre, radii, sweep, points, origin, fringe):
    """Combed hair: a smooth cap of POINTS on the arc about CENTRE with RADII over SWEEP, and a fringe
    swept to one side through the FRINGE offsets from ORIGIN."""
    ox, oy = origin
    return svg.arc_points(*centre, *radii, *sweep, points) + [(ox + dx, oy + dy) for dx, dy in fringe]


def rig(name="puppy", pos=(0, 0), scale=1):
    """The assembled puppy. Node names (for tracks and bones): tail, body, pawL, pawR, head,
    head/earL, head/earR, head/eyes."""
    def sprite(part, node_name, pos, anchor=(0.5, 0.5), z=0, **more):
        return Node(node_name, "Sprite", image=image(part), pos=pos, anchor=anchor, z=z, **more)

    head = sprite("head", "head", (0, 140), anchor=(0.5, 0.12), z=2, children=[
        sprite("eyes", "eyes", (110, 90)),
        sprite("ear", "earL", (24, 132), anchor=(0.35, 0.9), z=1, rotation=10),
        sprite("ear", "earR", (196, 132), anchor=(0.65, 0.9), z=1, rotation=-10, flipX=True),
    ])
    return Node(name, pos=pos, scale=scale, children=[
        sprite("tail", "tail", (60, 52), anchor=(0.13, 0.08), z=-1),
        sprite("body", "body", (0, 0), anchor=(0.5, 0.04)),
        sprite("paw", "pawL", (-30, 12), z=1),
        sprite("paw", "pawR", (30, 12), z=1),
        head,
    ])


ANI1, ANI2, BREATHING = (0, 150), (160, 310), (320, 470)
EAR_REST = 10


def idle_timeline(paths, side):
    """The three idle moves, each from and back to the rest pose; PATHS names the tail, body, head (the
    node that tilts), ears and eyes; SIDE (1 or -1) is the way the head leans."""
    t = Timeline(fps=60)
    tail, body, head, ear_l, ear_r, eyes, neck = (paths[k] for k in ("tail", "body", "head", "earL", "earR",
                                                                     "eyes", "neck"))
    first, last = ANI1
    for frame in range(first, last - 20, 8):
        t.key(tail, "rotation", frame, 0 if frame == first else (28 if (frame // 8) % 2 else -22), "inout")
    t.key(tail, "rotation", last, 0, "inout")
    for ear, rest in ((ear_l, EAR_REST), (ear_r, -EAR_REST)):
        t.key(ear, "rotation", first, rest)
        for frame in range(first + 15, last - 30, 15):
            t.key(ear, "rotation", frame, rest * (2.4 if (frame // 15) % 2 else 1), "inout")
        t.key(ear, "rotation", last, rest, "inout")
    t.key(head, "rotation", first, 0)
    for frame, angle in ((30, 4 * side), (60, -3 * side), (90, 4 * side), (last - first, 0)):
        t.key(head, "rotation", first + frame, angle, "inout")
    t.animation("ani1", first, last)

    first, last = ANI2
    t.key(head, "rotation", first, 0)
    t.key(head, "rotation", first + 35, 7 * side, "inout")
    t.key(head, "rotation", last - 45, 7 * side)
    t.key(head, "rotation", last, 0, "inout")
    for ear, rest in ((ear_l, EAR_REST), (ear_r, -EAR_REST)):
        t.key(ear, "rotation", first, rest)
        t.key(ear, "rotation", first + 35, rest + 8 * side, "inout")
        t.key(ear, "rotation", last, rest, "inout")
    t.key(eyes, "scale", first, (1, 1))
    for blink in (first + 12, first + 95):
        t.key(eyes, "scale", blink, (1, 1))
        t.key(eyes, "scale", blink + 5, (1.04, 0.1), "out")
        t.key(eyes, "scale", blink + 11, (1, 1), "in")
    t.key(eyes, "scale", last, (1, 1))
    t.animation("ani2", first, last)

    first, last = BREATHING
    rest_x, rest_y = paths["neckRest"]
    for k in range(3):
        t.key(body, "scale", first + 75 * k, (1, 1), "inout")
        t.key(neck, "position", first + 75 * k, (rest_x, rest_y), "inout")
        if k < 2:
            t.key(body, "scale", first + 75 * k + 35, (1.045, 1.035), "inout")
            t.key(neck, "position", first + 75 * k + 35, (rest_x, rest_y + 5), "inout")
    t.keys(tail, "rotation", [(first, 0), (first + 75, 8 * side), (last, 0)], "inout")
    t.animation("Breathing", first, last)
    return t


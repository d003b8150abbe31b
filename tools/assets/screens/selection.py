"""The level selection (Selection.csb): four boards in a sunny garden, one per level, each with its own
puppy peeking from a corner; a rubber duck bobs on the pond, butterflies flit, clouds drift.

Timelines:
- Selection.csb "duck" on the scene root: the more-apps button "apppromotionbtn", which the game hides at
  scale 0, pops in once (frames 0..16), then the loop (16..256): the duck, butterflies and clouds.
- SelectN.csb on board "selectN": "boardIn" (0..50, once) pops the board up from a smaller, dimmer
  pose (frame 0, shown until it plays) to its full size; "boardBlink" (60..180, loops) pulses it
  gently while a sparkle twinkles on its corner.
- selectCharN.csb on the board's "Dog": "ani1" (wag), "ani2" (blink and head tilt), "Breathing";
  each starts and ends in the rest pose, so any of them may follow any other.

Also the round home button (home.png) and the spoken "Choose a game!".
"""
import math
import re

import puppy
import sounds
import svg
from motion import pop_in
from scenefile import Node, Timeline
from palette import WHITE

FOLDER = "selection"

# One board a level: its wall colour (from the shared palette), a darker edge and the pictogram.
BOARD_SIZE = (190, 230)
BOARD_MARGIN = 10  # room around the card for its shadow
BOARD_COLOURS = [("#FBD5E0", "#E8A9BD"), ("#CDEFF5", "#95D3DF"), ("#FCE9C8", "#E7C28C"), ("#E6DDF7", "#BFAEE6")]
BOARD_Y = 335
BOARD_XS = [142, 367, 592, 817]
DOG_POS = (158, 2)  # on the card's bottom-right corner, in the card picture's space (points, y up)
DOG_SCALE = 0.34
DIM = (205, 205, 215)  # the boards' tint before they pop in
SMALL = 0.9

HOME_DISK, HOME_LINE = "#4FB3E8", "#3A98CC"
MORE_DISK, MORE_LINE = "#F6A93B", "#D98C22"
BUTTON_SIZE, SHADOW_MARGIN = 64, 6
HOME_SIZE = 54  # also a level frame button: see levelframe.BUTTON_ACROSS

DUCK_LOOP = 240
DUCK_INTRO = 16  # frames of "duck" that play once before its loop: the more-apps button pops in
BOARD_IN = (0, 56)
BOARD_BLINK = (64, 304)
ANI1, ANI2, BREATHING = (0, 150), (160, 310), (320, 470)
EAR_REST = 10


def image(name):
    return f"{FOLDER}/{name}.png"


# ---- the puppy as one vector drawing (for pictures that show it whole: loading pictures, dialogs) ----

def _times(m, n):
    a, b, c, d, e, f = m
    a2, b2, c2, d2, e2, f2 = n
    return (a * a2 + c * b2, b * a2 + d * b2, a * c2 + c * d2, b * c2 + d * d2, a * e2 + c * f2 + e,
            b * e2 + d * f2 + f)


def _node_matrix(node, size):
    """NODE's local space (y up, content origin bottom-left) into its parent's, as the engine does it."""
    sx, sy = node.scale if isinstance(node.scale, (tuple, list)) else (node.scale, node.scale)
    turn = -math.radians(node.rotation)  # node rotation is clockwise, y points up
    cs, sn = math.cos(turn), math.sin(turn)
    a, b, c, d = cs * sx, sn * sx, -sn * sy, cs * sy
    ax, ay = node.anchor if node.anchor is not None else ((0.5, 0.5) if node.type == "Sprite" else (0, 0))
    ax, ay = ax * size[0], ay * size[1]
    px, py = node.pos
    return (a, b, c, d, px - (a * ax + c * ay), py - (b * ax + d * ay))


def puppy_drawing(node, height, prefix, extra=None):
    """NODE (puppy.rig() or a part of it) as SVG shapes in a picture HEIGHT points tall: node space has
    y up with its origin at the picture's bottom-left. PREFIX keeps clip-path names apart when several
    puppies share one picture; EXTRA maps a node name to shapes drawn over its part, in the part's own
    picture coordinates (a changed expression, say). Returns (shapes, defs)."""
    shapes, defs = [], []

    def visit(n, parent):
        part = n.image.rsplit("/", 1)[-1][:-4] if n.image else None
        w, h, part_shapes, part_defs = puppy.PARTS[part]() if part else (0, 0, [], [])
        world = _times(parent, _node_matrix(n, (w, h)))
        kids = sorted(n.children, key=lambda k: k.z)
        for kid in (k for k in kids if k.z < 0):
            visit(kid, world)
        if part:
            picture = (1, 0, 0, -1, 0, h)
            if n.flipX:
                picture = _times(picture, (-1, 0, 0, 1, w, 0))
            m = _times((1, 0, 0, -1, 0, height), _times(world, picture))
            text = "\n".join(part_shapes + (extra or {}).get(n.name, []))
            for ident in re.findall(r'id="(\w+)"', "".join(part_defs)):
                text = text.replace(f"#{ident})", f"#{prefix}{ident})")
                part_defs = [d.replace(f'id="{ident}"', f'id="{prefix}{ident}"') for d in part_defs]
            defs.extend(d for d in part_defs if d not in defs)
            shapes.append(svg.group([text], transform="matrix(" + " ".join(f"{v:.4f}" for v in m) + ")"))
        for kid in (k for k in kids if k.z >= 0):
            visit(kid, world)

    visit(node, (1, 0, 0, 1, 0, 0))
    return shapes, defs


# ---- pictures ----

def round_button(disk, line, pictogram, across=BUTTON_SIZE):
    """A round UI button ACROSS points wide with a soft shadow; PICTOGRAM(cx, cy) gives white shapes."""
    r = across / 2
    size = across + 2 * SHADOW_MARGIN
    c = size / 2
    cy = c - 2
    return svg.document(size, size, [svg.group([
        svg.circle(c, cy, r - 1.5, fill=disk, stroke=line, width=3),
        svg.ellipse(c, cy - r * 0.45, r * 0.62, r * 0.32, fill=WHITE, fill_opacity="0.22"),
        *pictogram(c, cy),
    ], filter="url(#shadow)")], [svg.drop_shadow("shadow", dy=2.5, blur=2, opacity=0.35)])


def _house(cx, cy):
    return [svg.path(f"M {cx - 17} {cy - 1} L {cx} {cy - 16} L {cx + 17} {cy - 1}", fill="none", stroke=WHITE,
                     width=5),
            svg.path(f"M {cx - 12} {cy - 4} L {cx - 12} {cy + 15} L {cx + 12} {cy + 15} L {cx + 12} {cy - 4} "
                     f"L {cx} {cy - 13} Z", fill=WHITE, stroke=WHITE, width=2),
            svg.rect(cx - 4.5, cy + 4, 9, 11, 2, fill=HOME_DISK)]


def _grid(cx, cy):
    return [svg.rect(cx + dx - 6.5, cy + dy - 6.5, 13, 13, 3.5, fill=WHITE) for dx in (-8, 8) for dy in (-8, 8)]


def _background():
    w, h = 960, 640
    hills = [svg.ellipse(150, 300, 330, 120, fill="#C9E8B0"), svg.ellipse(760, 310, 380, 130, fill="#BFE3A5")]
    fence_y = 330
    pickets = [svg.path(f"M {x} {fence_y + 70} L {x} {fence_y + 8} L {x + 13} {fence_y - 6} L {x + 26} {fence_y + 8} "
                        f"L {x + 26} {fence_y + 70} Z", fill="#FFF6E6", stroke="#E3CBA8", width=3)
               for x in range(-6, 960, 46)]
    rails = [svg.rect(0, fence_y + y, 960, 10, 3, fill="#FFF6E6", stroke="#E3CBA8", width=3) for y in (20, 48)]
    flowers = []
    for i, (x, y) in enumerate([(40, 470), (300, 500), (520, 455), (700, 505), (900, 470), (260, 600),
                                (640, 610), (880, 590), (470, 585)]):
        colour = ["#F7A8C8", "#FFD27F", "#B9A4F0", "#FFFFFF"][i % 4]
        flowers += [svg.circle(x + 7 * math.cos(a * math.pi / 3), y + 7 * math.sin(a * math.pi / 3), 5.5,
                               fill=colour) for a in range(6)]
        flowers.append(svg.circle(x, y, 4.5, fill="#F6A93B"))
    pond = [svg.ellipse(140, 568, 120, 38, fill="#9FD9E8", stroke="#7FC3D6", width=4),
            svg.ellipse(110, 560, 60, 10, fill=WHITE, fill_opacity="0.45")]
    return svg.document(w, h, [
        svg.rect(0, 0, w, h, fill="url(#sky)"),
        svg.circle(90, 80, 70, fill="#FFF3B8", fill_opacity="0.6"),
        svg.circle(90, 80, 48, fill="#FFE48A", stroke="#F6CF5E", width=4),
        *hills,
        *rails, *pickets,
        svg.path(f"M 0 {fence_y + 60} C 240 {fence_y + 40}, 720 {fence_y + 40}, 960 {fence_y + 60} L 960 640 L 0 640 Z",
                 fill="url(#grass)"),
        *pond, *flowers,
    ], [svg.linear_gradient("sky", [("0", "#BFE6FF", 1), ("1", "#EAF8FF", 1)]),
        svg.linear_gradient("grass", [("0", "#B8E39C", 1), ("1", "#9DD67F", 1)])])


def _scissors(cx, cy):
    line = "#C9708E"
    blades = [svg.path(f"M {cx - 6} {cy + 6} L {cx + 40} {cy - 42} L {cx + 44} {cy - 36} L {cx + 6} {cy + 10} Z",
                       fill="#E9EEF3", stroke="#9AA9B8", width=3),
              svg.path(f"M {cx + 6} {cy + 6} L {cx - 40} {cy - 42} L {cx - 44} {cy - 36} L {cx - 6} {cy + 10} Z",
                       fill="#F4F7FA", stroke="#9AA9B8", width=3)]
    rings = [svg.circle(cx + dx, cy + 26, 14, fill="none", stroke="#F47FA3", width=8) for dx in (-16, 16)]
    return blades + [svg.circle(cx, cy + 7, 4, fill=line)] + rings


def _comb(cx, cy):
    teeth = " ".join(f"M {cx - 44 + 8 * i} {cy} L {cx - 44 + 8 * i} {cy + 22}" for i in range(12))
    return [svg.path(teeth, fill="none", stroke="#C28BE0", width=4),
            svg.rect(cx - 50, cy - 10, 100, 14, 7, fill="#D8A9F0", stroke="#B07BE0", width=3)]


def _bathtub(cx, cy):
    bubbles = [svg.circle(cx + dx, cy + dy, r, fill=WHITE, fill_opacity="0.85", stroke="#8CCFE0", width=3)
               for dx, dy, r in ((-34, -34, 16), (-8, -46, 20), (22, -36, 15), (44, -60, 10), (-40, -70, 9),
                                 (8, -82, 12))]
    tub = svg.path(f"M {cx - 62} {cy - 14} L {cx + 62} {cy - 14} C {cx + 60} {cy + 26}, {cx + 40} {cy + 38}, "
                   f"{cx} {cy + 38} C {cx - 40} {cy + 38}, {cx - 60} {cy + 26}, {cx - 62} {cy - 14} Z",
                   fill=WHITE, stroke="#7FBFD1", width=4)
    rim = svg.rect(cx - 68, cy - 22, 136, 12, 6, fill="#EAF9FC", stroke="#7FBFD1", width=4)
    feet = [svg.circle(cx + dx, cy + 42, 6, fill="#F6A93B", stroke="#D98C22", width=2) for dx in (-36, 36)]
    return bubbles + feet + [tub, rim]


def _broom_house(cx, cy):
    house = [svg.rect(cx - 54, cy - 30, 62, 54, 4, fill="#FFF6E6", stroke="#D9A86A", width=4),
             svg.path(f"M {cx - 62} {cy - 28} L {cx - 23} {cy - 62} L {cx + 16} {cy - 28} Z", fill="#F28B82",
                      stroke="#D26B62", width=4),
             svg.rect(cx - 30, cy - 4, 16, 28, 3, fill="#C98E5A", stroke="#A06C3F", width=3),
             svg.rect(cx - 48, cy - 20, 14, 14, 2, fill="#BFE6FF", stroke="#D9A86A", width=3)]
    handle = svg.path(f"M {cx + 52} {cy - 64} L {cx + 26} {cy + 8}", fill="none", stroke="#B97E4D", width=7)
    bristles = svg.path(f"M {cx + 14} {cy + 4} L {cx + 38} {cy + 12} L {cx + 36} {cy + 42} L {cx + 2} {cy + 30} Z",
                        fill="#F6CF5E", stroke="#D9A93A", width=3)
    band = svg.path(f"M {cx + 14} {cy + 4} L {cx + 38} {cy + 12}", fill="none", stroke="#E36F6F", width=6)
    sparkles = [svg.sparkle(cx + dx, cy + dy, r, "#FFFFFF", "#E7C28C") for dx, dy, r in ((-64, 28, 9), (54, -10, 7))]
    return house + [handle, bristles, band] + sparkles


def _hanger_bow(cx, cy):
    hook = svg.path(f"M {cx} {cy - 26} L {cx} {cy - 38} C {cx} {cy - 52}, {cx + 16} {cy - 52}, {cx + 16} {cy - 62} "
                    f"C {cx + 16} {cy - 72}, {cx + 2} {cy - 74}, {cx - 4} {cy - 66}", fill="none", stroke="#9AA9B8",
                    width=5)
    bar = svg.path(f"M {cx} {cy - 28} L {cx - 62} {cy + 10} L {cx + 62} {cy + 10} Z", fill="none", stroke="#B07BE0",
                   width=7)
    bow_l = svg.path(f"M {cx} {cy + 34} C {cx - 20} {cy + 14}, {cx - 44} {cy + 20}, {cx - 40} {cy + 36} "
                     f"C {cx - 44} {cy + 52}, {cx - 20} {cy + 56}, {cx} {cy + 34} Z", fill="#F47FA3", stroke="#D35F85",
                     width=3)
    bow_r = svg.path(f"M {cx} {cy + 34} C {cx + 20} {cy + 14}, {cx + 44} {cy + 20}, {cx + 40} {cy + 36} "
                     f"C {cx + 44} {cy + 52}, {cx + 20} {cy + 56}, {cx} {cy + 34} Z", fill="#F47FA3", stroke="#D35F85",
                     width=3)
    return [hook, bar, bow_l, bow_r, svg.circle(cx, cy + 34, 8, fill="#F9A3BF", stroke="#D35F85", width=3)]


PICTURES = [
    lambda cx, cy: _comb(cx, cy + 50) + _scissors(cx, cy - 18),
    _bathtub,
    _broom_house,
    _hanger_bow,
]


def _board(level):
    """Board LEVEL (0-based): a rounded card in its room's colour with the level's picture."""
    fill, edge = BOARD_COLOURS[level]
    w, h = BOARD_SIZE
    m = BOARD_MARGIN
    cx, cy = m + w / 2, m + h * 0.42
    card = svg.group([
        svg.rect(m, m, w, h, 30, fill=fill, stroke=edge, width=6),
        svg.rect(m + 12, m + 12, w - 24, h - 24, 22, fill=WHITE, fill_opacity="0.55"),
        svg.ellipse(cx, cy + 6, 74, 70, fill=WHITE, fill_opacity="0.8"),
        *PICTURES[level](cx, cy),
        *[svg.circle(m + 30 + i * 16, m + h - 26, 5, fill=edge) for i in range(level + 1)],
    ], filter="url(#shadow)")
    return svg.document(w + 2 * m, h + 2 * m, [card], [svg.drop_shadow("shadow", dy=4, blur=3, opacity=0.3)])


def _glow():
    w, h = BOARD_SIZE
    m = 26
    return svg.document(w + 2 * m, h + 2 * m, [
        svg.rect(m - 12, m - 12, w + 24, h + 24, 40, fill="#FFF8C8", filter="url(#soft)")],
        ['<filter id="soft" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="7"/></filter>'])


def _sparkle():
    return svg.document(60, 60, [svg.sparkle(30, 30, 26, "#FFF3B0", "#F6CF5E"),
                                 svg.sparkle(30, 30, 11, WHITE, "#FFF3B0")])


def _duck():
    body = svg.path("M 14 44 C 10 64, 30 74, 54 74 C 80 74, 96 62, 92 42 C 84 48, 70 48, 62 42 C 56 36, 34 36, 14 44 Z",
                    fill="#FFD93D", stroke="#E3B52A", width=4)
    head = svg.circle(72, 26, 18, fill="#FFD93D", stroke="#E3B52A", width=4)
    beak = svg.path("M 88 24 C 100 22, 104 30, 96 34 C 92 36, 88 34, 86 32 Z", fill="#F6A93B", stroke="#D98C22",
                    width=3)
    wing = svg.path("M 36 50 C 44 44, 60 46, 62 56 C 52 60, 42 58, 36 50 Z", fill="#FFE57A", stroke="#E3B52A", width=3)
    return svg.document(110, 84, [body, wing, head, beak, svg.circle(76, 22, 4, fill="#3B2A22"),
                                  svg.circle(77.5, 20.5, 1.5, fill=WHITE)])


def _butterfly(wing, line):
    upper = [svg.path(f"M 30 30 C {30 + s * 6} 4, {30 + s * 30} 2, {30 + s * 26} 22 C {30 + s * 24} 30, "
                      f"{30 + s * 12} 32, 30 30 Z", fill=wing, stroke=line, width=3) for s in (-1, 1)]
    lower = [svg.path(f"M 30 32 C {30 + s * 22} 34, {30 + s * 22} 50, {30 + s * 12} 52 C {30 + s * 4} 52, "
                      f"{30 + s * 2} 42, 30 32 Z", fill=wing, stroke=line, width=3) for s in (-1, 1)]
    spots = [svg.circle(30 + s * 17, 18, 4, fill=WHITE, fill_opacity="0.8") for s in (-1, 1)]
    body = svg.rect(27, 18, 6, 30, 3, fill="#8A6A55")
    antennae = svg.path("M 29 19 C 26 10, 22 8, 19 8 M 31 19 C 34 10, 38 8, 41 8", fill="none", stroke="#8A6A55",
                        width=2)
    return svg.document(60, 60, upper + lower + spots + [body, antennae])


def _cloud():
    puffs = [(40, 50, 26), (70, 36, 32), (104, 44, 28), (128, 56, 20)]
    outline = [svg.circle(x, y, r + 3, fill="#DCEEFA") for x, y, r in puffs]
    return svg.document(160, 84, outline + [svg.rect(24, 50, 116, 26, 13, fill="#DCEEFA")]
                        + [svg.circle(x, y, r, fill=WHITE) for x, y, r in puffs]
                        + [svg.rect(27, 52, 110, 21, 10, fill=WHITE)])


# ---- the node trees ----

DUCK_POS = (150, 92)
BUTTERFLIES = [((300, 520), "#F7A8C8", "#D9789A"), ((700, 560), "#B9A4F0", "#8E78D6")]
CLOUDS = [(250, 590, 1.0), (560, 610, 0.8), (840, 580, 1.1)]


def board_tree(level):
    """Board LEVEL (0-based) with its glow, sparkle and puppy: the subtree of "select<n>"."""
    n = level + 1
    w, h = BOARD_SIZE
    m = BOARD_MARGIN
    dog = puppy.rig("Dog", pos=DOG_POS, scale=DOG_SCALE)
    dog.z = 2
    return Node(f"select{n}", "Sprite", image=image(f"board{n}"), pos=(BOARD_XS[level], BOARD_Y), scale=SMALL,
                color=DIM, children=[
                    Node("glow", "Sprite", image=image("glow"), pos=(m + w / 2, m + h / 2), z=-1, opacity=0),
                    Node("sparkle", "Sprite", image=image("sparkle"), pos=(m + 26, m + h - 24), z=1, opacity=0,
                         scale=0.6),
                    dog,
                ])


def _scene_tree():
    return Node("Selection", size=(960, 640), children=[
        Node("bg", "Sprite", image=image("bg"), pos=(480, 320)),
        *[Node(f"cloud{i + 1}", "Sprite", image=image("cloud"), pos=(x, y), scale=s, opacity=235)
          for i, (x, y, s) in enumerate(CLOUDS)],
        Node("duck", "Sprite", image=image("duck"), pos=DUCK_POS, scale=0.8),
        *[Node(f"butterfly{i + 1}", "Sprite", image=image(f"butterfly{i + 1}"), pos=pos, scale=0.8, z=3)
          for i, (pos, _, _) in enumerate(BUTTERFLIES)],
        Node("apppromotionbtn", "Sprite", image=image("moreApps"), pos=(900, 580), z=4),
        *[board_tree(level) for level in range(4)],
    ])


# ---- timelines ----

def _loop(t, node, prop, first, last, step, value):
    """Keys every STEP frames from FIRST to LAST with VALUE(phase), phase 0..1 over the range; VALUE(0)
    and VALUE(1) must agree for the loop to be seamless. Opacity is kept whole: the loader takes
    only integers there."""
    for frame in range(first, last + 1, step):
        v = value((frame - first) / (last - first))
        t.key(node, prop, frame, round(v) if prop == "opacity" else v, "linear")


def _duck_timeline():
    t = Timeline(fps=60)
    t.key("apppromotionbtn", "visible", 0, True)
    pop_in(t, "apppromotionbtn", 0)
    first, last = DUCK_INTRO, DUCK_INTRO + DUCK_LOOP
    x, y = DUCK_POS
    _loop(t, "duck", "rotation", first, last, 10, lambda p: 7 * math.sin(4 * math.pi * p))
    _loop(t, "duck", "position", first, last, 10, lambda p: (x + 10 * math.sin(2 * math.pi * p),
                                                              y + 4 * math.sin(2 * math.pi * (2 * p + 0.25))))
    for i, ((bx, by), _, _) in enumerate(BUTTERFLIES):
        node = f"butterfly{i + 1}"
        # A figure of eight, wings beating (the picture squeezed sideways) four times a second.
        _loop(t, node, "position", first, last, 10, lambda p, bx=bx, by=by, i=i: (
            bx + 70 * math.sin(2 * math.pi * (p + i / 2)), by + 26 * math.sin(4 * math.pi * (p + i / 2))))
        _loop(t, node, "rotation", first, last, 10, lambda p, i=i: 14 * math.cos(2 * math.pi * (p + i / 2)))
        for frame in range(0, DUCK_LOOP + 1, 8):
            t.key(node, "scale", first + frame, (0.8, 0.8) if (frame // 8) % 2 == 0 else (0.3, 0.8), "inout")
    for i, (cx, cy, s) in enumerate(CLOUDS):
        _loop(t, f"cloud{i + 1}", "position", first, last, 20,
              lambda p, cx=cx, cy=cy, i=i: (cx + 18 * math.sin(2 * math.pi * (p + i / 3)), cy))
    t.animation("duck", 0, last, loop_from=first)
    return t


def board_timeline(level):
    t = Timeline(fps=60)
    first, last = BOARD_IN
    delay = 4 * level
    lean = -4 if level % 2 == 0 else 4
    t.keys("", "scale", [(first, SMALL), (first + delay, SMALL)])
    for frame, s, ease in ((12, 1.12, "out"), (22, 0.95, "inout"), (31, 1.04, "inout"), (40, 1, "inout")):
        t.key("", "scale", first + delay + frame, s, ease)
    t.keys("", "color", [(first, DIM), (first + delay, DIM)])
    t.key("", "color", first + delay + 12, (255, 255, 255), "out")
    t.keys("", "rotation", [(first, 0), (first + delay, 0)])
    for frame, angle in ((12, lean), (24, -lean / 2), (36, 0)):
        t.key("", "rotation", first + delay + frame, angle, "inout")
    t.keys("sparkle", "opacity", [(first, 0), (first + delay + 8, 0)])
    t.key("sparkle", "opacity", first + delay + 14, 255, "out")
    t.key("sparkle", "opacity", first + delay + 32, 0, "in")
    t.keys("glow", "opacity", [(first, 0), (last, 0)])
    t.key("", "scale", last, 1)
    t.animation("boardIn", first, last)

    first, last = BOARD_BLINK

    def pulse(p):
        """A glow that runs across the boards: board LEVEL swells in its own quarter of the loop, so
        every board starts and ends the loop at rest."""
        q = p - level / 4
        return math.sin(math.pi * q * 4) ** 2 if 0 <= q <= 0.25 else 0
    _loop(t, "", "scale", first, last, 6, lambda p: 1 + 0.05 * pulse(p))
    _loop(t, "glow", "opacity", first, last, 6, lambda p: 190 * pulse(p))
    _loop(t, "sparkle", "opacity", first, last, 6, lambda p: 255 * pulse(p))
    _loop(t, "sparkle", "scale", first, last, 6, lambda p: 0.6 + 0.6 * pulse(p))
    _loop(t, "sparkle", "rotation", first, last, 6, lambda p: 90 * p)
    t.animation("boardBlink", first, last)
    return t


def puppy_timeline(level):
    """The puppy's three idle moves; the four puppies lean different ways so that they look alive."""
    t = Timeline(fps=60)
    side = 1 if level % 2 == 0 else -1

    first, last = ANI1  # a happy wag, ears bouncing along
    for frame in range(first, last - 20, 8):
        t.key("tail", "rotation", frame, 0 if frame == first else (28 if (frame // 8) % 2 else -22), "inout")
    t.key("tail", "rotation", last, 0, "inout")
    for ear, rest in (("head/earL", EAR_REST), ("head/earR", -EAR_REST)):
        t.key(ear, "rotation", first, rest)
        for frame in range(first + 15, last - 30, 15):
            t.key(ear, "rotation", frame, rest * (2.6 if (frame // 15) % 2 else 1), "inout")
        t.key(ear, "rotation", last, rest, "inout")
    t.key("head", "rotation", first, 0)
    for frame, angle in ((30, 5 * side), (60, -3 * side), (90, 5 * side), (last - first, 0)):
        t.key("head", "rotation", first + frame, angle, "inout")
    t.animation("ani1", first, last)

    first, last = ANI2  # a blink, a curious head tilt, another blink
    t.key("head", "rotation", first, 0)
    t.key("head", "rotation", first + 35, 13 * side, "inout")
    t.key("head", "rotation", last - 45, 13 * side)
    t.key("head", "rotation", last, 0, "inout")
    t.key("head/earL", "rotation", first, EAR_REST)
    t.key("head/earR", "rotation", first, -EAR_REST)
    t.key("head/earL", "rotation", first + 35, EAR_REST + 10 * side, "inout")
    t.key("head/earR", "rotation", first + 35, -EAR_REST + 10 * side, "inout")
    t.key("head/earL", "rotation", last, EAR_REST, "inout")
    t.key("head/earR", "rotation", last, -EAR_REST, "inout")
    t.key("head/eyes", "scale", first, (1, 1))
    for blink in (first + 12, first + 95):
        t.key("head/eyes", "scale", blink, (1, 1))
        t.key("head/eyes", "scale", blink + 5, (1.04, 0.1), "out")
        t.key("head/eyes", "scale", blink + 11, (1, 1), "in")
    t.key("head/eyes", "scale", last, (1, 1))
    t.animation("ani2", first, last)

    first, last = BREATHING  # two slow breaths: the chest swells, the head rides on it
    head = puppy.rig().find("head").pos
    for k in range(3):
        t.key("body", "scale", first + 75 * k, (1, 1), "inout")
        t.key("head", "position", first + 75 * k, head, "inout")
        if k < 2:
            t.key("body", "scale", first + 75 * k + 35, (1.045, 1.035), "inout")
            t.key("head", "position", first + 75 * k + 35, (head[0], head[1] + 5), "inout")
    t.keys("tail", "rotation", [(first, 0), (first + 75, 8 * side), (last, 0)], "inout")
    t.animation("Breathing", first, last)
    return t


def build(ctx):
    ctx.picture(image("bg"), _background())
    for level in range(4):
        ctx.picture(image(f"board{level + 1}"), _board(level))
    ctx.picture(image("glow"), _glow())
    ctx.picture(image("sparkle"), _sparkle())
    ctx.picture(image("duck"), _duck())
    ctx.picture(image("cloud"), _cloud())
    for i, (_, wing, line) in enumerate(BUTTERFLIES):
        ctx.picture(image(f"butterfly{i + 1}"), _butterfly(wing, line))
    ctx.picture(image("moreApps"), round_button(MORE_DISK, MORE_LINE, _grid))
    # A little narrower than the sound button: the game puts the two only 60 points apart.
    ctx.picture("home.png", round_button(HOME_DISK, HOME_LINE, _house, HOME_SIZE))

    ctx.scene("Selection.csb", _scene_tree(), _duck_timeline())
    for level in range(4):
        n = level + 1
        board = board_tree(level)
        ctx.scene(f"Select{n}.csb", board, board_timeline(level))
        ctx.scene(f"selectChar{n}.csb", board.find("Dog"), puppy_timeline(level))
    sounds.speech(ctx.output("sounds/game-mode-choose.mp3"), "Choose a game!")

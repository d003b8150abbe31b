"""The dressing room behind the puppy (the "bg" node and Level4Bg.csb): lavender walls with a string of
lights, a clothes rail on the left, a wardrobe on the right behind the grid, a round rug to stand on.

"fly" (four seconds, looping) sends little hearts up from the rug and makes the lights twinkle; every
moving piece is clear and back in place at both ends of the loop."""
import math

import svg
from scenefile import Node, Timeline

from . import shapes
from .shapes import WHITE, n
from palette import WOOD, WOOD_LINE

FOLDER = "DressUp1"
WALL, WALL_LIGHT, WALL_LINE = "#E6DDF7", "#EEE8FA", "#C9B8EC"
PANEL, RAIL = "#F1ECFB", "#D8CCF0"
FLOOR, FLOOR_LINE = "#F6DFC6", "#E8C7A6"
RUG, RUG_LINE = "#F9C6DA", "#E59BB8"
W, H = 960, 640
FLOOR_TOP = 470
RUG_AT = (400, 556)  # svg coordinates: the rug under the puppy's feet
BULBS = [(120 + 62 * i, 34 + 26 * math.sin(math.pi * i / 12)) for i in range(13)]
BULB_COLOURS = ["#FF8FB1", "#FFD45E", "#8FE3F0", "#B990EA", "#8FD47A"]

HEARTS = [((330, 110), 1.0), ((470, 120), 0.8), ((380, 100), 0.65), ((520, 105), 0.9)]  # design points, y up
TWINKLES = [3, 5, 8, 10]  # the bulbs whose sparkle twinkles
LOOP = 240


def image(name):
    return f"{FOLDER}/{name}.png"


def _wall():
    diamonds = [svg.path(f"M {u} {v - 6} L {u + 5} {v} L {u} {v + 6} L {u - 5} {v} Z", fill=WALL_LIGHT)
                for row, v in enumerate(range(40, 380, 44)) for u in range(22 + 22 * (row % 2), W, 44)]
    return [svg.rect(0, 0, W, FLOOR_TOP, fill=WALL), *diamonds,
            svg.rect(0, 384, W, FLOOR_TOP - 384, fill=PANEL),
            *[svg.rect(u, 398, 84, 56, 8, fill="none", stroke=RAIL, width=3) for u in range(14, W, 104)],
            svg.rect(0, 376, W, 10, 4, fill=RAIL), svg.rect(0, FLOOR_TOP - 6, W, 10, fill=WHITE, stroke=RAIL, width=2)]


def _floor():
    planks = [svg.path(f"M 0 {v} L {W} {v}", fill="none", stroke=FLOOR_LINE, width=2)
              for v in range(FLOOR_TOP + 34, H, 34)]
    joints = [svg.path(f"M {u} {v} L {u} {v + 34}", fill="none", stroke=FLOOR_LINE, width=2)
              for k, v in enumerate(range(FLOOR_TOP, H, 34)) for u in range(80 + 120 * (k % 3), W, 360)]
    ru, rv = RUG_AT
    rug = [svg.ellipse(ru, rv + 6, 196, 44, fill="#000000", fill_opacity="0.07"),
           svg.ellipse(ru, rv, 190, 40, fill=RUG, stroke=RUG_LINE, width=4),
           svg.ellipse(ru, rv, 160, 30, fill="none", stroke=WHITE, width=3, stroke_dasharray="10 8")]
    return [svg.rect(0, FLOOR_TOP, W, H - FLOOR_TOP, fill=FLOOR), *planks, *joints, *rug]


def _lights():
    wire = "M 90 20 " + " ".join(f"L {n(u)} {n(v)}" for u, v in BULBS) + " L 900 20"
    out = [svg.path(wire, fill="none", stroke="#A99BC9", width=2.5)]
    for i, (u, v) in enumerate(BULBS):
        colour = BULB_COLOURS[i % len(BULB_COLOURS)]
        out += [svg.rect(u - 4, v, 8, 7, 2, fill="#A99BC9"),
                svg.ellipse(u, v + 16, 8, 11, fill=colour, stroke=WHITE, width=2),
                svg.ellipse(u - 2.5, v + 12, 2.5, 4, fill=WHITE, fill_opacity="0.7")]
    return out


def _glow():
    return [svg.ellipse(400, 300, 230, 210, fill="url(#glow)")]


def _rail():
    """A clothes rail with three outfits on hangers."""
    out = [svg.rect(80, 150, 8, 320, 4, fill="#C9C2D6"), svg.rect(262, 150, 8, 320, 4, fill="#C9C2D6"),
           svg.rect(72, 142, 206, 12, 6, fill="#DCD6E6", stroke="#A9A2B8", width=2.5),
           svg.rect(66, 462, 36, 10, 5, fill="#A9A2B8"), svg.rect(248, 462, 36, 10, 5, fill="#A9A2B8")]
    for u, colour, line, kind in ((122, "#8FE3F0", "#4BB8CC", "shirt"), (175, "#F9B4CF", "#DE86A9", "dress"),
                                  (228, "#FFD45E", "#E0B23E", "skirt")):
        out.append(svg.path(f"M {u} 148 C {u} 140, {u + 8} 140, {u + 8} 146 M {u} 150 L {u} 160", fill="none",
                            stroke="#8C8698", width=2.5))
        out.append(svg.path(f"M {u - 22} 174 L {u} 160 L {u + 22} 174", fill="none", stroke="#8C8698", width=3))
        if kind == "dress":
            d = (f"M {u - 12} 168 L {u + 12} 168 L {u + 14} 200 L {u + 30} 262 Q {u} 270 {u - 30} 262 L {u - 14} 200 Z")
        elif kind == "shirt":
            d = (f"M {u - 14} 166 L {u + 14} 166 L {u + 30} 180 L {u + 22} 196 L {u + 16} 190 L {u + 16} 236 "
                 f"L {u - 16} 236 L {u - 16} 190 L {u - 22} 196 L {u - 30} 180 Z")
        else:
            d = f"M {u - 16} 172 L {u + 16} 172 L {u + 28} 230 Q {u} 238 {u - 28} 230 Z"
        out += [svg.path(d, fill=colour, stroke=line, width=3), svg.circle(u, 186, 3, fill=WHITE)]
    boxes = [svg.rect(96, 410, 70, 56, 10, fill="#B990EA", stroke="#9268CC", width=3),
             svg.rect(92, 404, 78, 14, 6, fill="#C9A8F0", stroke="#9268CC", width=3),
             svg.rect(176, 422, 62, 44, 10, fill="#8FE3F0", stroke="#4BB8CC", width=3),
             svg.rect(172, 416, 70, 12, 6, fill="#B5EEF6", stroke="#4BB8CC", width=3),
             *shapes.bow(131, 436, 9, "#FF8FB1", "#D36C92"), *shapes.bow(207, 442, 7, "#FFD45E", "#E0B23E")]
    return out + boxes


def _wardrobe():
    """The wardrobe behind the grid: two tall doors under a scalloped top."""
    x0, x1, top = 690, 890, 96
    mid = (x0 + x1) / 2
    crest = " ".join(f"Q {n(x0 + 25 * (2 * k + 1))} {top - 22} {n(x0 + 50 * (k + 1))} {top}" for k in range(4))
    return [svg.rect(x0, top, x1 - x0, FLOOR_TOP - top - 4, 14, fill=WOOD, stroke=WOOD_LINE, width=5),
            svg.path(f"M {x0} {top} {crest} Z", fill=WOOD, stroke=WOOD_LINE, width=4),
            svg.rect(x0 + 14, top + 16, mid - x0 - 20, FLOOR_TOP - top - 40, 10, fill="#FFF8EC", stroke=WOOD_LINE,
                     width=3),
            svg.rect(mid + 6, top + 16, x1 - mid - 20, FLOOR_TOP - top - 40, 10, fill="#FFF8EC", stroke=WOOD_LINE,
                     width=3),
            svg.circle(mid - 12, 290, 6, fill=shapes.GOLD, stroke=shapes.GOLD_LINE, width=2),
            svg.circle(mid + 12, 290, 6, fill=shapes.GOLD, stroke=shapes.GOLD_LINE, width=2),
            shapes.heart(mid, top - 2, 10, "#FF8FB1", "#D36C92")]


def _frame():
    """A little framed paw print on the wall."""
    u, v = 580, 150
    pads = [svg.ellipse(u + du, v + dv, 6, 7, fill="#C98E5A") for du, dv in ((-14, -8), (-5, -16), (5, -16), (14, -8))]
    return [svg.rect(u - 38, v - 42, 76, 84, 10, fill="#FFD45E", stroke="#E0B23E", width=4),
            svg.rect(u - 28, v - 32, 56, 64, 6, fill=WHITE), *pads, svg.ellipse(u, v + 8, 14, 11, fill="#C98E5A")]


def _room():
    return svg.document(W, H, [*_wall(), *_glow(), *_floor(), *_lights(), *_frame(), *_rail(), *_wardrobe()],
                        [svg.radial_gradient("glow", [("0", WHITE, 0.75), ("0.6", WHITE, 0.35), ("1", WHITE, 0)])])


def _heart():
    return svg.document(36, 36, [shapes.heart(18, 19, 11, "#FF8FB1", "#E46F96", 2),
                                 svg.ellipse(12, 14, 3.5, 2.5, fill=WHITE, fill_opacity="0.7")])


def _twinkle():
    return svg.document(40, 40, [svg.sparkle(20, 20, 17, WHITE, "#F6CF5E")])


def pictures(ctx):
    ctx.picture(image("room"), _room())
    ctx.picture(image("heart"), _heart())
    ctx.picture(image("twinkle"), _twinkle())


def bg_tree():
    twinkles = [Node(f"twinkle{k + 1}", "Sprite", image=image("twinkle"), pos=(BULBS[i][0], H - BULBS[i][1] - 16),
                     opacity=0) for k, i in enumerate(TWINKLES)]
    hearts = [Node(f"heart{k + 1}", "Sprite", image=image("heart"), pos=pos, scale=s, opacity=0)
              for k, (pos, s) in enumerate(HEARTS)]
    return Node("bg", z=-1, children=[Node("room", "Sprite", image=image("room"), pos=(W / 2, H / 2)),
                                      *twinkles, *hearts])


def bg_timeline():
    t = Timeline(fps=60)
    for k, ((x, y), _) in enumerate(HEARTS):
        node, start = f"heart{k + 1}", 10 + 55 * k
        t.keys(node, "opacity", [(0, 0), (start, 0), (start + 15, 220), (start + 80, 220), (start + 100, 0),
                                 (LOOP, 0)])
        t.keys(node, "position", [(0, (x, y)), (start, (x, y)), (start + 100, (x + (12 if k % 2 else -12), y + 130)),
                                  (start + 101, (x, y)), (LOOP, (x, y))])
    for k in range(len(TWINKLES)):
        node, start = f"twinkle{k + 1}", 30 + 50 * k
        t.keys(node, "opacity", [(0, 0), (start, 0), (start + 12, 255), (start + 30, 0), (LOOP, 0)])
        t.keys(node, "scale", [(0, 0.4), (start, 0.4), (start + 12, 1), (start + 30, 0.4), (LOOP, 0.4)])
    t.animation("fly", 0, LOOP)
    return t

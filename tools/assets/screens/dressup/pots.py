"""Category 4, the puppy's flower pot ("dogPot", on the floor beside it): twelve potted plants, and the
pot the level starts with, holding a little sprout.

Every picture has the same canvas with the pot standing on its bottom edge in the same place, so a
new plant replaces the old one without the pot moving; only the pot's colour changes with the plant."""
import math

import svg

from . import shapes
from .fit import Canvas
from .shapes import WHITE, n
from palette import LEAF

FIT = Canvas((0, 0, 170, 250))
EMPTY = "DressUp1/pot.png"  # the pot the level starts with
THUMB_BOX = (0, 6, 170, 248)
BASE = 244  # the pot's foot
RIM_TOP, RIM_BOTTOM = 164, 184
SOIL = (85, RIM_TOP + 2)  # the middle of the soil, where stems start
LEAF_LINE = "#5DB43E"
DARK_LEAF = "#6DBB57"
TERRACOTTA = ("#F2A27A", "#D27E55")


def pot(fill, line, band=None):
    """The pot: a tapered body under a rounded rim, with the soil showing; BAND colours a stripe."""
    body = f"M 34 {RIM_BOTTOM - 2} L 136 {RIM_BOTTOM - 2} L 124 {BASE - 6} Q 123 {BASE} 116 {BASE} L 54 {BASE} " \
           f"Q 47 {BASE} 46 {BASE - 6} Z"
    out = [svg.ellipse(85, BASE, 52, 5, fill="#000000", fill_opacity="0.12"),
           svg.path(body, fill=fill, stroke=line, width=3.5)]
    if band:
        out.append(svg.path(f"M 38 206 L 132 206 L 130 220 L 40 220 Z", fill=band))
    out += [svg.rect(26, RIM_TOP, 118, RIM_BOTTOM - RIM_TOP, 9, fill=fill, stroke=line, width=3.5),
            svg.ellipse(85, RIM_TOP + 2, 52, 6, fill="#8A5E43"),
            svg.rect(36, RIM_BOTTOM + 6, 8, 40, 4, fill=WHITE, fill_opacity="0.35")]
    return out


def stem(u0, v0, u1, v1, bend=0, width=5, colour=LEAF_LINE):
    return svg.path(f"M {n(u0)} {n(v0)} Q {n((u0 + u1) / 2 + bend)} {n((v0 + v1) / 2)} {n(u1)} {n(v1)}", fill="none",
                    stroke=colour, width=width)


def leaf(u, v, length, angle, fill=LEAF, line=LEAF_LINE):
    """A pointed leaf from (U, V), LENGTH long, turned ANGLE degrees from pointing right."""
    return svg.path(f"M {n(u)} {n(v)} Q {n(u + length * 0.5)} {n(v - length * 0.32)} {n(u + length)} {n(v)} "
                    f"Q {n(u + length * 0.5)} {n(v + length * 0.32)} {n(u)} {n(v)} Z", fill=fill, stroke=line,
                    width=2.5, transform=f"rotate({n(angle)} {n(u)} {n(v)})")


def sprout():
    """The level's first pot: terracotta, with two tiny leaves."""
    return [*pot(*TERRACOTTA), stem(85, SOIL[1], 85, 140, 0, 4), leaf(85, 142, 22, -30), leaf(85, 146, 22, -150)], []


def sunflower():
    petals = [svg.ellipse(85, 34, 10, 20, fill="#FFD45E", stroke="#E0A92E", width=2, transform=f"rotate({a} 85 62)")
              for a in range(0, 360, 30)]
    face = [svg.circle(85, 62, 20, fill="#A8683F", stroke="#7E4A2A", width=2.5),
            svg.circle(78, 58, 2.5, fill="#3B2A22"), svg.circle(92, 58, 2.5, fill="#3B2A22"),
            svg.path("M 78 67 Q 85 73 92 67", fill="none", stroke="#3B2A22", width=2.5)]
    return [*pot("#6FB8F0", "#4B98D4"), stem(85, SOIL[1], 85, 70, 6, 7), leaf(88, 130, 44, -25),
            leaf(82, 112, 44, -155), *petals, *face], []


def tulips():
    heads = []
    for u, v, colour, line, tilt in ((60, 70, "#F2677B", "#C9475B", -12), (85, 48, "#FFD45E", "#E0A92E", 0),
                                     (112, 74, "#F48FB1", "#D36C92", 12)):
        heads += [stem(85, SOIL[1], u, v + 10, (u - 85) * 0.3, 5),
                  svg.path(f"M {u - 16} {v - 12} L {u - 8} {v - 2} L {u} {v - 16} L {u + 8} {v - 2} L {u + 16} {v - 12} "
                           f"Q {u + 18} {v + 14} {u} {v + 16} Q {u - 18} {v + 14} {u - 16} {v - 12} Z", fill=colour,
                           stroke=line, width=2.5, transform=f"rotate({tilt} {u} {v})")]
    return [*pot("#FFFFFF", "#C9C2D6", "#B990EA"), leaf(84, 150, 46, -60), leaf(86, 150, 46, -120), *heads], []


def cactus():
    green, line = "#7CCB8C", "#4F9E62"
    body = [svg.rect(64, 60, 42, 110, 21, fill=green, stroke=line, width=3),
            svg.path("M 66 118 L 46 118 Q 36 118 36 108 L 36 86 Q 36 78 44 78 Q 52 78 52 86 L 52 104 L 66 104",
                     fill=green, stroke=line, width=3),
            svg.path("M 104 100 L 122 100 Q 132 100 132 90 L 132 72 Q 132 64 124 64 Q 116 64 116 72 L 116 88 L 104 88",
                     fill=green, stroke=line, width=3),
            svg.path("M 85 68 L 85 160", fill="none", stroke="#A5DDB0", width=3)]
    spines = [svg.path(f"M {u} {v} l 4 -3", fill="none", stroke=WHITE, width=2) for u, v in
              ((72, 80), (96, 92), (74, 112), (96, 130), (72, 146), (42, 92), (124, 78))]
    return [*pot(*TERRACOTTA), *body, *spines, *shapes.flower(85, 56, 22, "#F48FB1", "#FFD45E", "#D36C92")], []


def rose_bush():
    bush = [svg.circle(u, v, r, fill=DARK_LEAF, stroke=LEAF_LINE, width=3) for u, v, r in
            ((60, 110, 34), (110, 110, 34), (85, 84, 38), (85, 124, 32))]

    def rose(u, v):
        return [svg.circle(u, v, 13, fill="#F2677B", stroke="#C9475B", width=2.5),
                svg.path(f"M {u - 6} {v} Q {u} {v - 9} {u + 6} {v} Q {u} {v + 6} {u - 3} {v - 1}", fill="none",
                         stroke="#C9475B", width=2)]
    return [*pot("#F9B4CF", "#DE86A9"), *bush,
            *[c for u, v in ((62, 100), (104, 96), (84, 72), (82, 124), (118, 124), (50, 126)) for c in rose(u, v)]], []


def daisies():
    out = [*pot("#FFDD6E", "#E2B53D")]
    for u, v, r in ((56, 80, 20), (112, 72, 22), (84, 46, 24), (70, 116, 16), (104, 112, 18)):
        out += [stem(85, SOIL[1], u, v, (u - 85) * 0.2, 4)]
    for u, v, r in ((56, 80, 20), (112, 72, 22), (84, 46, 24), (70, 116, 16), (104, 112, 18)):
        out += [svg.ellipse(u, v - r * 0.55, r * 0.22, r * 0.5, fill=WHITE, stroke="#D7D2C8", width=1.5,
                            transform=f"rotate({a} {u} {v})") for a in range(0, 360, 36)]
        out.append(svg.circle(u, v, r * 0.3, fill="#FFD45E", stroke="#E0A92E", width=1.5))
    return out + [leaf(84, 150, 36, -40), leaf(86, 150, 36, -140)], []


def lavender():
    out = [*pot("#E6DDF7", "#B8A5E0")]
    for k, (u, v) in enumerate(((50, 60), (68, 40), (86, 30), (104, 40), (122, 60), (76, 80), (98, 78))):
        out.append(stem(85, SOIL[1], u, v + 30, (u - 85) * 0.2, 3.5, "#7DB870"))
        for j in range(6):
            out.append(svg.ellipse(u + (3 if j % 2 else -3), v + j * 8, 5, 6, fill="#A57BD1" if (j + k) % 2 else
                                   "#C39BEA", stroke="#8660B8", width=1.2))
    return out, []


def lemon_tree():
    crown = [svg.circle(u, v, r, fill=DARK_LEAF, stroke=LEAF_LINE, width=3) for u, v, r in
             ((85, 64, 44), (52, 84, 30), (118, 84, 30))]
    lemons = [c for u, v in ((64, 70), (104, 56), (92, 92), (126, 88), (50, 94))
              for c in (svg.ellipse(u, v, 10, 8, fill="#FFE45E", stroke="#E0B23E", width=2),
                        svg.circle(u - 3, v - 3, 2, fill=WHITE, fill_opacity="0.7"))]
    trunk = svg.path(f"M 80 {SOIL[1]} L 82 100 L 88 100 L 90 {SOIL[1]} Z", fill="#A8683F", stroke="#7E4A2A", width=2.5)
    return [*pot(*TERRACOTTA), trunk, *crown, *lemons], []


def strawberries():
    leaves = [leaf(85, 150, 44, a, DARK_LEAF) for a in (-20, -60, -100, -140, -165)]
    berries = []
    for u, v in ((40, 168), (130, 170), (62, 120), (112, 118)):
        berries += [stem(85, 140, u, v - 12, 0, 2.5, "#5DB43E"),
                    svg.path(f"M {u - 11} {v - 8} Q {u} {v - 14} {u + 11} {v - 8} Q {u + 10} {v + 10} {u} {v + 14} "
                             f"Q {u - 10} {v + 10} {u - 11} {v - 8} Z", fill="#F2677B", stroke="#C9475B", width=2),
                    svg.path(f"M {u - 8} {v - 10} L {u - 3} {v - 6} L {u} {v - 12} L {u + 3} {v - 6} L {u + 8} {v - 10}",
                             fill=LEAF, stroke=LEAF_LINE, width=1.5),
                    *[svg.circle(u + du, v + dv, 1.2, fill="#FFE08A") for du, dv in ((-4, -2), (3, 0), (-1, 5),
                                                                                      (5, 6), (-5, 5))]]
    return [*pot("#FFFFFF", "#C9C2D6", "#F2677B"), *leaves, *shapes.flower(85, 96, 18, WHITE, "#FFD45E", "#D7D2C8"),
            *berries], []


def heart_topiary():
    return [*pot("#B58BE6", "#8D64C8"), svg.rect(82, 84, 6, SOIL[1] - 84, 3, fill="#A8683F"),
            shapes.heart(85, 70, 46, DARK_LEAF, LEAF_LINE, 3),
            *[svg.circle(u, v, 3, fill=LEAF) for u, v in ((62, 56), (100, 52), (80, 80), (110, 74), (68, 90))],
            *shapes.bow(85, 128, 12, "#F48FB1", "#D36C92")], []


def hydrangea():
    out = [*pot("#FFC7DA", "#E39AB6"), leaf(84, 150, 42, -30, DARK_LEAF), leaf(86, 150, 42, -150, DARK_LEAF)]
    for cu, cv, r in ((60, 96, 30), (110, 92, 30), (85, 64, 32)):
        out.append(svg.circle(cu, cv, r, fill="#8DB4EC", stroke="#5F86C8", width=3))
        for k in range(7):
            a = math.radians(k * 51)
            u, v = cu + r * 0.55 * math.cos(a), cv + r * 0.55 * math.sin(a)
            out += shapes.flower(u, v, 12, "#B8D0F5" if k % 2 else "#A5B8F0", WHITE, petals=4, turn=k * 20)
        out += shapes.flower(cu, cv, 12, "#C7B6F2", WHITE, petals=4)
    return out, []


def lollipops():
    out = [*pot("#8FE3F0", "#4BB8CC", "#FFFFFF")]
    for u, v, r, colours in ((56, 76, 24, ("#F2677B", WHITE)), (112, 66, 26, ("#8FD47A", "#FFF3B8")),
                             (84, 40, 22, ("#B990EA", WHITE))):
        out += [stem(85, SOIL[1], u, v, 0, 5, "#FFFFFF"), svg.circle(u, v, r, fill=colours[0], stroke="#C9608D",
                                                                     width=3)]
        spiral = " ".join(f"L {n(u + r * (k / 30) * math.cos(k * 0.6))} {n(v + r * (k / 30) * math.sin(k * 0.6))}"
                          for k in range(1, 31))
        out.append(svg.path(f"M {u} {v} {spiral}", fill="none", stroke=colours[1], width=4))
    return out, []


def monstera():
    out = [*pot("#F6A93B", "#D98C22")]
    for u, v, angle, length in ((85, 160, -95, 120), (85, 160, -140, 100), (85, 160, -45, 104), (85, 160, -175, 70),
                                (85, 160, -10, 72)):
        a = math.radians(angle)
        tip_u, tip_v = u + length * math.cos(a), v + length * math.sin(a)
        out += [stem(u, v, tip_u, tip_v, 0, 3.5, LEAF_LINE),
                svg.ellipse((u + tip_u * 2) / 3, (v + tip_v * 2) / 3, length * 0.3, length * 0.2, fill=DARK_LEAF,
                            stroke=LEAF_LINE, width=3,
                            transform=f"rotate({n(angle)} {n((u + tip_u * 2) / 3)} {n((v + tip_v * 2) / 3)})")]
        for s in (-1, 1):
            cu, cv = (u + tip_u * 2) / 3, (v + tip_v * 2) / 3
            out.append(svg.path(f"M {n(cu)} {n(cv)} l {n(length * 0.18 * math.cos(a + s * 1.2))} "
                                f"{n(length * 0.18 * math.sin(a + s * 1.2))}", fill="none", stroke="#A8E39A",
                                width=2.5))
    return out, []


ITEMS = [sunflower, tulips, cactus, rose_bush, daisies, lavender, lemon_tree, strawberries, heart_topiary, hydrangea,
         lollipops, monstera]

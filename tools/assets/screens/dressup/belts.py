"""Category 1, the belts: twelve belts drawn on the body's sheet around its waist.

A belt is a band that follows the body's width at the waist line and sags a little in the middle, as
a band wrapped round a round tummy does, with its buckle or bow in front."""
import svg

from . import shapes
from .fit import BELT, WAIST
from .shapes import GOLD, GOLD_LINE, SILVER, SILVER_LINE, WHITE, n

FIT = BELT
LEFT, RIGHT = 22, 178  # a little wider than the body (and a bodice) at the waist
SAG = 9
TOP, BOTTOM = WAIST - 9, WAIST + 8
BUCKLE = (100, WAIST + SAG)  # the front of the belt
THUMB_BOX = (34, 82, 166, 132)  # the front of the belt


def band_d(top=TOP, bottom=BOTTOM, left=LEFT, right=RIGHT):
    return (f"M {n(left)} {n(top)} Q 100 {n(top + 2 * SAG)} {n(right)} {n(top)} "
            f"L {n(right - 1)} {n(bottom)} Q 100 {n(bottom + 2 * SAG)} {n(left + 1)} {n(bottom)} Z")


def along(t, v=None):
    """The point at fraction T (0 left, 1 right) along the belt's middle line, or on line V's curve."""
    v = (TOP + BOTTOM) / 2 if v is None else v
    u = LEFT + (RIGHT - LEFT) * t
    return u, v + 2 * SAG * 2 * t * (1 - t)


def _band(ident, fill, line, inner=(), width=3):
    d = band_d()
    return [svg.path(d, fill=fill), shapes.inside(ident, list(inner)), svg.path(d, fill="none", stroke=line,
                                                                               width=width)], [shapes.clip(ident, d)]


def _stitches(colour):
    return [svg.path(f"M {LEFT + 4} {n(v)} Q 100 {n(v + 2 * SAG)} {RIGHT - 4} {n(v)}", fill="none", stroke=colour,
                     width=1.6, stroke_dasharray="4 3") for v in (TOP + 3, BOTTOM - 3)]


def _buckle(fill, line, w=30, h=24, r=5):
    cu, cv = BUCKLE
    return [svg.rect(cu - w / 2, cv - h / 2, w, h, r, fill=fill, stroke=line, width=2.5),
            svg.rect(cu - w / 2 + 6, cv - h / 2 + 6, w - 12, h - 12, max(r - 3, 1), fill="none", stroke=line,
                     width=2),
            svg.rect(cu - 2, cv - h / 2 + 6, 4, h - 12, 1.5, fill=line)]


def leather():
    inner, defs = _band("b1", "#B98155", "#8A5A35", _stitches("#F3D3A8"))
    return inner + _buckle(GOLD, GOLD_LINE) + [shapes.shine(88, BUCKLE[1] - 7, 6, 3)], defs


def hearts():
    inner, defs = _band("b2", "#F9A8C6", "#DA7BA0", shapes.dots((10, 80, 190, 134), 12, 2, WHITE))
    cu, cv = BUCKLE
    return inner + [shapes.heart(cu, cv, 15, "#F2677B", "#C9475B", 3), shapes.shine(cu - 8, cv - 7, 4, 3, "0.7")], defs


def stars():
    inner, defs = _band("b3", "#6FB3EA", "#4A8FCC", [shapes.star(u, v, 4, WHITE) for u, v in
                                                        (along(t) for t in (0.1, 0.22, 0.34, 0.66, 0.78, 0.9))])
    cu, cv = BUCKLE
    return inner + [shapes.star(cu, cv, 19, GOLD, GOLD_LINE, 3), shapes.star(cu, cv, 8, "#FFE9A0")], defs


def rainbow():
    colours = ["#F2777E", "#F6A93B", "#FFD45E", "#8FD47A", "#6FB8F0"]
    step = (BOTTOM - TOP) / len(colours)
    lines = [svg.path(f"M 0 {n(TOP + step * (i + 0.5))} Q 100 {n(TOP + step * (i + 0.5) + 2 * SAG)} 200 "
                      f"{n(TOP + step * (i + 0.5))}", fill="none", stroke=c, width=step + 0.6)
             for i, c in enumerate(colours)]
    inner, defs = _band("b4", colours[0], "#C9608D", lines)
    cu, cv = BUCKLE
    return inner + [svg.circle(cu, cv, 14, fill=WHITE, stroke="#C9608D", width=3),
                    svg.circle(cu, cv, 7, fill="none", stroke="#B990EA", width=3)], defs


def sash():
    inner, defs = _band("b5", "#F2677B", "#C9475B",
                        [svg.path(f"M 0 {TOP + 5} Q 100 {TOP + 5 + 2 * SAG} 200 {TOP + 5}", fill="none",
                                  stroke="#F7909F", width=3)])
    return inner + shapes.bow(BUCKLE[0] + 28, BUCKLE[1] - 2, 17, "#F2677B", "#C9475B", "#F7909F"), defs


def daisies():
    vine = svg.path(f"M {LEFT} {n(along(0)[1])} Q 100 {n(along(0)[1] + 4 * SAG)} {RIGHT} {n(along(1)[1])}",
                    fill="none", stroke="#6DB35A", width=4)
    leaves = [svg.ellipse(u, v + 5, 6, 3, fill="#8FD47A", transform=f"rotate({(i % 2) * 50 - 25} {n(u)} {n(v + 5)})")
              for i, (u, v) in enumerate(along(t) for t in (0.06, 0.19, 0.31, 0.44, 0.56, 0.69, 0.81, 0.94))]
    flowers = [c for i, (u, v) in enumerate(along(t) for t in (0.0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1))
               for c in shapes.flower(u, v, 15 if i == 4 else 11, WHITE, "#FFD45E", "#D7D2C8")]
    return [vine, *leaves, *flowers], []


def pearls():
    beads = [c for u, v in (along(t) for t in [i / 16 for i in range(17)])
             for c in (svg.circle(u, v, 6, fill="#FFFDF7", stroke="#D8CFC0", width=1.5),
                       svg.circle(u - 2, v - 2, 1.8, fill=WHITE))]
    cu, cv = BUCKLE
    return beads + shapes.gem(cu, cv + 2, 13, "#F9A8C6", "#D35F85"), []


def chain():
    links = [svg.ellipse(u, v, 7, 4.5, fill="none", stroke=GOLD_LINE if i % 2 else GOLD, width=3,
                         transform=f"rotate({(i % 2) * 90} {n(u)} {n(v)})")
             for i, (u, v) in enumerate(along(t) for t in [i / 18 for i in range(19)])]
    gems = [c for t, colour, line in ((0.3, "#6FB8F0", "#4B98D4"), (0.7, "#8FD47A", "#6DB35A"))
            for c in shapes.gem(*along(t), 7, colour, line)]
    cu, cv = BUCKLE
    return links + gems + [svg.circle(cu, cv, 12, fill=GOLD, stroke=GOLD_LINE, width=2.5)] + \
        shapes.gem(cu, cv, 8, "#F2677B", "#C9475B"), []


def butterfly():
    inner, defs = _band("b9", "#97DB86", "#69B65A", _stitches("#D3F3C8"))
    cu, cv = BUCKLE
    wings = [svg.path(f"M {cu} {cv} C {n(cu + s * 10)} {n(cv - 22)}, {n(cu + s * 30)} {n(cv - 20)}, {n(cu + s * 24)} "
                      f"{n(cv - 2)} C {n(cu + s * 30)} {n(cv + 16)}, {n(cu + s * 12)} {n(cv + 18)}, {cu} {cv} Z",
                      fill="#C8A2F0", stroke="#9D76D2", width=2.5) for s in (-1, 1)]
    spots = [svg.circle(cu + s * 15, cv - 8, 3.5, fill=WHITE) for s in (-1, 1)]
    return inner + wings + spots + [svg.ellipse(cu, cv, 3, 10, fill="#6B4E7A")], defs


def polka_bow():
    inner, defs = _band("b10", "#FFDC63", "#E1B33A", shapes.dots((10, 80, 190, 134), 11, 2.6, WHITE))
    return inner + shapes.bow(*BUCKLE, 13, "#6FB8F0", "#4B98D4"), defs


def crown():
    inner, defs = _band("b11", "#B58BE6", "#8D64C8", _stitches("#E2CCFA"))
    cu, cv = BUCKLE
    top = cv - 14
    crown_d = (f"M {cu - 16} {cv + 10} L {cu - 18} {top} L {cu - 8} {cv - 4} L {cu} {top - 4} L {cu + 8} {cv - 4} "
               f"L {cu + 18} {top} L {cu + 16} {cv + 10} Z")
    return inner + [svg.path(crown_d, fill=GOLD, stroke=GOLD_LINE, width=2.5),
                    *[svg.circle(u, v, 2.8, fill="#F2677B") for u, v in ((cu - 18, top), (cu, top - 4),
                                                                           (cu + 18, top))],
                    svg.circle(cu, cv + 3, 3.5, fill="#6FB8F0")], defs


def cowboy():
    inner, defs = _band("b12", "#D7A16B", "#A9743F",
                        [svg.circle(u, v, 2.6, fill=SILVER, stroke=SILVER_LINE, width=1)
                         for u, v in (along(t) for t in [0.04 + i * 0.07 for i in range(14)])])
    cu, cv = BUCKLE
    return inner + [svg.ellipse(cu, cv, 24, 16, fill=SILVER, stroke=SILVER_LINE, width=3),
                    svg.ellipse(cu, cv, 18, 11, fill="none", stroke=GOLD, width=2.5),
                    shapes.star(cu, cv, 8, GOLD, GOLD_LINE, 1.5)], defs


ITEMS = [leather, hearts, stars, rainbow, sash, daisies, pearls, chain, butterfly, polka_bow, crown, cowboy]

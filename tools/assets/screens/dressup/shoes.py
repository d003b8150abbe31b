"""Category 2, the shoes: twelve pairs drawn on the paw's sheet, seen from the front as the puppy sits.

A shoe is drawn for the right front paw, its outer side towards +u; the left shoe is the same drawing
mirrored about the paw's middle, so a pair's side details (a strap's button, a bow) face outwards on
both feet. Every shoe covers the whole paw; boots rise above it."""
import svg

from . import shapes
from .fit import PAW_CENTRE, SHOE
from .shapes import GOLD, GOLD_LINE, WHITE, n

FIT = SHOE
MIDDLE = PAW_CENTRE[0]
PAIR_SHIFT = 30  # how far each shoe of a pair stands from the middle in a thumbnail
PAIR_BOX = (-6 - PAIR_SHIFT, -16, 60 + PAIR_SHIFT, 46)


def mirrored(shapes_):
    return svg.group(shapes_, transform=f"translate({2 * MIDDLE} 0) scale(-1 1)")


def pair(shapes_):
    return [svg.group([mirrored(shapes_)], transform=f"translate({-PAIR_SHIFT} 0)"),
            svg.group(shapes_, transform=f"translate({PAIR_SHIFT} 0)")]


def sole(fill, line, top=33, bottom=43):
    return svg.rect(-1, top, 56, bottom - top, 5, fill=fill, stroke=line, width=2.5)


def dome(fill, line, top=4, width=2.5):
    """The upper over the whole paw, from the sole up to TOP."""
    return svg.path(f"M 0 35 C -2 {n(top + 12)}, 10 {n(top)}, 27 {n(top)} C 44 {n(top)}, 56 {n(top + 12)}, 54 35 Z",
                    fill=fill, stroke=line, width=width)


def shaft(fill, line, top=0):
    """A boot's leg, rising above the paw (a tall one would hide a belt's buckle)."""
    return svg.path(f"M 4 28 L 6 {n(top + 4)} Q 6 {n(top)} 10 {n(top)} L 44 {n(top)} Q 48 {n(top)} 48 {n(top + 4)} "
                    f"L 50 28 Z", fill=fill, stroke=line, width=2.5)


def laces(colour, rows=3, top=12):
    return [svg.path(f"M {n(MIDDLE - 9)} {n(top + 6 * i)} L {n(MIDDLE + 9)} {n(top + 6 * i + 3)} M {n(MIDDLE + 9)} "
                     f"{n(top + 6 * i)} L {n(MIDDLE - 9)} {n(top + 6 * i + 3)}", fill="none", stroke=colour, width=2.2)
            for i in range(rows)]


def sneaker():
    return [dome(WHITE, "#C3C9D4"), svg.path("M 6 28 C 18 22, 36 30, 50 18", fill="none", stroke="#F48FB1", width=5),
            *laces("#F48FB1"), sole("#F48FB1", "#D36C92"), shapes.shine(14, 14, 4, 3, "0.9")], []


def mary_jane():
    red, line = "#EE5A6C", "#C63D51"
    return [dome(red, line, top=10), svg.path("M 6 18 C 18 12, 36 12, 50 18", fill="none", stroke=line, width=5),
            svg.circle(46, 17, 3.5, fill=GOLD, stroke=GOLD_LINE, width=1.2), sole("#9B2F3F", "#7A2230", 34),
            shapes.shine(16, 20, 6, 3, "0.7"), svg.path("M 10 30 C 20 34, 34 34, 44 30", fill="none", stroke=WHITE,
                                                        width=1.5, stroke_opacity="0.5")], []


def rain_boots():
    yellow, line = "#FFD84A", "#D9AE21"
    return [shaft(yellow, line), dome(yellow, line, top=8), svg.rect(4, 0, 46, 7, 3, fill="#FFE98A", stroke=line,
                                                                   width=2),
            sole("#8C7A6B", "#6B5B4E", 34), shapes.heart(40, 16, 5, "#F48FB1"), shapes.shine(12, 14, 3, 7, "0.7")], []


def bunny_slippers():
    pink, line = "#FFC7DA", "#E39AB6"
    ears = [svg.ellipse(MIDDLE + s * 10, 1, 6, 15, fill=pink, stroke=line, width=2.5,
                        transform=f"rotate({s * 18} {n(MIDDLE + s * 10)} 1)") for s in (-1, 1)]
    inner_ears = [svg.ellipse(MIDDLE + s * 10, 1, 2.5, 10, fill="#F78FB3",
                              transform=f"rotate({s * 18} {n(MIDDLE + s * 10)} 1)") for s in (-1, 1)]
    face = [svg.circle(MIDDLE - 8, 18, 2.6, fill="#3B2A22"), svg.circle(MIDDLE + 8, 18, 2.6, fill="#3B2A22"),
            shapes.heart(MIDDLE, 24, 3, "#F2677B"), svg.ellipse(MIDDLE - 15, 26, 4, 2.5, fill="#F78FB3"),
            svg.ellipse(MIDDLE + 15, 26, 4, 2.5, fill="#F78FB3")]
    return [*ears, *inner_ears, dome(pink, line, top=6), *face, sole(WHITE, "#D8CFC0", 35)], []


def ruby():
    red, line = "#E2354F", "#B01F38"
    glitter = [svg.circle(u, v, 1.3, fill=WHITE, fill_opacity="0.8")
               for u, v in ((10, 26), (18, 16), (30, 12), (40, 20), (46, 28), (24, 28), (34, 30), (14, 32))]
    return [dome(red, line, top=10), *glitter, *shapes.bow(MIDDLE, 14, 8, "#F7909F", line), sole("#8E1B2E", "#6F1222", 34),
            shapes.shine(12, 22, 3, 5, "0.6")], []


def high_tops():
    blue, line = "#5F9DE8", "#3F78C4"
    return [shaft(blue, line), dome(blue, line, top=6), svg.path("M 2 30 C 10 20, 44 20, 52 30 L 52 35 L 2 35 Z",
                                                                          fill=WHITE, stroke=line, width=2),
            *laces(WHITE, 3, 4), shapes.star(44, 10, 7, WHITE, "#DCE6F5", 1), sole(WHITE, "#B8C4D6", 34),
            svg.rect(4, 36, 46, 3, 1.5, fill="#F2677B")], []


def cowboy_boots():
    brown, line = "#B57A4C", "#8A5530"
    swirl = svg.path("M 14 8 C 20 2, 28 14, 22 18 C 18 20, 16 14, 20 12 M 40 8 C 34 2, 26 14, 32 18 C 36 20, 38 14, 34 12",
                     fill="none", stroke="#F3D3A8", width=2)
    return [shaft(brown, line, top=-2), svg.path("M 2 -2 L 12 4 L 42 4 L 52 -2", fill="none", stroke=line, width=3),
            dome(brown, line, top=10), swirl, svg.path("M 8 26 C 18 20, 36 20, 46 26", fill="none", stroke="#F3D3A8",
                                                       width=2, stroke_dasharray="3 2"),
            sole("#6B4430", "#4E2F20", 34), svg.rect(40, 36, 14, 8, 2, fill="#6B4430", stroke="#4E2F20", width=2)], []


def frog_boots():
    green, line = "#7FD36B", "#58AE47"
    eyes = [c for s in (-1, 1) for c in (svg.circle(MIDDLE + s * 11, 8, 7, fill=green, stroke=line, width=2.5),
                                          svg.circle(MIDDLE + s * 11, 8, 4, fill=WHITE),
                                          svg.circle(MIDDLE + s * 11, 9, 2.3, fill="#3B2A22"))]
    return [shaft(green, line, top=4), dome(green, line, top=8), *eyes,
            svg.path(f"M {MIDDLE - 10} 22 Q {MIDDLE} 30 {MIDDLE + 10} 22", fill="none", stroke="#3F8A33", width=2.5),
            svg.ellipse(MIDDLE - 16, 24, 4, 2.5, fill="#F7A8A8"), svg.ellipse(MIDDLE + 16, 24, 4, 2.5, fill="#F7A8A8"),
            sole("#3F8A33", "#2E6B25", 34)], []


def sandals():
    purple, line = "#B58BE6", "#8D64C8"
    straps = [svg.path("M 2 24 C 14 18, 40 18, 52 24", fill="none", stroke=purple, width=7),
              svg.path("M 2 24 C 14 18, 40 18, 52 24", fill="none", stroke=line, width=1.5),
              svg.path("M 27 20 L 27 34", fill="none", stroke=purple, width=6)]
    return [*straps, *shapes.flower(27, 20, 14, "#FFC7DA", "#FFD45E", "#E39AB6"),
            sole(purple, line, 33, 41)], []


def winter_boots():
    tan, line = "#D9A877", "#AE7C4C"
    fur = [svg.circle(u, 2 + (3 if i % 2 else 0), 6, fill=WHITE, stroke="#DDD6CC", width=1.5)
           for i, u in enumerate(range(4, 54, 7))]
    return [shaft(tan, line, top=2), dome(tan, line, top=8), *fur,
            *[shapes.star(u, v, 3.5, WHITE) for u, v in ((16, 16), (38, 20), (28, 6))],
            sole("#7C5A3C", "#5C412A", 34)], []


def party_shoes():
    return [dome(GOLD, GOLD_LINE, top=10), svg.path("M 8 20 C 18 30, 36 30, 46 20", fill="none", stroke="#FFE9A0",
                                                   width=2),
            *shapes.gem(MIDDLE, 16, 7, "#6FB8F0", "#4B98D4"), sole("#C98F1B", "#A06F10", 34),
            svg.sparkle(10, 18, 4, WHITE), svg.sparkle(44, 26, 3, WHITE)], []


def rainbow_sneakers():
    colours = ["#F2777E", "#F6A93B", "#FFD45E", "#8FD47A", "#6FB8F0", "#B990EA"]
    d = "M 0 35 C -2 16, 10 4, 27 4 C 44 4, 56 16, 54 35 Z"
    bands = [svg.rect(-4, 4 + 5.2 * i, 62, 5.4, fill=c) for i, c in enumerate(colours)]
    return [svg.path(d, fill=colours[0]), shapes.inside("s12", bands), svg.path(d, fill="none", stroke="#C9608D",
                                                                                width=2.5),
            *laces(WHITE), sole(WHITE, "#C3C9D4")], [shapes.clip("s12", d)]


ITEMS = [sneaker, mary_jane, rain_boots, bunny_slippers, ruby, high_tops, cowboy_boots, frog_boots, sandals,
         winter_boots, party_shoes, rainbow_sneakers]

"""The hair-salon level's pictures: the six hair layers, the tools, the bowl and its liquids, the trolley,
the progress bar and the salon itself."""
import math

import puppy
import svg
from palette import (
    BLUE, BLUE_LINE, CHROME, CHROME_LINE, GLASS_LOW, GLASS_TOP, GOLD, GOLD_LINE, HAIR, HAIR_LIGHT, HAIR_LINE,
    MINT, MINT_LINE, PINK, PINK_LINE, PURPLE, PURPLE_LINE, STEEL, STEEL_LINE, WALL, WALL_LINE, WATER, WHITE,
    WOOD, WOOD_LINE, YELLOW, YELLOW_LINE
)

FOLDER = "hair"
WALL_STRIPE = "#FCE3EA"
FLOOR_A, FLOOR_B, FLOOR_LINE = "#FFF6E6", "#F6DCE3", "#E8C3CD"
CHAIR, CHAIR_LINE, CHAIR_SHADE = "#F48FB1", "#D9709A", "#E97FA4"
GEL, GEL_LINE = "#5BB8F0", "#3A93CC"
WATER_LINE = "#8CCFE8"

HAIR_LAYERS = ("roughHairBone", "hairBefore", "hairAfter", "hairColor", "hairStyle", "hairJel")
# The hair pictures are drawn on a canvas that is the head picture moved by this much (points), so that
# the head's shape can be used while drawing them; hairBone sits at the canvas centre.
HAIR_CANVAS = (320, 250)
HAIR_SHIFT = (50, 60)


def image(name):
    return f"{FOLDER}/{name}.png"


def _num(x):
    return svg.num(x)


# ---- hair ----

def _canvas(x, y):
    """Head-picture coordinates to hair-canvas coordinates."""
    return x + HAIR_SHIFT[0], y + HAIR_SHIFT[1]


HEAD_C = _canvas(110, 98)  # the head ellipse's centre on the canvas


def _mop_outline():
    """The shaggy, grown-out hair: a lumpy cap of tufts with ragged bangs above the eyes."""
    cx, cy = HEAD_C
    return puppy.mop_outline((cx, cy + 4), (104, 98), (196, -16), 17, (9, 96, cy - 42, 14, -4, 8))


def _neat_outline():
    """Combed hair: a smooth cap with a fringe swept to one side."""
    cx, cy = HEAD_C
    return puppy.neat_outline((cx, cy + 8), (100, 92), (192, -12), 13, HEAD_C,
                              [(92, -20), (60, -46), (20, -50), (-30, -42), (-70, -34), (-96, -18)])


def _hair_document(shapes, defs=()):
    return svg.document(*HAIR_CANVAS, shapes, defs)


def _hair_before():
    cx, cy = HEAD_C
    lines = [f"M {cx - 60} {cy - 70} q 14 -20 34 -24", f"M {cx + 50} {cy - 74} q -10 -18 -32 -26",
             f"M {cx - 20} {cy - 56} q 10 -26 30 -36", f"M {cx - 80} {cy - 40} q 6 -22 22 -34",
             f"M {cx + 78} {cy - 40} q -4 -24 -20 -36", f"M {cx + 10} {cy - 50} q 16 -10 22 -34"]
    return _hair_document([svg.path(svg.smooth(_mop_outline()), fill=HAIR, stroke=HAIR_LINE, width=4),
                           *svg.strands(lines, HAIR_LINE),
                           svg.ellipse(cx - 30, cy - 80, 26, 10, fill=HAIR_LIGHT, fill_opacity="0.8")])


def _hair_rough():
    """Long straggly strands poking out all round the mop: what the scissors cut away."""
    cx, cy = HEAD_C
    locks = []
    for angle, length, bend in ((200, 62, 14), (176, 70, -12), (150, 58, 16), (124, 66, -10), (100, 74, 14),
                                (78, 64, -14), (54, 70, 12), (30, 60, -16), (6, 64, 12), (-18, 58, -10)):
        a = math.radians(angle)
        bx, by = cx + 92 * math.cos(a), cy - 80 * math.sin(a)
        tx, ty = cx + (92 + length) * math.cos(a), cy - (80 + length) * math.sin(a)
        nx, ny = -math.sin(a), -math.cos(a)  # across the lock
        mx, my = (bx + tx) / 2 + bend * nx, (by + ty) / 2 + bend * ny
        w = 16
        locks.append(svg.path(
            f"M {_num(bx - w * nx)} {_num(by - w * ny)} Q {_num(mx - 4 * nx)} {_num(my - 4 * ny)} "
            f"{_num(tx)} {_num(ty)} Q {_num(mx + 6 * nx)} {_num(my + 6 * ny)} {_num(bx + w * nx)} "
            f"{_num(by + w * ny)} Z", fill=HAIR, stroke=HAIR_LINE, width=3.5))
    # Two long side locks hanging over the ears.
    for s in (-1, 1):
        x = cx + s * 88
        locks.append(svg.path(
            f"M {x - 14} {cy - 30} C {x - 22 + s * 10} {cy + 20}, {x + s * 20} {cy + 50}, {x + s * 8} {cy + 86} "
            f"C {x + s * 30} {cy + 50}, {x + 18} {cy + 10}, {x + 14} {cy - 34} Z",
            fill=HAIR, stroke=HAIR_LINE, width=3.5))
    return _hair_document(locks)


def _hair_after():
    cx, cy = HEAD_C
    combed = [f"M {cx - 70} {cy - 60} C {cx - 40} {cy - 96}, {cx + 20} {cy - 100}, {cx + 60} {cy - 70}",
              f"M {cx - 80} {cy - 40} C {cx - 50} {cy - 80}, {cx + 30} {cy - 86}, {cx + 80} {cy - 44}",
              f"M {cx - 40} {cy - 48} C {cx} {cy - 70}, {cx + 40} {cy - 66}, {cx + 74} {cy - 28}"]
    return _hair_document([svg.path(svg.smooth(_neat_outline()), fill=HAIR, stroke=HAIR_LINE, width=4),
                           *svg.strands(combed, HAIR_LIGHT, 4, "0.9"),
                           svg.ellipse(cx - 26, cy - 84, 34, 9, fill=WHITE, fill_opacity="0.35")])


def _rainbow_fill(ident, shape_d):
    """Diagonal pink, yellow and blue bands clipped to SHAPE_D: the three bottles' colours on the hair."""
    w, h = HAIR_CANVAS
    bands = []
    colours = [PINK, YELLOW, BLUE]
    for i in range(-4, 14):
        x = i * 34
        bands.append(svg.path(f"M {x} {h} L {x + 34} {h} L {x + 34 + 160} 0 L {x + 160} 0 Z", fill=colours[i % 3]))
    return svg.group(bands, clip_path=f"url(#{ident})"), f'<clipPath id="{ident}"><path d="{shape_d}"/></clipPath>'


def _hair_color():
    cx, cy = HEAD_C
    shape = svg.smooth(_neat_outline())
    bands, clip = _rainbow_fill("neat", shape)
    combed = [f"M {cx - 70} {cy - 60} C {cx - 40} {cy - 96}, {cx + 20} {cy - 100}, {cx + 60} {cy - 70}",
              f"M {cx - 80} {cy - 40} C {cx - 50} {cy - 80}, {cx + 30} {cy - 86}, {cx + 80} {cy - 44}"]
    return _hair_document([bands, svg.path(shape, fill="none", stroke="#C97A93", width=4),
                           *svg.strands(combed, WHITE, 3, "0.55"),
                           svg.ellipse(cx - 26, cy - 84, 34, 9, fill=WHITE, fill_opacity="0.4")], [clip])


def _style_outline():
    """A tall swept-up quiff with a curl on top."""
    cx, cy = HEAD_C
    return [(cx - 100, cy + 6), (cx - 104, cy - 50), (cx - 80, cy - 96), (cx - 60, cy - 150), (cx - 10, cy - 186),
            (cx + 56, cy - 184), (cx + 86, cy - 150), (cx + 70, cy - 120), (cx + 40, cy - 132), (cx + 30, cy - 110),
            (cx + 84, cy - 96), (cx + 104, cy - 50), (cx + 100, cy + 6), (cx + 88, cy - 24), (cx + 50, cy - 44),
            (cx, cy - 50), (cx - 50, cy - 44), (cx - 88, cy - 24)]


def _hair_style():
    cx, cy = HEAD_C
    shape = svg.smooth(_style_outline())
    bands, clip = _rainbow_fill("quiff", shape)
    swirls = [f"M {cx - 70} {cy - 70} C {cx - 60} {cy - 140}, {cx - 10} {cy - 176}, {cx + 50} {cy - 170}",
              f"M {cx - 40} {cy - 60} C {cx - 30} {cy - 120}, {cx + 10} {cy - 150}, {cx + 60} {cy - 146}",
              f"M {cx + 40} {cy - 60} C {cx + 70} {cy - 70}, {cx + 90} {cy - 40}, {cx + 92} {cy - 10}"]
    bow_x, bow_y = cx + 78, cy - 90
    bow = [svg.path(f"M {bow_x} {bow_y} C {bow_x - 12} {bow_y - 26}, {bow_x - 40} {bow_y - 18}, {bow_x - 34} "
                    f"{bow_y + 2} C {bow_x - 36} {bow_y + 22}, {bow_x - 10} {bow_y + 22}, {bow_x} {bow_y} Z",
                    fill="#F45D92", stroke="#C9416F", width=3),
           svg.path(f"M {bow_x} {bow_y} C {bow_x + 12} {bow_y - 26}, {bow_x + 40} {bow_y - 18}, {bow_x + 34} "
                    f"{bow_y + 2} C {bow_x + 36} {bow_y + 22}, {bow_x + 10} {bow_y + 22}, {bow_x} {bow_y} Z",
                    fill="#F45D92", stroke="#C9416F", width=3),
           svg.circle(bow_x, bow_y, 8, fill="#FF8DB4", stroke="#C9416F", width=3)]
    return _hair_document([bands, svg.path(shape, fill="none", stroke="#C97A93", width=4),
                           *svg.strands(swirls, WHITE, 4, "0.6"), *bow], [clip])


def _hair_gel():
    """Wet, glossy gel over the whole hair: a blue sheen, shiny streaks and a few blobs."""
    cx, cy = HEAD_C
    # Clipped to where either the mop or the combed hair lies, so the gel never shows beyond the hair.
    clip = (f'<clipPath id="hairShape"><path d="{svg.smooth(_mop_outline())}"/>'
            f'<path d="{svg.smooth(_neat_outline())}"/></clipPath>')
    sheen = svg.rect(0, 0, *HAIR_CANVAS, fill=HAIR_LINE, fill_opacity="0.45", clip_path="url(#hairShape)")
    streaks = [svg.path(f"M {cx - 64} {cy - 58} C {cx - 50} {cy - 86}, {cx - 24} {cy - 98}, {cx + 4} {cy - 100}",
                        fill="none", stroke=WHITE, width=7, stroke_opacity="0.8"),
               svg.path(f"M {cx - 84} {cy - 26} C {cx - 80} {cy - 44}, {cx - 72} {cy - 56}, {cx - 62} {cy - 64}",
                        fill="none", stroke=WHITE, width=5, stroke_opacity="0.75"),
               svg.path(f"M {cx - 20} {cy - 66} C {cx} {cy - 80}, {cx + 26} {cy - 80}, {cx + 44} {cy - 72}",
                        fill="none", stroke="#DDF6FF", width=4, stroke_opacity="0.8"),
               svg.path(f"M {cx + 30} {cy - 94} C {cx + 54} {cy - 86}, {cx + 70} {cy - 70}, {cx + 78} {cy - 52}",
                        fill="none", stroke=WHITE, width=5, stroke_opacity="0.7")]
    blobs = []
    for x, y, r in ((cx - 40, cy - 70, 10), (cx + 44, cy - 62, 8), (cx + 6, cy - 88, 7), (cx - 76, cy - 36, 7)):
        blobs += [svg.circle(x, y, r, fill=GEL, stroke=GEL_LINE, width=2),
                  svg.circle(x - r * 0.35, y - r * 0.35, r * 0.3, fill=WHITE)]
    return _hair_document([sheen, svg.group(streaks, clip_path="url(#hairShape)"), *blobs], [clip])


def _hair_shine():
    cx, cy = HEAD_C
    spots = [(-80, -120, 14), (-30, -196, 12), (40, -200, 16), (96, -140, 12), (-100, -60, 10), (20, -130, 10),
             (70, -90, 9), (-50, -90, 8), (110, -40, 11)]
    return _hair_document([svg.sparkle(cx + x, cy + y, r, WHITE, "#F6CF5E") for x, y, r in spots])


HAIR_PICTURES = {"roughHairBone": _hair_rough, "hairBefore": _hair_before, "hairAfter": _hair_after,
                 "hairColor": _hair_color, "hairStyle": _hair_style, "hairJel": _hair_gel, "hairShine": _hair_shine}


# ---- tools ----

def _scissors(shut=False):
    spread = 4 if shut else 16
    w, h = 112, 70
    pivot = (56, 35)
    blades = []
    for s in (-1, 1):
        tip = (108, 35 + s * spread * 0.3)
        blades.append(svg.path(f"M {pivot[0] - 4} {pivot[1] + s * 4} L {tip[0]} {_num(tip[1] - s * 2)} "
                               f"L {tip[0] - 6} {_num(tip[1] + s * (spread * 0.4 + 8))} Z",
                               fill=STEEL, stroke=STEEL_LINE, width=3))
    handles = []
    for s in (-1, 1):
        y = 35 + s * (10 + spread * 0.6)
        handles += [svg.path(f"M {pivot[0]} {pivot[1]} L 34 {_num(y)}", fill="none", stroke=PINK_LINE, width=8),
                    svg.ellipse(22, y, 17, 12, fill="none", stroke=PINK, width=8),
                    svg.ellipse(22, y, 17, 12, fill="none", stroke=PINK_LINE, width=2)]
    return svg.document(w, h, handles + blades + [svg.circle(*pivot, 5, fill=PINK_LINE, stroke=WHITE, width=2)])


def _gel_jar():
    w, h = 96, 92
    jar = svg.rect(12, 32, 72, 56, 16, fill="#E4F5FD", stroke=BLUE_LINE, width=4)
    gel = svg.path("M 16 52 C 30 44, 64 44, 80 52 L 80 72 C 80 82, 74 84, 66 84 L 30 84 C 22 84, 16 82, 16 72 Z",
                   fill=GEL)
    dollop = svg.path("M 22 36 C 20 20, 38 22, 40 14 C 46 2, 62 10, 58 18 C 72 16, 80 28, 72 36 Z",
                      fill=GEL, stroke=GEL_LINE, width=3)
    label = [svg.rect(30, 56, 36, 22, 8, fill=WHITE, fill_opacity="0.9"),
             svg.path("M 48 58 C 44 64, 42 68, 42 71 C 42 74, 45 76, 48 76 C 51 76, 54 74, 54 71 "
                      "C 54 68, 52 64, 48 58 Z", fill=GEL)]
    shine = [svg.circle(44, 20, 4, fill=WHITE), svg.rect(18, 40, 6, 34, 3, fill=WHITE, fill_opacity="0.7")]
    return svg.document(w, h, [jar, gel, dollop, *label, *shine])


def _comb():
    w, h = 118, 42
    teeth = " ".join(f"M {14 + 7 * i} 18 L {14 + 7 * i} 36" for i in range(14))
    return svg.document(w, h, [svg.path(teeth, fill="none", stroke=PURPLE_LINE, width=4.5),
                               svg.path(teeth, fill="none", stroke=PURPLE, width=2.5),
                               svg.rect(6, 6, 106, 16, 8, fill=PURPLE, stroke=PURPLE_LINE, width=3),
                               svg.rect(14, 9, 60, 4, 2, fill=WHITE, fill_opacity="0.5")])


def _dryer_shapes():
    """A hair dryer with its nozzle to the right and its handle down, in a 120 x 100 box."""
    return [
        svg.path("M 36 52 L 26 92 C 25 97, 30 99, 34 98 L 48 96 C 52 95, 54 92, 54 88 L 58 54 Z", fill=PINK,
                 stroke=PINK_LINE, width=4),
        svg.rect(30, 72, 22, 6, 3, fill=WHITE, fill_opacity="0.6"),
        svg.path("M 70 24 L 108 30 C 114 31, 116 35, 116 40 L 116 52 C 116 57, 114 60, 108 61 L 70 66 Z",
                 fill="#F9B7CC", stroke=PINK_LINE, width=4),
        svg.circle(48, 44, 36, fill=PINK, stroke=PINK_LINE, width=4),
        svg.circle(48, 44, 22, fill="#FCE3EA", stroke=PINK_LINE, width=3),
        svg.path("M 36 44 L 60 44 M 48 32 L 48 56 M 40 36 L 56 52 M 56 36 L 40 52", fill="none", stroke=CHAIR_LINE,
                 width=3),
        svg.ellipse(34, 22, 14, 6, fill=WHITE, fill_opacity="0.5"),
    ]


def _dryer(angle=0):
    """The dryer turned ANGLE degrees counter-clockwise about the middle of its picture."""
    if angle == 0:
        return svg.document(120, 100, _dryer_shapes())
    return svg.document(130, 130, [svg.group(_dryer_shapes(), transform=f"translate(65 65) rotate({-angle}) "
                                                                         "translate(-60 -50)")])


def _jug():
    w, h = 104, 108
    body = svg.path("M 24 22 L 80 22 L 96 10 L 92 30 C 92 60, 90 84, 82 100 L 28 100 C 20 84, 18 60, 24 22 Z",
                    fill="#E4F5FD", stroke=BLUE_LINE, width=4)
    water = svg.path("M 22 50 C 40 44, 70 56, 90 48 C 90 70, 88 86, 82 98 L 28 98 C 22 86, 20 70, 22 50 Z",
                     fill=WATER)
    handle = svg.path("M 24 34 C 2 34, 0 74, 24 78", fill="none", stroke=BLUE_LINE, width=9)
    waves = svg.path("M 34 66 q 8 -6 16 0 q 8 6 16 0 q 8 -6 16 0", fill="none", stroke=WHITE, width=3)
    return svg.document(w, h, [handle, body, water, waves, svg.rect(30, 30, 6, 56, 3, fill=WHITE, fill_opacity="0.7")])


def _bottle(colour, line):
    # The bottle stands in the upper part of its picture: on the rack its base clears the brush below it.
    w, h = 40, 96
    return svg.document(w, h, [
        svg.path("M 16 4 L 24 4 L 26 18 L 14 18 Z", fill=WHITE, stroke=line, width=3),
        svg.rect(11, 16, 18, 12, 4, fill=WHITE, stroke=line, width=3),
        svg.path("M 12 28 L 28 28 C 34 34, 36 40, 36 46 L 36 70 C 36 76, 32 78, 28 78 L 12 78 C 8 78, 4 76, 4 70 "
                 "L 4 46 C 4 40, 6 34, 12 28 Z", fill=colour, stroke=line, width=3.5),
        svg.rect(8, 44, 24, 24, 6, fill=WHITE, fill_opacity="0.9"),
        svg.path("M 20 47 C 16 52, 14 56, 14 59 C 14 63, 17 65, 20 65 C 23 65, 26 63, 26 59 C 26 56, 24 52, 20 47 Z",
                 fill=colour, stroke=line, width=2),
        svg.rect(8, 33, 5, 10, 2.5, fill=WHITE, fill_opacity="0.6"),
    ])


BOWL_SIZE = (150, 84)
LIQUID_AT = (75, 62)  # the liquid's centre in the bowl picture's node space (y up)


def _bowl():
    w, h = BOWL_SIZE
    return svg.document(w, h, [
        svg.path("M 6 22 C 8 58, 36 80, 75 80 C 114 80, 142 58, 144 22 Z", fill=MINT, stroke=MINT_LINE, width=4),
        svg.ellipse(75, 22, 69, 16, fill="#DDF5EA", stroke=MINT_LINE, width=4),
        svg.ellipse(75, 24, 60, 11, fill="#A9DCC6"),
        svg.path("M 22 40 C 30 60, 50 70, 70 72", fill="none", stroke=WHITE, width=5, stroke_opacity="0.6"),
    ])


def _liquid(colour, line, swirl=False):
    shapes = [svg.ellipse(60, 12, 58, 10, fill=colour, stroke=line, width=2)]
    if swirl:
        shapes.append(svg.path("M 30 12 C 40 4, 70 4, 80 12 C 70 18, 48 18, 44 12", fill="none", stroke=WHITE,
                               width=3, stroke_opacity="0.7"))
    return svg.document(120, 24, shapes)


def _blob(colour, line, x, y, rx, ry):
    """A splash of one bottle's colour lying on the water in the bowl."""
    return svg.document(120, 24, [
        svg.ellipse(x, y, rx, ry, fill=colour, stroke=line, width=2),
        svg.ellipse(x - rx * 0.3, y - 1, rx * 0.35, ry * 0.3, fill=WHITE, fill_opacity="0.6")])


def _stream(colour):
    return svg.document(16, 100, [svg.path("M 3 0 L 13 0 C 12 40, 11 70, 10 100 L 6 100 C 5 70, 4 40, 3 0 Z",
                                           fill=colour, fill_opacity="0.9"),
                                  svg.rect(6, 6, 2, 80, 1, fill=WHITE, fill_opacity="0.6")])


def _brush(coloured=False):
    # Drawn in the lower part of its picture, so that on the rack it lies below the bottles' bases.
    w, h = 120, 44
    bristles = [svg.rect(72, 17, 44, 25, 6, fill="#FFF8EE", stroke="#D9C4A4", width=3)]
    if coloured:
        for i, (c, l) in enumerate(((PINK, PINK_LINE), (YELLOW, YELLOW_LINE), (BLUE, BLUE_LINE))):
            bristles.append(svg.rect(96, 18 + 8 * i, 19, 8, 3, fill=c, stroke=l, width=1.5))
    return svg.document(w, h, [
        svg.rect(4, 25, 56, 11, 5.5, fill=CHAIR, stroke=CHAIR_LINE, width=3),
        svg.circle(12, 30.5, 3, fill=WHITE),
        svg.rect(54, 19, 22, 22, 5, fill=CHROME, stroke=CHROME_LINE, width=3),
        *bristles,
        svg.path("M 80 22 L 80 38 M 88 22 L 88 38 M 104 22 L 104 38" if coloured else
                 "M 80 22 L 80 38 M 88 22 L 88 38 M 96 22 L 96 38 M 104 22 L 104 38", fill="none",
                 stroke="#E6D4B8", width=2),
    ])


def _spray():
    w, h = 60, 112
    return svg.document(w, h, [
        svg.rect(22, 4, 22, 14, 4, fill=WHITE, stroke=PURPLE_LINE, width=3),
        svg.path("M 22 8 L 10 8", fill="none", stroke=PURPLE_LINE, width=4),
        svg.rect(16, 16, 34, 14, 5, fill=PURPLE_LINE),
        svg.rect(10, 28, 46, 80, 12, fill=PURPLE, stroke=PURPLE_LINE, width=4),
        svg.sparkle(33, 62, 14, WHITE, "#F6CF5E"),
        svg.sparkle(22, 88, 7, "#FFF3B0"),
        svg.rect(16, 36, 6, 50, 3, fill=WHITE, fill_opacity="0.55"),
    ])


def _mist():
    dots = [svg.circle(x, y, r, fill=WHITE, fill_opacity=o) for x, y, r, o in
            ((70, 40, 10, "0.9"), (52, 30, 12, "0.8"), (52, 52, 11, "0.8"), (32, 40, 15, "0.7"), (28, 20, 9, "0.6"),
             (24, 60, 10, "0.6"), (12, 38, 8, "0.5"))]
    return svg.document(90, 80, [svg.circle(40, 40, 36, fill="url(#mist)"), *dots],
                        [svg.radial_gradient("mist", [("0", "#E6F6FF", 0.8), ("1", "#E6F6FF", 0)])])


def _snips():
    locks = [svg.path(f"M {x} {y} q 8 -14 18 -6 q -6 4 -4 14 q -8 -4 -14 -8 Z", fill=HAIR, stroke=HAIR_LINE, width=2.5)
             for x, y in ((8, 30), (34, 16), (56, 36), (22, 48), (64, 12))]
    return svg.document(90, 60, locks)


def _gel_drop():
    return svg.document(30, 36, [
        svg.path("M 15 2 C 8 12, 4 18, 4 24 C 4 30, 9 34, 15 34 C 21 34, 26 30, 26 24 C 26 18, 22 12, 15 2 Z",
                 fill=GEL, stroke=GEL_LINE, width=2.5),
        svg.circle(11, 22, 3.5, fill=WHITE)])


def _trolley():
    """The tool trolley in front of the chair: a cream top with a rim, seen a little from above."""
    w, h = 540, 210
    return svg.document(w, h, [
        svg.rect(30, 176, 16, 34, 4, fill=CHROME, stroke=CHROME_LINE, width=3),
        svg.rect(494, 176, 16, 34, 4, fill=CHROME, stroke=CHROME_LINE, width=3),
        svg.rect(8, 150, 524, 34, 16, fill="#F9C7D6", stroke=CHAIR_LINE, width=4),
        svg.rect(8, 10, 524, 156, 26, fill=WOOD, stroke=WOOD_LINE, width=5),
        svg.rect(24, 24, 492, 128, 18, fill="#FFF8EC"),
        svg.path("M 40 36 L 180 36", fill="none", stroke=WHITE, width=6),
        svg.circle(26, 168, 4, fill=CHAIR_LINE), svg.circle(514, 168, 4, fill=CHAIR_LINE),
    ])


def _bar_track():
    return svg.document(320, 44, [svg.rect(4, 4, 312, 36, 18, fill="#FFF6E6", stroke="#E8B86B", width=4),
                                  svg.rect(14, 13, 292, 18, 9, fill="#F3E3CB")])


def _bar_fill():
    return svg.document(292, 18, [svg.rect(0, 0, 292, 18, 9, fill="url(#fill)"),
                                  svg.rect(8, 3, 276, 4, 2, fill=WHITE, fill_opacity="0.55")],
                        [svg.linear_gradient("fill", [("0", "#F78FB3", 1), ("0.5", "#FFD86B", 1),
                                                      ("1", "#7BD35A", 1)], x2="1", y2="0")])


# ---- the room ----

def _room():
    w, h = 960, 640
    stripes = [svg.rect(x, 0, 30, 470, fill=WALL_STRIPE) for x in range(0, w, 60)]
    tiles = []
    for row, y in enumerate(range(470, h, 44)):
        for col, x in enumerate(range(-40 + 22 * (row % 2), w, 88)):
            tiles.append(svg.rect(x, y, 44, 44, fill=FLOOR_B if (col + row) % 2 else FLOOR_A))
    bulbs = [svg.circle(200 + 128 * math.cos(math.radians(a)), 260 - 168 * math.sin(math.radians(a)), 9,
                        fill="#FFF3B8", stroke=GOLD_LINE, width=2.5) for a in range(0, 360, 30)]
    mirror = [
        svg.ellipse(200, 260, 124, 164, fill=GOLD, stroke=GOLD_LINE, width=5),
        svg.ellipse(200, 260, 104, 144, fill="url(#glass)", stroke=GOLD_LINE, width=4),
        svg.path("M 130 200 L 170 140 M 140 240 L 200 150", fill="none", stroke=WHITE, width=10, stroke_opacity="0.6"),
        svg.path("M 230 360 L 262 318", fill="none", stroke=WHITE, width=7, stroke_opacity="0.5"),
        *bulbs,
    ]
    shelf = [svg.rect(90, 444, 220, 14, 6, fill=WOOD, stroke=WOOD_LINE, width=3),
             svg.rect(110, 408, 22, 38, 6, fill=PINK, stroke=PINK_LINE, width=3),
             svg.rect(140, 396, 18, 50, 6, fill=BLUE, stroke=BLUE_LINE, width=3),
             svg.rect(168, 414, 30, 32, 8, fill=YELLOW, stroke=YELLOW_LINE, width=3),
             svg.circle(250, 428, 18, fill=PURPLE, stroke=PURPLE_LINE, width=3)]
    chair = [
        svg.rect(568, 420, 44, 60, 6, fill=CHROME, stroke=CHROME_LINE, width=4),
        svg.ellipse(590, 482, 90, 14, fill=CHROME, stroke=CHROME_LINE, width=4),
        svg.rect(470, 200, 240, 240, 60, fill=CHAIR, stroke=CHAIR_LINE, width=5),
        svg.rect(496, 224, 188, 180, 44, fill=CHAIR_SHADE),
        svg.path("M 530 250 L 530 380 M 590 244 L 590 386 M 650 250 L 650 380", fill="none", stroke=CHAIR_LINE,
                 width=3, stroke_opacity="0.5"),
        svg.rect(444, 330, 60, 30, 14, fill=CHAIR, stroke=CHAIR_LINE, width=4),
        svg.rect(676, 330, 60, 30, 14, fill=CHAIR, stroke=CHAIR_LINE, width=4),
    ]
    pouf = [svg.ellipse(862, 520, 78, 22, fill="#B9A4F0", stroke="#8E78D6", width=4),
            svg.rect(784, 470, 156, 50, 22, fill="#CDBDF6", stroke="#8E78D6", width=4),
            svg.ellipse(862, 472, 78, 18, fill="#DCD0FA", stroke="#8E78D6", width=4)]
    towels = [svg.rect(780, 150, 160, 12, 5, fill=WOOD, stroke=WOOD_LINE, width=3)]
    for i, (c, l) in enumerate(((PINK, PINK_LINE), (MINT, MINT_LINE), (YELLOW, YELLOW_LINE))):
        towels.append(svg.rect(792 + 48 * i, 104, 40, 46, 10, fill=c, stroke=l, width=3))
    plant = [svg.path("M 70 560 L 130 560 L 122 620 L 78 620 Z", fill="#F6A93B", stroke="#D98C22", width=4)]
    for dx, dy in ((-30, -40), (0, -60), (30, -44), (-18, -70), (20, -74)):
        plant.append(svg.ellipse(100 + dx, 560 + dy, 14, 30, fill="#8FD47A", stroke="#6DB35A", width=3,
                                 transform=f"rotate({dx} {100 + dx} {560 + dy})"))
    # Strung right of the progress bar's place at the top left (x up to 390), so that no flag hides under it.
    bunting = [svg.path("M 410 0 C 540 60, 680 60, 800 0", fill="none", stroke=WALL_LINE, width=3)]
    for i in range(9):
        t = (i + 0.5) / 9
        x = 410 + 390 * t
        y = 4 + 210 * t * (1 - t) * 0.9
        colour = (PINK, YELLOW, BLUE, MINT)[i % 4]
        bunting.append(svg.path(f"M {_num(x - 16)} {_num(y)} L {_num(x + 16)} {_num(y)} L {_num(x)} {_num(y + 30)} Z",
                                fill=colour, stroke=WALL_LINE, width=2))
    return svg.document(w, h, [
        svg.rect(0, 0, w, h, fill=WALL), *stripes,
        svg.rect(0, 456, w, 18, fill=WOOD, stroke=WOOD_LINE, width=3),
        *tiles, svg.rect(0, 470, w, 8, fill="#000000", fill_opacity="0.05"),
        *bunting, *mirror, *shelf, *towels, *chair, *pouf,
        # Smaller and higher than drawn, so that the frame's buttons in the corner stay clear of it.
        svg.group(plant, transform="translate(100 566) scale(0.8) translate(-100 -620)"),
    ], [svg.linear_gradient("glass", [("0", GLASS_TOP, 1), ("1", GLASS_LOW, 1)])])


def _glint():
    return svg.document(60, 130, [svg.path("M 10 120 L 40 10 L 54 10 L 24 120 Z", fill=WHITE, fill_opacity="0.7")])


def _bubble():
    return svg.document(40, 40, [svg.circle(20, 20, 16, fill="#FFFFFF", fill_opacity="0.5", stroke="#9FD3EA",
                                            width=3),
                                 svg.path("M 11 16 C 12 11, 16 8, 21 8", fill="none", stroke=WHITE, width=3)])



def pictures(ctx):
    for layer, draw in HAIR_PICTURES.items():
        ctx.picture(image(layer), draw())
    ctx.picture(image("scessor"), _scissors())
    ctx.picture(image("scessorShut"), _scissors(shut=True))
    ctx.picture(image("jell"), _gel_jar())
    ctx.picture(image("comb"), _comb())
    ctx.picture(image("dryer"), _dryer())
    ctx.picture(image("dryerHand"), _dryer(angle=70))
    ctx.picture(image("jug"), _jug())
    for n, (colour, line) in enumerate(((PINK, PINK_LINE), (YELLOW, YELLOW_LINE), (BLUE, BLUE_LINE)), 1):
        ctx.picture(image(f"bottle{n}"), _bottle(colour, line))
        ctx.picture(image(f"stream{n}"), _stream(colour))
    ctx.picture(image("streamWater"), _stream(WATER_LINE))
    ctx.picture(image("bowl"), _bowl())
    ctx.picture(image("bowlWater"), _liquid(WATER, WATER_LINE, swirl=True))
    ctx.picture(image("bowlPink"), _blob(PINK, PINK_LINE, 38, 12, 26, 7))
    ctx.picture(image("bowlYellow"), _blob(YELLOW, YELLOW_LINE, 64, 10, 24, 6))
    ctx.picture(image("bowlBlue"), _blob(BLUE, BLUE_LINE, 88, 13, 24, 7))
    ctx.picture(image("brush"), _brush())
    ctx.picture(image("brushColor"), _brush(coloured=True))
    ctx.picture(image("spray"), _spray())
    ctx.picture(image("mist"), _mist())
    ctx.picture(image("snips"), _snips())
    ctx.picture(image("gelDrop"), _gel_drop())
    ctx.picture(image("trolley"), _trolley())
    ctx.picture(image("bar"), _bar_track())
    ctx.picture(image("barFill"), _bar_fill())
    ctx.picture(image("room"), _room())
    ctx.picture(image("glint"), _glint())
    ctx.picture(image("bubble"), _bubble())


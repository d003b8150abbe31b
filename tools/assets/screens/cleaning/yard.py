"""The two close-ups over the room: the house stage, where the dog house is rebuilt from four pieces and
nailed, and the garden stage, where three flowers are planted in the bed by the new house."""
import math

import svg

from . import layout as L
from .palette import (DOOR, DOOR_LINE, GOLD, GRASS, GRASS_DARK, GRASS_LINE, LEAF, LEAF_LINE, PINK, PINK_LINE,
                      PURPLE, PURPLE_LINE, ROOF, ROOF_LINE, ROOF_SHADE, SCREEN, SKY_LOW, SKY_TOP, SOIL, SOIL_DARK,
                      SOIL_LINE, STEEL, STEEL_LINE, TRIM, TRIM_LINE, WHITE, WOOD, WOOD_LINE, WOOD_SHADE, YELLOW,
                      YELLOW_LINE, CREAM, CREAM_LINE, bone_path, dashed, flip, glow, image, polygon)
from .room import HOUSE_SIZE, dog_house_shapes

HORIZON = 480  # design y where the grass meets the fence

# The house's pieces, in the order they are built: picture size and the middle of their slot (design).
WALL_W, WALL_H, GABLE_H = 224, 166, 96
ROOF_W, ROOF_H = 160, 150
SIGN_W, SIGN_H = 140, 64
PIECES = [
    ((WALL_W, WALL_H + GABLE_H), (L.HUT[0], L.HUT[1] + (WALL_H + GABLE_H) / 2)),
    ((ROOF_W, ROOF_H), (L.HUT[0] - 72, 473)),
    ((ROOF_W, ROOF_H), (L.HUT[0] + 72, 473)),
    ((SIGN_W, SIGN_H), (L.HUT[0], 420)),
]
HUT_OUTLINE = (330, 320)  # the house's dashed outline, centred over the built house
HUT_OUTLINE_AT = (L.HUT[0], L.HUT[1] + 150)
FLOWER_W, FLOWER_H, FLOWER_FOOT = 86, 126, 14  # a planted flower's picture; its stem's foot this far up
FLOWER_COLOURS = [(PINK, PINK_LINE), (YELLOW, YELLOW_LINE), (PURPLE, PURPLE_LINE)]
BED = (250, 176)  # the garden bed's picture


# ---- the outdoors both stages stand in ----

def _outdoors(extra):
    w, h = SCREEN
    ground = flip(HORIZON)
    shapes = [svg.rect(0, 0, w, h, fill="url(#sky)"),
              svg.circle(120, 90, 44, fill=YELLOW, stroke=YELLOW_LINE, width=4),
              *[svg.circle(cx, cy, r, fill=WHITE, fill_opacity="0.9") for cx, cy, r in
                ((330, 90, 26), (360, 78, 32), (396, 92, 24), (640, 130, 22), (668, 118, 28), (700, 132, 20))],
              svg.ellipse(160, ground + 10, 300, 80, fill=GRASS_DARK), svg.ellipse(800, ground, 320, 90, fill=GRASS_DARK)]
    for x in range(-10, w, 44):
        shapes.append(svg.path(f"M {x} {ground + 10} L {x} {ground - 70} L {x + 16} {ground - 88} L {x + 32} "
                               f"{ground - 70} L {x + 32} {ground + 10} Z", fill=TRIM, stroke=TRIM_LINE, width=3))
    shapes += [svg.rect(0, ground - 56, w, 10, fill=TRIM, stroke=TRIM_LINE, width=2.5),
               svg.rect(0, ground - 20, w, 10, fill=TRIM, stroke=TRIM_LINE, width=2.5),
               svg.rect(0, ground, w, h - ground, fill=GRASS)]
    shapes += [svg.path(f"M {x} {y} q 5 -16 10 0 q 5 -14 10 0", fill="none", stroke=GRASS_LINE, width=3)
               for x, y in ((140, 420), (300, 560), (520, 610), (700, 470), (860, 560), (90, 600), (620, 380),
                            (420, 440), (880, 400), (230, 500))]
    return svg.document(w, h, shapes + extra, [svg.linear_gradient("sky", [("0", SKY_TOP, 1), ("1", SKY_LOW, 1)])])


def _hut_backdrop():
    hx, hy = L.HUT
    patch = [svg.ellipse(hx, flip(hy) - 4, 190, 34, fill="#C9A57E", fill_opacity="0.55")]
    tarp = [svg.path(f"M 130 {flip(110)} L 360 {flip(120)} L 340 {flip(236)} L 150 {flip(228)} Z", fill="#CFE5FA",
                     stroke="#8DB8E4", width=4),
            svg.path(f"M 170 {flip(125)} L 330 {flip(130)} M 160 {flip(180)} L 345 {flip(182)}", fill="none",
                     stroke="#A9CDEF", width=4)]
    box = [svg.rect(780, flip(250), 130, 70, 10, fill=ROOF, stroke=ROOF_LINE, width=4),
           svg.rect(780, flip(250), 130, 20, 8, fill=ROOF_SHADE, stroke=ROOF_LINE, width=4),
           svg.path(f"M 820 {flip(250)} L 820 {flip(268)} L 870 {flip(268)} L 870 {flip(250)}", fill="none",
                    stroke=ROOF_LINE, width=5),
           *[svg.circle(x, flip(200), 5, fill=STEEL, stroke=STEEL_LINE, width=2) for x in (806, 826, 846)]]
    return _outdoors(patch + tarp + box)


def _garden_backdrop():
    w, h = HOUSE_SIZE
    k = 1.6
    hx, hy = 770, 300  # the new house's foot, in design space
    house = svg.group(dog_house_shapes(cracked=False),
                      transform=f"translate({svg.num(hx - w * k / 2)} {svg.num(flip(hy) - h * k)}) scale({k})")
    bx, by = L.GARDEN_BED
    bw, bh = BED
    y = flip(by)
    holes = [svg.ellipse(sx, flip(sy), 18, 7, fill=SOIL_DARK, stroke=SOIL_LINE, width=2) for sx, sy in L.FLOWER_SPOTS]
    bed = [svg.ellipse(bx, y + 10, bw / 2 + 4, bh / 2, fill="#000000", fill_opacity="0.1"),
           svg.ellipse(bx, y, bw / 2, bh / 2, fill=WOOD, stroke=WOOD_LINE, width=5),
           svg.ellipse(bx, y - 4, bw / 2 - 14, bh / 2 - 14, fill=SOIL, stroke=SOIL_LINE, width=3),
           *[svg.circle(bx + dx, y + dy, 3, fill=SOIL_DARK) for dx, dy in ((-60, 20), (40, -30), (70, 30), (-20, -50),
                                                                           (10, 48), (-84, -10))],
           *holes]
    can = [svg.path("M 470 520 L 530 520 L 522 580 L 478 580 Z", fill="#7CC6F2", stroke="#4FA3D6", width=4),
           svg.path("M 526 560 L 566 522", fill="none", stroke="#4FA3D6", width=8),
           svg.ellipse(570, 518, 9, 5, fill="#4FA3D6", transform="rotate(-40 570 518)"),
           svg.path("M 476 528 C 446 528, 446 566, 478 570", fill="none", stroke="#4FA3D6", width=6)]
    return _outdoors([house, *bed, *can])


# ---- the house's pieces ----

def _walls():
    """The front of the house: planked walls with the round door, and the gable the roof rests on."""
    w, h, g = WALL_W, WALL_H + GABLE_H, GABLE_H
    outline = polygon([(4, g + 4), (w / 2, 6), (w - 4, g + 4), (w - 4, h - 4), (4, h - 4)], fill=WOOD,
                      stroke=WOOD_LINE, width=5)
    planks = [svg.path(f"M {svg.num(max(8, w / 2 - (y - 6) * (w / 2) / g))} {y} "
                       f"L {svg.num(min(w - 8, w / 2 + (y - 6) * (w / 2) / g))} {y}", fill="none", stroke=WOOD_SHADE,
                       width=4) for y in range(40, h - 10, 26)]
    door = svg.path(f"M {w / 2 - 40} {h - 4} L {w / 2 - 40} {h - 78} A 40 40 0 0 1 {w / 2 + 40} {h - 78} "
                    f"L {w / 2 + 40} {h - 4} Z", fill=DOOR, stroke=DOOR_LINE, width=4)
    return svg.document(w, h, [outline, *planks, door,
                               svg.path(f"M {w / 2 - 22} {h - 60} A 22 22 0 0 1 {w / 2 + 2} {h - 82}", fill="none",
                                        stroke="#9A6A4C", width=5)])


def _roof(side):
    """One half of the roof: a slab from the ridge (top middle of the house) down to the eave on SIDE."""
    w, h = ROOF_W, ROOF_H
    if side < 0:
        slab = [(w - 6, 4), (4, h - 58), (26, h - 8), (w - 6, 58)]
        fill = ROOF
    else:
        slab = [(6, 4), (w - 4, h - 58), (w - 26, h - 8), (6, 58)]
        fill = ROOF_SHADE
    shingles = [svg.path(f"M {svg.num(x0)} {svg.num(y0)} L {svg.num(x1)} {svg.num(y1)}", fill="none", stroke=ROOF_LINE,
                         width=3, stroke_opacity="0.6")
                for x0, y0, x1, y1 in _shingle_lines(slab)]
    return svg.document(w, h, [polygon(slab, fill=fill, stroke=ROOF_LINE, width=5), *shingles])


def _shingle_lines(slab):
    """Lines across the slab between its long edges, like rows of shingles."""
    (ax, ay), (bx, by), (cx, cy), (dx, dy) = slab
    out = []
    for t in (0.25, 0.5, 0.75):
        out.append((ax + (bx - ax) * t, ay + (by - ay) * t, dx + (cx - dx) * t, dy + (cy - dy) * t))
    return out


def _sign():
    w, h = SIGN_W, SIGN_H
    return svg.document(w, h, [svg.rect(4, 4, w - 8, h - 8, 12, fill=CREAM, stroke=CREAM_LINE, width=4),
                               svg.path(bone_path(w / 2, h / 2, 64, 28), fill=WHITE, stroke="#D8C3A0", width=3),
                               svg.circle(14, h / 2, 3.5, fill=GOLD), svg.circle(w - 14, h / 2, 3.5, fill=GOLD)])


def _hut_outline():
    w, h = HUT_OUTLINE
    cx = w / 2
    base, eave, ridge = h - 14, h - 14 - WALL_H, 14
    return svg.document(w, h, [svg.ellipse(cx, h / 2, w / 2, h / 2, fill="url(#halo)"),
                               dashed(f"M {cx - WALL_W / 2} {base} L {cx - WALL_W / 2} {eave + 10} L {cx - 150} {eave + 14} "
                                      f"L {cx} {ridge} L {cx + 150} {eave + 14} L {cx + WALL_W / 2} {eave + 10} "
                                      f"L {cx + WALL_W / 2} {base} Z", WHITE, 5)],
                        [glow("halo", "#FFF3B0", 0.7)])


def _nail(done):
    """A nail standing in the roof, marked by a glowing ring; once hammered in, only its head shows."""
    w = h = 84
    c = w / 2
    if done:
        return svg.document(w, h, [svg.circle(c, c, 9, fill=STEEL, stroke=STEEL_LINE, width=3),
                                   svg.circle(c - 2, c - 2, 2.5, fill=WHITE)])
    ring = [svg.circle(c, c, 40, fill="url(#halo)"), svg.circle(c, c, 32, fill="none", stroke=WHITE, width=3,
                                                                stroke_dasharray="8 6")]
    nail = [svg.rect(c - 4, c - 14, 8, 38, 3, fill=STEEL, stroke=STEEL_LINE, width=2.5),
            svg.path(f"M {c - 4} {c + 22} L {c} {c + 30} L {c + 4} {c + 22}", fill=STEEL, stroke=STEEL_LINE, width=2.5),
            svg.rect(c - 15, c - 22, 30, 10, 4, fill=STEEL, stroke=STEEL_LINE, width=3),
            svg.rect(c - 10, c - 20, 10, 3, 1.5, fill=WHITE)]
    return svg.document(w, h, ring + nail, [glow("halo", "#FFF3B0", 0.9)])


def _hammer():
    """A hammer leaning to the left, its striking face down-left: drawn upright, then turned."""
    w, h = 124, 116
    cx, cy = w / 2, h / 2 + 6
    upright = [svg.rect(cx - 6, cy - 30, 12, 80, 6, fill=WOOD, stroke=WOOD_LINE, width=4),
               svg.rect(cx - 8, cy + 22, 16, 30, 7, fill="#F47C7C", stroke="#D45B5B", width=4),
               svg.rect(cx - 34, cy - 52, 62, 26, 6, fill=STEEL, stroke=STEEL_LINE, width=4),
               svg.rect(cx - 40, cy - 56, 14, 34, 4, fill="#D3DCE5", stroke=STEEL_LINE, width=4),
               svg.rect(cx - 22, cy - 47, 40, 5, 2.5, fill=WHITE)]
    return svg.document(w, h, [svg.group(upright, transform=f"rotate(-36 {cx} {cy - 6})")])


# ---- the garden's flowers ----

def _flower_shapes(colour, line, w=FLOWER_W, h=FLOWER_H):
    cx, top, foot = w / 2, 36, h - FLOWER_FOOT
    petals = [svg.ellipse(cx + 19 * math.cos(math.radians(a)), top + 19 * math.sin(math.radians(a)), 15, 11,
                          fill=colour, stroke=line, width=3,
                          transform=f"rotate({a} {svg.num(cx + 19 * math.cos(math.radians(a)))} "
                                    f"{svg.num(top + 19 * math.sin(math.radians(a)))})")
              for a in range(-90, 270, 60)]
    return [svg.path(f"M {cx} {foot} C {cx - 6} {foot - 30}, {cx + 6} {top + 30}, {cx} {top}", fill="none",
                     stroke=LEAF_LINE, width=6),
            svg.ellipse(cx - 14, foot - 30, 14, 7, fill=LEAF, stroke=LEAF_LINE, width=2.5,
                        transform=f"rotate(-30 {cx - 14} {foot - 30})"),
            svg.ellipse(cx + 14, foot - 48, 14, 7, fill=LEAF, stroke=LEAF_LINE, width=2.5,
                        transform=f"rotate(30 {cx + 14} {foot - 48})"),
            *petals, svg.circle(cx, top, 12, fill=YELLOW, stroke=YELLOW_LINE, width=3),
            svg.circle(cx - 3, top - 3, 3, fill=WHITE, fill_opacity="0.8")]


def _flower(colour, line):
    return svg.document(FLOWER_W, FLOWER_H, _flower_shapes(colour, line))


def _seedling(colour, line):
    """The flower to plant, its roots in a ball of soil that the bed's mound will cover."""
    w, h = FLOWER_W, FLOWER_H
    cx, foot = w / 2, h - FLOWER_FOOT
    roots = svg.path(f"M {cx - 4} {foot} l -6 10 M {cx} {foot} l 0 12 M {cx + 4} {foot} l 6 10", fill="none",
                     stroke="#8E6446", width=2.5)
    ball = svg.ellipse(cx, foot + 4, 20, 10, fill=SOIL, stroke=SOIL_LINE, width=3)
    return svg.document(w, h, [*_flower_shapes(colour, line), roots, ball])


def _bed_outline():
    w, h = BED
    return svg.document(w + 20, h + 20, [svg.ellipse(w / 2 + 10, h / 2 + 10, w / 2 + 10, h / 2 + 10, fill="url(#halo)"),
                                         svg.ellipse(w / 2 + 10, h / 2 + 10, w / 2 - 4, h / 2 - 4, fill="none",
                                                     stroke=WHITE, width=5, stroke_dasharray="12 9")],
                        [glow("halo", "#FFF3B0", 0.6)])


def _mounds():
    """Little heaps of soil in front of each planting spot, drawn over the planted flowers' feet."""
    w, h = BED
    bx, by = L.GARDEN_BED
    shapes = []
    for sx, sy in L.FLOWER_SPOTS:
        x, y = sx - bx + w / 2, h / 2 - (sy - by)
        shapes += [svg.path(f"M {x - 24} {y + 4} C {x - 20} {y - 8}, {x + 20} {y - 8}, {x + 24} {y + 4} "
                            f"C {x + 14} {y + 12}, {x - 14} {y + 12}, {x - 24} {y + 4} Z", fill=SOIL,
                            stroke=SOIL_LINE, width=2.5),
                   svg.circle(x - 8, y + 1, 2.5, fill=SOIL_DARK), svg.circle(x + 9, y + 3, 2, fill=SOIL_DARK)]
    return svg.document(w, h, shapes)


def pictures(ctx):
    ctx.picture(image("hutBackdrop"), _hut_backdrop())
    ctx.picture(image("gardenBackdrop"), _garden_backdrop())
    ctx.picture(image("hutWalls"), _walls())
    ctx.picture(image("hutRoofLeft"), _roof(-1))
    ctx.picture(image("hutRoofRight"), _roof(1))
    ctx.picture(image("hutSign"), _sign())
    ctx.picture(image("hutOutline"), _hut_outline())
    ctx.picture(image("nail"), _nail(done=False))
    ctx.picture(image("nailDone"), _nail(done=True))
    ctx.picture(image("hammer"), _hammer())
    for n, (colour, line) in enumerate(FLOWER_COLOURS, 1):
        ctx.picture(image(f"flower{n}"), _flower(colour, line))
        ctx.picture(image(f"seedling{n}"), _seedling(colour, line))
    ctx.picture(image("bedOutline"), _bed_outline())
    ctx.picture(image("bedMounds"), _mounds())


PIECE_PICTURES = ["hutWalls", "hutRoofLeft", "hutRoofRight", "hutSign"]

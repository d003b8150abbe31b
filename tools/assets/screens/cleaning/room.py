"""The living room with its yard: the room picture, the clouds, the four dirt layers, the picture on the
wall in both states, the dog house cracked and whole, and the yard's flowers."""
import math

import svg

from . import layout as L
from .palette import (BLUE, BLUE_LINE, CLAY, CLAY_LINE, CLAY_SHADE, CREAM, CREAM_LINE, DOOR, DOOR_LINE, DUST,
                      DUST_LINE, FLOOR, FLOOR_B, FLOOR_LINE, GLASS_LOW, GLASS_TOP, GOLD, GOLD_LINE, GRASS,
                      GRASS_DARK, GRASS_LINE, LEAF, LEAF_LINE, MUD, MUD_LINE, PINK, PINK_LINE, PURPLE,
                      PURPLE_LINE, RED, RED_LINE, ROOF, ROOF_LINE, ROOF_SHADE, SCREEN, SKY_LOW, SKY_TOP, SOIL, SOIL_DARK,
                      SOIL_LINE, TRIM, TRIM_LINE, WALL, WALL_STRIPE, WATER, WATER_LINE, WHITE, WOOD,
                      WOOD_LINE, WOOD_SHADE, YELLOW, YELLOW_LINE, bone_path, flip, image, num, polygon)


# ---- the room picture ----

def _wall():
    w = SCREEN[0]
    top = flip(L.FLOOR_TOP)
    shapes = [svg.rect(0, 0, w, top, fill=WALL)]
    shapes += [svg.rect(x, 0, 24, top, fill=WALL_STRIPE) for x in range(12, w, 64)]
    # A soft dado rail and the skirting board.
    shapes += [svg.rect(0, top - 96, w, 8, fill=TRIM, stroke=TRIM_LINE, width=2),
               svg.rect(0, top - 20, w, 22, fill=TRIM, stroke=TRIM_LINE, width=3)]
    return shapes


def _floor():
    w, h = SCREEN
    top = flip(L.FLOOR_TOP)
    shapes = [svg.rect(0, top, w, h - top, fill=FLOOR)]
    for row, y in enumerate(range(int(top), h, 34)):
        shapes.append(svg.rect(0, y, w, 34, fill=FLOOR_B if row % 2 else FLOOR))
        shapes.append(svg.path(f"M 0 {y} L {w} {y}", fill="none", stroke=FLOOR_LINE, width=2))
        for x in range(90 + 137 * (row % 3), w, 260):
            shapes.append(svg.path(f"M {x} {y} L {x} {y + 34}", fill="none", stroke=FLOOR_LINE, width=2))
    shapes.append(svg.rect(0, top, w, 10, fill="#000000", fill_opacity="0.06"))
    return shapes


def _rug():
    cx, cy = L.RUG
    y = flip(cy)
    return [svg.ellipse(cx, y + 4, 200, 66, fill="#000000", fill_opacity="0.06"),
            svg.ellipse(cx, y, 196, 62, fill="#FBD3DC", stroke="#E58FA5", width=4),
            svg.ellipse(cx, y, 160, 46, fill="none", stroke="#F7B5C4", width=10),
            svg.ellipse(cx, y, 110, 30, fill="none", stroke=WHITE, width=4, stroke_dasharray="12 10")]


def _yard():
    x0, x1, y0, y1 = L.YARD_DOOR
    top, low = flip(y1), flip(y0)
    ground = flip(430)
    inside = [svg.rect(x0, top, x1 - x0, low - top, fill="url(#sky)"),
              svg.ellipse(x0 + 60, ground + 4, 110, 40, fill=GRASS_DARK),
              svg.ellipse(x1 - 40, ground, 120, 46, fill=GRASS_DARK),
              svg.rect(x0, ground, x1 - x0, low - ground, fill=GRASS)]
    # The fence at the back of the yard.
    for x in range(x0 + 6, x1, 30):
        inside.append(svg.path(f"M {x} {ground + 6} L {x} {ground - 44} L {x + 11} {ground - 56} L {x + 22} "
                               f"{ground - 44} L {x + 22} {ground + 6} Z", fill=TRIM, stroke=TRIM_LINE, width=2.5))
    inside.append(svg.rect(x0, ground - 34, x1 - x0, 8, fill=TRIM, stroke=TRIM_LINE, width=2))
    inside += [svg.path(f"M {x} {ground + 40} q 4 -14 8 0 q 4 -12 8 0", fill="none", stroke=GRASS_LINE, width=2.5)
               for x in range(x0 + 14, x1 - 10, 46)]
    # The bare flower bed the yard's flowers will grow in.
    bx, by = L.YARD_BED
    inside += [svg.ellipse(bx, flip(by), 96, 16, fill=SOIL, stroke=SOIL_LINE, width=3),
               svg.ellipse(bx, flip(by) - 3, 84, 9, fill=SOIL_DARK)]
    frame = [svg.rect(x0 - 12, top - 12, x1 - x0 + 24, low - top + 12, 10, fill="none", stroke=TRIM, width=16),
             svg.rect(x0 - 20, top - 20, x1 - x0 + 40, low - top + 20, 14, fill="none", stroke=TRIM_LINE, width=3),
             svg.rect(x0 - 4, top - 4, x1 - x0 + 8, low - top + 4, 6, fill="none", stroke=TRIM_LINE, width=3)]
    return [svg.group(inside, clip_path="url(#door)"), *frame]


def _curtains():
    x0, x1, _, y1 = L.YARD_DOOR
    top = flip(y1) - 30
    shapes = [svg.rect(x0 - 40, top - 6, x1 - x0 + 80, 10, 5, fill=WOOD, stroke=WOOD_LINE, width=3)]
    for x, s in ((x0 - 30, 1), (x1 + 30, -1)):
        shapes.append(svg.path(f"M {x - 14 * s} {top} L {x + 30 * s} {top} C {x + 20 * s} {top + 120}, "
                               f"{x + 34 * s} {top + 220}, {x + 16 * s} {top + 300} L {x - 14 * s} {top + 300} Z",
                               fill="#F6B7C8", stroke=PINK_LINE, width=3))
        shapes.append(svg.path(f"M {x + 4 * s} {top + 10} C {x + 10 * s} {top + 120}, {x} {top + 220}, "
                               f"{x + 4 * s} {top + 290}", fill="none", stroke=WHITE, width=3, stroke_opacity="0.6"))
    return shapes


def _mirror():
    cx, cy = L.MIRROR
    y = flip(cy)
    gw, gh = L.MIRROR_GLASS
    sx, sy = L.MIRROR_SHELF
    return [svg.ellipse(cx, y + 6, gw / 2 + 22, gh / 2 + 22, fill="#000000", fill_opacity="0.07"),
            svg.ellipse(cx, y, gw / 2 + 18, gh / 2 + 18, fill=GOLD, stroke=GOLD_LINE, width=5),
            svg.ellipse(cx, y, gw / 2 + 8, gh / 2 + 8, fill="none", stroke="#FBE0A6", width=4),
            svg.ellipse(cx, y, gw / 2, gh / 2, fill="url(#glass)", stroke=GOLD_LINE, width=4),
            svg.path(f"M {cx - 36} {y - 20} L {cx - 4} {y - 56} M {cx - 30} {y + 8} L {cx + 14} {y - 40}",
                     fill="none", stroke=WHITE, width=9, stroke_opacity="0.65"),
            svg.circle(cx, y - gh / 2 - 18, 8, fill=GOLD, stroke=GOLD_LINE, width=3),
            svg.rect(sx - 58, flip(sy) - 6, 116, 14, 5, fill=WOOD, stroke=WOOD_LINE, width=3),
            svg.path(f"M {sx - 40} {flip(sy) + 8} l 10 18 M {sx + 40} {flip(sy) + 8} l -10 18", fill="none",
                     stroke=WOOD_LINE, width=5)]


def _plant():
    cx, cy = L.PLANT_POT
    w, h = L.PLANT_POT_SIZE
    y = flip(cy)
    leaves = []
    for angle, length in ((-62, 96), (-38, 118), (-14, 128), (10, 124), (34, 112), (58, 92), (-80, 70), (78, 72)):
        a = math.radians(angle)
        bx, by = cx, y - h / 2 + 6
        tx, ty = bx + length * math.sin(a), by - length * math.cos(a)
        nx, ny = math.cos(a) * 17, math.sin(a) * 17
        leaves.append(svg.path(f"M {num(bx)} {num(by)} Q {num((bx + tx) / 2 - nx)} {num((by + ty) / 2 - ny)} "
                               f"{num(tx)} {num(ty)} Q {num((bx + tx) / 2 + nx)} {num((by + ty) / 2 + ny)} "
                               f"{num(bx)} {num(by)} Z", fill=LEAF, stroke=LEAF_LINE, width=3))
        leaves.append(svg.path(f"M {num(bx)} {num(by)} L {num(bx + (tx - bx) * 0.8)} {num(by + (ty - by) * 0.8)}",
                               fill="none", stroke=LEAF_LINE, width=2))
    flowers = [svg.circle(cx + dx, y - h / 2 + dy, 9, fill=PINK, stroke=PINK_LINE, width=2.5)
               for dx, dy in ((-60, -72), (46, -96), (-8, -118), (70, -52))]
    flowers += [svg.circle(cx + dx, y - h / 2 + dy, 3.5, fill=YELLOW)
                for dx, dy in ((-60, -72), (46, -96), (-8, -118), (70, -52))]
    pot = [svg.ellipse(cx, y + h / 2 + 2, w / 2 + 6, 9, fill="#000000", fill_opacity="0.1"),
           svg.path(f"M {cx - w / 2} {y - h / 2 + 14} L {cx + w / 2} {y - h / 2 + 14} L {cx + w / 2 - 12} "
                    f"{y + h / 2} L {cx - w / 2 + 12} {y + h / 2} Z", fill=CLAY, stroke=CLAY_LINE, width=4),
           svg.rect(cx - w / 2 - 6, y - h / 2, w + 12, 20, 6, fill=CLAY_SHADE, stroke=CLAY_LINE, width=4),
           svg.path(f"M {cx - w / 2 + 12} {y - h / 2 + 30} L {cx - w / 2 + 20} {y + h / 2 - 8}", fill="none",
                    stroke=WHITE, width=6, stroke_opacity="0.45")]
    return leaves + flowers + pot


def _table():
    cx, top = L.TABLE
    y = flip(top)
    return [svg.ellipse(cx, flip(L.FLOOR_TOP - 28), 60, 9, fill="#000000", fill_opacity="0.08"),
            svg.rect(cx - 6, y + 8, 12, flip(L.FLOOR_TOP - 28) - y - 8, 4, fill=WOOD_SHADE, stroke=WOOD_LINE, width=3),
            svg.path(f"M {cx - 40} {flip(L.FLOOR_TOP - 28)} Q {cx} {flip(L.FLOOR_TOP - 10)} {cx + 40} "
                     f"{flip(L.FLOOR_TOP - 28)}", fill="none", stroke=WOOD_LINE, width=6),
            svg.ellipse(cx, y + 8, 64, 12, fill=WOOD_SHADE, stroke=WOOD_LINE, width=3),
            svg.ellipse(cx, y, 64, 12, fill=WOOD, stroke=WOOD_LINE, width=3)]


def _dog_bed():
    cx, cy = L.DOG_BED
    y = flip(cy)
    return [svg.ellipse(cx, y + 8, 104, 36, fill="#000000", fill_opacity="0.08"),
            svg.ellipse(cx, y, 100, 38, fill="#9CC8F0", stroke="#6FA4D6", width=4),
            svg.ellipse(cx, y - 6, 78, 24, fill="#CFE5FA", stroke="#8DB8E4", width=3),
            *[svg.circle(cx + dx, y - 6 + dy, 4, fill=WHITE, fill_opacity="0.8")
              for dx, dy in ((-40, -4), (-12, 6), (20, -6), (46, 4))]]


def _small_pot():
    """The little pot at the front, which the bone is buried in (the bone itself is "potItem")."""
    cx, cy = L.POT_ITEM
    return pot_shapes(cx, flip(cy))


def pot_shapes(cx, y):
    """A small blue flower pot with soil, its top rim at y - 14 (SVG space), 84 wide."""
    return [svg.ellipse(cx, y + 34, 40, 8, fill="#000000", fill_opacity="0.1"),
            svg.path(f"M {cx - 36} {y - 10} L {cx + 36} {y - 10} L {cx + 28} {y + 34} L {cx - 28} {y + 34} Z",
                     fill=BLUE, stroke=BLUE_LINE, width=4),
            svg.rect(cx - 42, y - 22, 84, 16, 6, fill="#9AD4F6", stroke=BLUE_LINE, width=4),
            svg.ellipse(cx, y - 20, 34, 5, fill=SOIL_DARK),
            svg.path(f"M {cx - 22} {y} L {cx - 18} {y + 26}", fill="none", stroke=WHITE, width=5,
                     stroke_opacity="0.5")]


def _room():
    x0, x1, y0, y1 = L.YARD_DOOR
    defs = [svg.linear_gradient("sky", [("0", SKY_TOP, 1), ("1", SKY_LOW, 1)]),
            svg.linear_gradient("glass", [("0", GLASS_TOP, 1), ("1", GLASS_LOW, 1)]),
            f'<clipPath id="door"><rect x="{x0}" y="{flip(y1)}" width="{x1 - x0}" height="{y1 - y0}"/></clipPath>']
    return svg.document(*SCREEN, [*_wall(), *_floor(), *_yard(), *_curtains(), *_mirror(), *_plant(), *_table(),
                                  *_rug(), *_dog_bed(), *_small_pot()], defs)


def _cloud():
    return svg.document(120, 56, [svg.circle(cx, cy, r, fill=WHITE, fill_opacity="0.95")
                                  for cx, cy, r in ((30, 34, 20), (56, 24, 24), (84, 32, 20), (60, 40, 18))])


def _sun():
    rays = " ".join(f"M {num(40 + 26 * math.cos(math.radians(a)))} {num(40 + 26 * math.sin(math.radians(a)))} "
                    f"L {num(40 + 36 * math.cos(math.radians(a)))} {num(40 + 36 * math.sin(math.radians(a)))}"
                    for a in range(0, 360, 45))
    return svg.document(80, 80, [svg.path(rays, fill="none", stroke=YELLOW_LINE, width=5),
                                 svg.circle(40, 40, 20, fill=YELLOW, stroke=YELLOW_LINE, width=3)])


# ---- the dirt, each layer a picture of its own that the game fades ----

def _dust_bunny(x, y, r):
    """A fluffy grey ball of dust: overlapping puffs, a lighter top and a few loose hairs."""
    puffs = [(-0.6, 0.1, 0.6), (0, -0.2, 0.75), (0.6, 0.1, 0.6), (-0.2, 0.3, 0.55), (0.3, 0.3, 0.55)]
    shapes = [svg.circle(x + dx * r, y + dy * r, k * r, fill=DUST, stroke=DUST_LINE, width=2) for dx, dy, k in puffs]
    shapes += [svg.circle(x + dx * r, y + dy * r, k * r - 2, fill=DUST) for dx, dy, k in puffs]
    shapes += [svg.ellipse(x - 0.1 * r, y - 0.35 * r, 0.45 * r, 0.22 * r, fill="#D5C9B6"),
               svg.path(f"M {num(x - r)} {num(y - 0.1 * r)} l {num(-0.35 * r)} {num(-0.25 * r)} "
                        f"M {num(x + r)} {num(y)} l {num(0.35 * r)} {num(-0.2 * r)} "
                        f"M {num(x + 0.2 * r)} {num(y - 0.9 * r)} l {num(0.1 * r)} {num(-0.3 * r)}",
                        fill="none", stroke=DUST_LINE, width=2)]
    return shapes


def _floor_dust():
    _, (w, h) = L.FLOOR_ZONE
    shapes = []
    for x, y in ((60, 70), (130, 40), (170, 80), (240, 30), (280, 70), (330, 60), (100, 20), (210, 90), (20, 40),
                 (300, 110), (150, 108), (350, 30)):
        shapes += [svg.circle(x, y, 3, fill=DUST_LINE), svg.circle(x + 8, y + 4, 2, fill=DUST_LINE)]
    # Muddy paw prints across the rug.
    for x, y in ((30, 116), (80, 96), (130, 114), (180, 92), (232, 110), (282, 90)):
        shapes += [svg.ellipse(x, y, 9, 7, fill=MUD, fill_opacity="0.75")]
        shapes += [svg.circle(x + dx, y - 9 + abs(dx) * 0.2, 3, fill=MUD, fill_opacity="0.75") for dx in (-7, 0, 7)]
    for x, y, r in ((44, 44, 22), (150, 70, 24), (258, 40, 20), (330, 88, 18), (96, 100, 14), (212, 104, 13)):
        shapes += _dust_bunny(x, y, r)
    return svg.document(w, h, shapes)


def _floor_water():
    w, h = 300, 100
    return svg.document(w, h, [
        svg.path("M 20 52 C 10 20, 70 8, 120 22 C 160 4, 230 6, 262 30 C 300 46, 290 82, 246 86 "
                 "C 210 100, 150 92, 120 84 C 80 96, 30 90, 20 52 Z", fill=WATER, fill_opacity="0.85",
                 stroke=WATER_LINE, width=3),
        svg.path("M 60 40 C 80 30, 110 30, 130 38", fill="none", stroke=WHITE, width=6, stroke_opacity="0.8"),
        svg.path("M 190 30 C 210 26, 230 30, 240 38", fill="none", stroke=WHITE, width=5, stroke_opacity="0.7"),
        svg.ellipse(150, 64, 40, 10, fill="#C9EBFA"),
        svg.ellipse(280, 90, 14, 7, fill=WATER, stroke=WATER_LINE, width=2),
        svg.ellipse(14, 88, 10, 5, fill=WATER, stroke=WATER_LINE, width=2)])


def _pot_dust():
    w, h = L.PLANT_POT_SIZE
    w, h = w + 16, h + 8
    blots = [(26, 30, 20, 12), (70, 22, 18, 10), (50, 58, 24, 14), (90, 66, 14, 12), (20, 76, 12, 9), (76, 44, 10, 8)]
    shapes = [svg.ellipse(x, y, rx, ry, fill=MUD, fill_opacity="0.8", stroke=MUD_LINE, width=2)
              for x, y, rx, ry in blots]
    shapes += [svg.circle(x, y, 4, fill=MUD_LINE) for x, y in ((40, 44), (100, 30), (62, 86), (12, 52))]
    shapes += [svg.path("M 30 4 q 10 10 4 22 M 84 2 q -8 12 0 24", fill="none", stroke=MUD_LINE, width=4)]
    return svg.document(w, h, shapes)


def _mirror_dust():
    gw, gh = L.MIRROR_GLASS
    clip = f'<clipPath id="glassShape"><ellipse cx="{gw / 2}" cy="{gh / 2}" rx="{gw / 2}" ry="{gh / 2}"/></clipPath>'
    smudges = [svg.rect(0, 0, gw, gh, fill=DUST, fill_opacity="0.55")]
    smudges += [svg.ellipse(x, y, rx, ry, fill=DUST_LINE, fill_opacity="0.6")
                for x, y, rx, ry in ((34, 40, 22, 14), (88, 70, 26, 16), (50, 110, 30, 14), (90, 122, 16, 10))]
    smudges += [svg.path(f"M {x} {y} c 4 6 -2 12 2 18", fill="none", stroke=MUD_LINE, width=5, stroke_opacity="0.7")
                for x, y in ((40, 62), (70, 30), (96, 96))]
    # Paw smears on the glass.
    for x, y in ((46, 84), (82, 100)):
        smudges += [svg.ellipse(x, y, 10, 8, fill=MUD, fill_opacity="0.7")]
        smudges += [svg.circle(x + dx, y - 11, 3.5, fill=MUD, fill_opacity="0.7") for dx in (-8, 0, 8)]
    return svg.document(gw, gh, [svg.group(smudges, clip_path="url(#glassShape)")], [clip])


# ---- the picture on the wall ----

def _frame(tilt, inner):
    w, h = 150, 140
    return svg.document(w, h, [svg.group([
        svg.path("M 58 14 L 75 2 L 92 14", fill="none", stroke=GOLD_LINE, width=3),
        svg.rect(16, 12, 118, 104, 10, fill=PINK, stroke=PINK_LINE, width=4),
        svg.rect(28, 24, 94, 80, 6, fill=CREAM, stroke=PINK_LINE, width=3),
        *inner], transform=f"rotate({tilt} 75 64) translate(0 8)")])


def _pic1():
    """Crooked and faded: a grey, empty-looking landscape."""
    inner = [svg.rect(28, 24, 94, 80, 6, fill="#D8D2C8"),
             svg.path("M 28 90 Q 60 62 80 80 Q 100 66 122 84 L 122 104 L 28 104 Z", fill="#B9B2A6"),
             svg.circle(100, 46, 10, fill="#C9C2B6"),
             svg.path("M 40 34 L 60 56 M 92 70 L 110 92", fill="none", stroke="#A89F92", width=3),
             svg.rect(28, 24, 94, 80, 6, fill="none", stroke=PINK_LINE, width=3)]
    return _frame(-14, inner)


def _pic2():
    """Straight and bright: the puppy's portrait with a heart."""
    cx, cy = 75, 66
    inner = [svg.rect(28, 24, 94, 80, 6, fill="#CDEBFA"),
             svg.path("M 28 92 Q 60 74 80 86 Q 100 76 122 88 L 122 104 L 28 104 Z", fill=GRASS),
             svg.ellipse(cx - 26, cy - 4, 9, 18, fill="#C98E5A", transform=f"rotate(20 {cx - 26} {cy - 4})"),
             svg.ellipse(cx + 26, cy - 4, 9, 18, fill="#C98E5A", transform=f"rotate(-20 {cx + 26} {cy - 4})"),
             svg.ellipse(cx, cy, 26, 22, fill="#F7E6C8", stroke="#D6B88E", width=2.5),
             svg.circle(cx - 9, cy - 4, 4, fill="#3B2A22"), svg.circle(cx + 9, cy - 4, 4, fill="#3B2A22"),
             svg.circle(cx - 10, cy - 6, 1.5, fill=WHITE), svg.circle(cx + 8, cy - 6, 1.5, fill=WHITE),
             svg.ellipse(cx, cy + 6, 5, 3.5, fill="#3B2A22"),
             svg.ellipse(cx - 16, cy + 8, 5, 3, fill="#F7A8A8"), svg.ellipse(cx + 16, cy + 8, 5, 3, fill="#F7A8A8"),
             svg.path("M 106 34 C 106 30, 112 28, 114 33 C 116 28, 122 30, 122 34 C 122 40, 114 44, 114 46 "
                      "C 114 44, 106 40, 106 34 Z", fill=RED, transform="translate(-8 2)"),
             svg.rect(28, 24, 94, 80, 6, fill="none", stroke=PINK_LINE, width=3)]
    return _frame(0, inner)


# ---- the dog house, cracked and whole ----

HOUSE_SIZE = (170, 150)


def dog_house(cracked):
    return svg.document(*HOUSE_SIZE, dog_house_shapes(cracked))


def dog_house_shapes(cracked):
    """The dog house seen from the front, filling a HOUSE_SIZE box."""
    w, h = HOUSE_SIZE
    cx = w / 2
    base, eave, ridge = h - 8, 62, 8
    body = [svg.rect(cx - 64, eave - 6, 128, base - eave + 6, 6, fill=WOOD, stroke=WOOD_LINE, width=4)]
    body += [svg.path(f"M {cx - 60} {y} L {cx + 60} {y}", fill="none", stroke=WOOD_SHADE, width=3)
             for y in range(eave + 18, int(base) - 4, 18)]
    door = svg.path(f"M {cx - 26} {base} L {cx - 26} {base - 44} A 26 26 0 0 1 {cx + 26} {base - 44} L {cx + 26} "
                    f"{base} Z", fill=DOOR, stroke=DOOR_LINE, width=3)
    roof_l = polygon([(cx, ridge), (cx - 84, eave + 4), (cx - 72, eave + 18), (cx, ridge + 18)], fill=ROOF,
                     stroke=ROOF_LINE, width=4)
    roof_r = polygon([(cx, ridge), (cx + 84, eave + 4), (cx + 72, eave + 18), (cx, ridge + 18)], fill=ROOF_SHADE,
                     stroke=ROOF_LINE, width=4)
    shapes = [svg.ellipse(cx, base + 2, 76, 7, fill="#000000", fill_opacity="0.12"), *body, door]
    if cracked:
        shapes += [svg.path(f"M {cx - 44} {eave + 10} l 10 16 l -8 12 l 12 18 l -6 14", fill="none", stroke=DOOR_LINE,
                            width=3.5),
                   svg.path(f"M {cx + 50} {base - 6} l -8 -18 l 10 -14 l -6 -16", fill="none", stroke=DOOR_LINE,
                            width=3.5),
                   svg.rect(cx + 30, eave + 30, 40, 12, 3, fill=WOOD_SHADE, stroke=WOOD_LINE, width=3,
                            transform=f"rotate(24 {cx + 30} {eave + 30})"),
                   roof_r,
                   svg.group([roof_l], transform=f"rotate(-9 {cx} {ridge + 10}) translate(-4 6)"),
                   svg.path(f"M {cx - 30} {ridge + 30} l 8 8 l -6 6 l 8 8", fill="none", stroke=ROOF_LINE, width=3)]
    else:
        shapes += [roof_l, roof_r,
                   svg.rect(cx - 20, eave + 4, 40, 20, 8, fill=CREAM, stroke=CREAM_LINE, width=3),
                   svg.path(_mini_bone(cx, eave + 14), fill=WHITE, stroke="#D8C3A0", width=2),
                   svg.circle(cx, ridge + 4, 5, fill=YELLOW, stroke=YELLOW_LINE, width=2)]
    return shapes


def _mini_bone(cx, cy):
    return bone_path(cx, cy, 30, 14)


# ---- the yard's flowers ----

YARD_FLOWERS = [(-80, 0, PINK, PINK_LINE), (-48, 4, YELLOW, YELLOW_LINE), (-16, -2, PURPLE, PURPLE_LINE),
                (16, 4, RED, RED_LINE), (48, -1, BLUE, BLUE_LINE), (80, 3, PINK, PINK_LINE)]


def small_flower(colour, line, w=34, h=50):
    """A flower on a short stem, its stem's foot at the bottom middle of a W x H picture."""
    cx, top = w / 2, 15
    petals = [svg.circle(cx + 8 * math.cos(math.radians(a)), top + 8 * math.sin(math.radians(a)), 6.5, fill=colour,
                         stroke=line, width=2) for a in range(0, 360, 72)]
    return svg.document(w, h, [svg.path(f"M {cx} {h} L {cx} {top}", fill="none", stroke=LEAF_LINE, width=4),
                               svg.ellipse(cx + 7, h - 14, 8, 3.5, fill=LEAF, stroke=LEAF_LINE, width=2,
                                           transform=f"rotate(-30 {cx + 7} {h - 14})"),
                               *petals, svg.circle(cx, top, 5, fill=YELLOW, stroke=YELLOW_LINE, width=2)])


def pictures(ctx):
    ctx.picture(image("room"), _room())
    ctx.picture(image("cloud"), _cloud())
    ctx.picture(image("sun"), _sun())
    ctx.picture(image("floorDust"), _floor_dust())
    ctx.picture(image("floorWater"), _floor_water())
    ctx.picture(image("potDust"), _pot_dust())
    ctx.picture(image("mirrorDust"), _mirror_dust())
    ctx.picture(image("pic1"), _pic1())
    ctx.picture(image("pic2"), _pic2())
    ctx.picture(image("crackHouse"), dog_house(cracked=True))
    ctx.picture(image("house"), dog_house(cracked=False))
    for n, (_, _, colour, line) in enumerate(YARD_FLOWERS[:5], 1):
        ctx.picture(image(f"yardFlower{n}"), small_flower(colour, line))

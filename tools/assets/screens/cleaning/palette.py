"""The cleaning level's colours and the small drawing helpers its picture modules share."""
import math

import svg
from palette import (
    BLUE, BLUE_LINE, CREAM, GLASS_LOW, GLASS_TOP, GOLD, GOLD_LINE, LEAF, LEAF_LINE, MINT, MINT_LINE, PINK,
    PINK_LINE, PURPLE, PURPLE_LINE, STEEL_LINE, WHITE, YELLOW, YELLOW_LINE
)

FOLDER = "cleaning"
SCREEN = (960, 640)

WALL, WALL_STRIPE, WALL_LINE = "#FCE9C8", "#F8DFB5", "#E6C48F"
FLOOR, FLOOR_B, FLOOR_LINE = "#EBC89C", "#E4BE90", "#CFA475"
TRIM, TRIM_LINE = "#FFF6E6", "#E3C193"
SKY_TOP, SKY_LOW = "#BFE6FA", "#E8F7FD"
GRASS, GRASS_DARK, GRASS_LINE = "#A8DB86", "#93CD70", "#77B457"
WOOD, WOOD_SHADE, WOOD_LINE = "#F2C98E", "#E5B676", "#C4955A"
ROOF, ROOF_SHADE, ROOF_LINE = "#EE8F7E", "#E27A6A", "#C9665A"
DOOR, DOOR_LINE = "#7A4F36", "#5E3B28"
CLAY, CLAY_SHADE, CLAY_LINE = "#EFA27A", "#E08D66", "#C47A56"
SOIL, SOIL_DARK, SOIL_LINE = "#A87B57", "#8E6446", "#7A553B"
RED, RED_LINE = "#F47C7C", "#D45B5B"
ORANGE, ORANGE_LINE = "#F6A93B", "#D98C22"
CREAM_LINE = "#E8B86B"
STEEL = "#E6ECF2"
DUST, DUST_LINE = "#B9A88F", "#9C8B73"
MUD, MUD_LINE = "#9C7A58", "#80603F"
WATER, WATER_LINE = "#A9DDF5", "#6FBCE0"
BONE, BONE_LINE = "#FFF8EC", "#D8C3A0"


def image(name):
    return f"{FOLDER}/{name}.png"


def num(x):
    return svg.num(x)


def flip(y):
    """A design y (up from the bottom) as an SVG y on a full-screen picture (down from the top)."""
    return SCREEN[1] - y


def points(pairs):
    return " ".join(f"{num(x)} {num(y)}" for x, y in pairs)


def polygon(pairs, fill=None, stroke=None, width=None, **extra):
    return svg.path("M " + " L ".join(f"{num(x)} {num(y)}" for x, y in pairs) + " Z", fill=fill, stroke=stroke,
                    width=width, **extra)


def glow(ident, colour, opacity=0.55):
    """A soft halo in COLOUR (a radial gradient from COLOUR to clear), for outlines that mark a target."""
    return svg.radial_gradient(ident, [("0", colour, opacity), ("0.7", colour, opacity * 0.6), ("1", colour, 0)])


def dashed(d, colour, width=4):
    """A dashed outline along the path data D: how every target outline of the level is drawn."""
    return svg.path(d, fill="none", stroke=colour, width=width, stroke_dasharray="10 8")


def bone_path(cx, cy, length, thick):
    """A cartoon bone lying along x, centred on (CX, CY), LENGTH long and THICK across its knobs: a shaft
    between two pairs of round knobs, as one outline."""
    k, d, t = 0.3 * thick, 0.22 * thick, 0.17 * thick  # knob radius, knob offset from the axis, half shaft
    reach = math.sqrt(k * k - (d - t) ** 2)  # where the shaft's edge meets a knob, from the knob's centre
    notch = math.sqrt(k * k - d * d)  # where a pair of knobs meet on the axis
    left, right = cx - length / 2 + k, cx + length / 2 - k
    arc = f"A {num(k)} {num(k)} 0 1 1"
    return (f"M {num(left + reach)} {num(cy - t)} L {num(right - reach)} {num(cy - t)} "
            f"{arc} {num(right + notch)} {num(cy)} {arc} {num(right - reach)} {num(cy + t)} "
            f"L {num(left + reach)} {num(cy + t)} {arc} {num(left - notch)} {num(cy)} "
            f"{arc} {num(left + reach)} {num(cy - t)} Z")

"""What the child puts away: the six things and their pictures in the bin, the bin itself, the flower vase
and the food bowl with the outlines of their places, and the bone with its pot and its place."""
import svg

from . import room
from .palette import (BLUE, BLUE_LINE, BONE, BONE_LINE, GRASS_LINE, LEAF, LEAF_LINE, MINT,
                      MINT_LINE, ORANGE, ORANGE_LINE, PINK, PINK_LINE, PURPLE, PURPLE_LINE, RED, RED_LINE, SOIL,
                      SOIL_DARK, WHITE, YELLOW, YELLOW_LINE, bone_path, dashed, glow, image)

OUTLINE = "#FFFFFF"
BIN_SIZE = (124, 136)
BIN_MOUTH = (62, 112)  # where a thrown thing sits, in the bin's node space (y up)
BIN_PICTURE_SCALE = 0.62  # a thing's picture in the bin, against the thing itself


# ---- the six things ----

def _ball():
    w = h = 84
    c, r = 42, 36
    bands = [svg.path(f"M {c} {c - r} C {c - 30} {c - 20}, {c - 30} {c + 20}, {c} {c + r} L {c} {c - r} Z", fill=YELLOW),
             svg.path(f"M {c} {c - r} C {c + 30} {c - 20}, {c + 30} {c + 20}, {c} {c + r} L {c} {c - r} Z", fill=BLUE)]
    return w, h, [
        svg.circle(c, c, r, fill=PINK),
        svg.group(bands, clip_path="url(#ball)"),
        svg.circle(c, c, r, fill="none", stroke=PINK_LINE, width=4),
        svg.ellipse(c - 14, c - 16, 10, 6, fill=WHITE, fill_opacity="0.7", transform=f"rotate(-35 {c - 14} {c - 16})"),
        svg.circle(c, c, 5, fill=WHITE, stroke=PINK_LINE, width=2)], [f'<clipPath id="ball"><circle cx="{c}" cy="{c}" r="{r}"/></clipPath>']


def _sock():
    w, h = 92, 84
    shape = ("M 28 6 L 56 6 L 56 46 C 56 52, 60 56, 66 58 L 76 62 C 90 66, 90 84, 74 80 L 36 74 C 22 72, 18 62, 22 52 "
             "L 28 38 Z")
    stripes = [svg.rect(20, y, 60, 7, fill=WHITE, fill_opacity="0.9") for y in (16, 30)]
    return w, h, [
        svg.path(shape, fill=MINT),
        svg.group(stripes + [svg.ellipse(76, 72, 14, 12, fill=PURPLE), svg.ellipse(26, 66, 12, 12, fill=PURPLE)],
                  clip_path="url(#sock)"),
        svg.path(shape, fill="none", stroke=MINT_LINE, width=4),
        svg.rect(26, 2, 32, 10, 4, fill="#DDF5EA", stroke=MINT_LINE, width=3)], [f'<clipPath id="sock"><path d="{shape}"/></clipPath>']


def _paper():
    w, h = 80, 74
    shape = "M 12 34 L 20 12 L 40 8 L 58 14 L 70 30 L 66 54 L 50 66 L 26 64 L 10 52 Z"
    return w, h, [
        svg.path(shape, fill="#FFFDF7", stroke="#C9BFAE", width=4),
        svg.path("M 20 12 L 34 30 L 58 14 M 34 30 L 30 50 L 10 52 M 30 50 L 50 66 M 34 30 L 66 40 M 30 50 L 52 44",
                 fill="none", stroke="#D9CFBF", width=3),
        svg.path("M 40 16 L 54 20 M 20 40 L 26 46", fill="none", stroke="#B7C9E2", width=3)], []


def _apple_core():
    w, h = 70, 92
    core = ("M 20 20 C 34 22, 38 22, 50 20 C 44 32, 42 40, 46 48 C 40 58, 40 64, 50 74 C 40 76, 30 76, 20 74 "
            "C 30 64, 30 58, 24 48 C 28 40, 26 32, 20 20 Z")
    return w, h, [
        svg.path("M 35 20 C 34 12, 36 8, 40 4", fill="none", stroke="#8A5A3C", width=4),
        svg.path("M 38 10 C 46 2, 58 4, 60 10 C 52 14, 44 14, 38 10 Z", fill=LEAF, stroke=LEAF_LINE, width=2.5),
        svg.path("M 14 14 C 22 24, 48 24, 56 14 C 58 20, 54 24, 50 24 L 20 24 C 16 24, 12 20, 14 14 Z", fill=RED,
                 stroke=RED_LINE, width=3),
        svg.path(core, fill="#FFF3D6", stroke="#E3C193", width=3.5),
        svg.path("M 14 80 C 22 72, 48 72, 56 80 C 54 88, 16 88, 14 80 Z", fill=RED, stroke=RED_LINE, width=3),
        svg.ellipse(33, 44, 3, 5, fill="#5E3B28"), svg.ellipse(38, 54, 3, 5, fill="#5E3B28")], []


def _duck():
    w, h = 92, 80
    return w, h, [
        svg.ellipse(46, 72, 38, 5, fill="#000000", fill_opacity="0.1"),
        svg.path("M 10 46 C 10 30, 30 28, 44 34 C 54 38, 74 38, 82 30 C 88 46, 80 70, 50 70 C 24 70, 10 62, 10 46 Z",
                 fill=YELLOW, stroke=YELLOW_LINE, width=4),
        svg.path("M 30 46 C 40 58, 60 56, 66 46", fill="none", stroke=YELLOW_LINE, width=3.5),
        svg.circle(32, 24, 18, fill=YELLOW, stroke=YELLOW_LINE, width=4),
        svg.path("M 12 26 C 2 26, 0 32, 6 34 C 10 36, 16 34, 18 30 Z", fill=ORANGE, stroke=ORANGE_LINE, width=3),
        svg.circle(34, 20, 4, fill="#3B2A22"), svg.circle(35, 18.5, 1.4, fill=WHITE)], []


def _banana_peel():
    w, h = 96, 76
    return w, h, [
        svg.ellipse(48, 68, 40, 6, fill="#000000", fill_opacity="0.1"),
        svg.path("M 44 40 C 30 44, 16 56, 8 66 C 22 66, 36 58, 46 50 Z", fill=YELLOW, stroke=YELLOW_LINE, width=3.5),
        svg.path("M 52 40 C 66 44, 80 56, 88 66 C 74 68, 60 60, 50 50 Z", fill=YELLOW, stroke=YELLOW_LINE, width=3.5),
        svg.path("M 46 42 C 40 56, 42 64, 48 70 C 54 64, 56 56, 50 42 Z", fill="#FFE9A0", stroke=YELLOW_LINE, width=3),
        svg.path("M 40 44 C 38 30, 42 16, 48 8 C 54 16, 58 30, 56 44 C 52 48, 44 48, 40 44 Z", fill="#FFF3C4",
                 stroke=YELLOW_LINE, width=3.5),
        svg.rect(44, 2, 8, 10, 3, fill="#8A6A3C"),
        svg.circle(22, 60, 2.5, fill="#B08A3C"), svg.circle(76, 60, 2.5, fill="#B08A3C")], []


# Each draws (width, height, shapes, defs), so that a thing and its smaller picture in the bin are one drawing.
THINGS = [_ball, _sock, _paper, _apple_core, _duck, _banana_peel]


# ---- the bin ----

def _bin_back():
    w, h = BIN_SIZE
    return svg.document(w, h, [
        svg.ellipse(62, 130, 50, 6, fill="#000000", fill_opacity="0.12"),
        svg.path("M 14 26 L 110 26 L 98 128 L 26 128 Z", fill="#6FC49A", stroke="#4FA07A", width=4),
        svg.ellipse(62, 26, 52, 14, fill="#3F8A66", stroke="#4FA07A", width=4)])


def _bin_front():
    """The bin's front, drawn over what was thrown in, so that it sits inside."""
    w, h = BIN_SIZE
    ribs = " ".join(f"M {x} 48 L {x + (62 - x) * 0.1} 118" for x in (36, 62, 88))
    return svg.document(w, h, [
        svg.path("M 10 26 C 30 40, 94 40, 114 26 L 98 128 L 26 128 Z", fill="#7FD3A8", stroke="#4FA07A", width=4),
        svg.path(ribs, fill="none", stroke="#5FB58B", width=5),
        svg.rect(6, 20, 112, 12, 6, fill="#93DDB6", stroke="#4FA07A", width=3),
        svg.path("M 48 70 L 62 58 L 76 70 M 50 88 L 62 100 L 74 88", fill="none", stroke=WHITE, width=5,
                 stroke_opacity="0.85")])


# ---- the vase and the food bowl, and where they belong ----

def vase_shapes(cx, base):
    """A blue vase with three flowers, its foot at (CX, BASE) in SVG space, about 92 x 136."""
    stems = [svg.path(f"M {cx} {base - 70} Q {cx + dx * 0.4} {base - 100} {cx + dx} {base - 112 + dy}", fill="none",
                      stroke=LEAF_LINE, width=4) for dx, dy in ((-24, 8), (0, -8), (24, 6))]
    heads = []
    for (dx, dy), (colour, line) in zip(((-24, 8), (0, -8), (24, 6)),
                                        ((PINK, PINK_LINE), (YELLOW, YELLOW_LINE), (PURPLE, PURPLE_LINE))):
        x, y = cx + dx, base - 112 + dy
        heads += [svg.circle(x, y, 14, fill=colour, stroke=line, width=3), svg.circle(x, y, 5, fill=WHITE)]
    leaves = [svg.ellipse(cx - 16, base - 80, 12, 5, fill=LEAF, stroke=LEAF_LINE, width=2,
                          transform=f"rotate(30 {cx - 16} {base - 80})"),
              svg.ellipse(cx + 16, base - 84, 12, 5, fill=LEAF, stroke=LEAF_LINE, width=2,
                          transform=f"rotate(-30 {cx + 16} {base - 84})")]
    body = svg.path(f"M {cx - 14} {base - 72} L {cx + 14} {base - 72} C {cx + 14} {base - 60}, {cx + 30} {base - 50}, "
                    f"{cx + 30} {base - 30} C {cx + 30} {base - 10}, {cx + 20} {base}, {cx} {base} C {cx - 20} {base}, "
                    f"{cx - 30} {base - 10}, {cx - 30} {base - 30} C {cx - 30} {base - 50}, {cx - 14} {base - 60}, "
                    f"{cx - 14} {base - 72} Z", fill=BLUE, stroke=BLUE_LINE, width=4)
    return [*stems, *leaves, *heads, body,
            svg.rect(cx - 17, base - 76, 34, 8, 4, fill="#A6DAF7", stroke=BLUE_LINE, width=3),
            svg.path(f"M {cx - 20} {base - 40} q 20 -8 40 0", fill="none", stroke=WHITE, width=4, stroke_opacity="0.8"),
            svg.ellipse(cx - 16, base - 24, 4, 9, fill=WHITE, fill_opacity="0.5")]


def _vase():
    return svg.document(92, 140, vase_shapes(46, 136))


def _vase_outline():
    """Where the vase belongs: its silhouette dashed in white on a soft glow, a little larger."""
    w, h = 116, 160
    return svg.document(w, h, [svg.ellipse(58, 80, 58, 80, fill="url(#halo)"),
                               dashed("M 44 84 L 72 84 C 72 96, 88 106, 88 124 C 88 144, 78 150, 58 150 C 38 150, 28 144, "
                                      "28 124 C 28 106, 44 96, 44 84 Z", OUTLINE),
                               *[svg.circle(58 + dx, 28 + dy, 15, fill="none", stroke=OUTLINE, width=4,
                                            stroke_dasharray="8 6") for dx, dy in ((-24, 10), (0, -6), (24, 8))]],
                        [glow("halo", "#FFF3B0", 0.8)])


BOWL = (116, 72)
BOWL_OUTLINE_FOOT = 14  # how far above its picture's bottom the bowl outline's foot is


def bowl_shapes(cx, y):
    """The puppy's food bowl full of kibble, its rim's middle at (CX, Y) in SVG space, 116 x 62."""
    kibble = [svg.circle(cx + dx, y - 4 + dy, 7, fill="#C98E5A", stroke="#A06C3F", width=2)
              for dx, dy in ((-30, 2), (-16, -4), (0, 0), (16, -5), (30, 2), (-8, -10), (10, -12), (-22, -8), (24, -8))]
    return [*kibble,
            svg.path(f"M {cx - 54} {y} L {cx + 54} {y} L {cx + 42} {y + 40} C {cx + 40} {y + 46}, {cx - 40} {y + 46}, "
                     f"{cx - 42} {y + 40} Z", fill=RED, stroke=RED_LINE, width=4),
            svg.rect(cx - 56, y - 4, 112, 12, 6, fill="#F89A9A", stroke=RED_LINE, width=3),
            svg.path(bone_path(cx, y + 22, 44, 20), fill=WHITE, stroke="#F2C9C9", width=2)]


def _bowl():
    w, h = BOWL
    return svg.document(w, h, bowl_shapes(w / 2, 26))


def _bowl_outline():
    """Where the bowl belongs: a dashed bowl on a glow, its picture's bottom middle at its node's position."""
    w, h = 136, 100
    return svg.document(w, h, [svg.ellipse(68, 60, 68, 40, fill="url(#halo)"),
                               dashed("M 14 40 L 122 40 L 110 82 C 108 88, 28 88, 26 82 Z", OUTLINE),
                               svg.path("M 36 40 C 44 24, 92 24, 100 40", fill="none", stroke=OUTLINE, width=4,
                                        stroke_dasharray="8 6")],
                        [glow("halo", "#FFF3B0", 0.8)])


# ---- the bone ----

def _bone():
    return svg.document(108, 50, [svg.path(bone_path(54, 25, 100, 44), fill=BONE, stroke=BONE_LINE, width=4),
                                  svg.path("M 30 21 L 74 21", fill="none", stroke=WHITE, width=3)])


def _bone_outline():
    return svg.document(140, 84, [svg.ellipse(70, 42, 70, 42, fill="url(#halo)"),
                                  svg.path(bone_path(70, 42, 112, 50), fill="none", stroke=OUTLINE, width=4,
                                           stroke_dasharray="10 7")],
                        [glow("halo", "#FFF3B0", 0.85)])


POT_ITEM_SIZE = (110, 116)
POT_IN_PICTURE = 74  # SVG y of the pot (as room.pot_shapes takes it) in the pot-with-bone picture
BONE_ABOVE_POT = 35  # how far the bone's middle stands above that, which is where "bone" itself rests


def _pot_with_bone():
    """The little pot with the bone buried in it, drawn exactly over the empty pot of the room picture."""
    w, _ = POT_ITEM_SIZE
    cx, y = w / 2, POT_IN_PICTURE
    by = y - BONE_ABOVE_POT
    bone = svg.group([svg.path(bone_path(cx, by, 84, 40), fill=BONE, stroke=BONE_LINE, width=4),
                      svg.path(f"M {cx - 22} {by - 3} L {cx + 18} {by - 3}", fill="none", stroke=WHITE, width=3)],
                     transform=f"rotate(-58 {cx} {by + 14})")
    soil = [svg.ellipse(cx, y - 20, 32, 6, fill=SOIL), svg.ellipse(cx - 16, y - 21, 8, 3, fill=SOIL_DARK),
            svg.ellipse(cx + 18, y - 20, 7, 3, fill=SOIL_DARK)]
    return svg.document(*POT_ITEM_SIZE, [bone, *room.pot_shapes(cx, y), *soil,
                                         svg.path(f"M {cx + 22} {y - 22} q 6 -12 14 -10", fill="none",
                                                  stroke=GRASS_LINE, width=3)])


def pictures(ctx):
    for n, draw in enumerate(THINGS, 1):
        w, h, shapes, defs = draw()
        text = svg.document(w, h, shapes, defs)
        ctx.picture(image(f"item{n}"), text)
        ctx.picture(f"binItem/{n}.png", text, round(w * BIN_PICTURE_SCALE), round(h * BIN_PICTURE_SCALE))
    ctx.picture(image("binBack"), _bin_back())
    ctx.picture(image("binFront"), _bin_front())
    ctx.picture(image("vase"), _vase())
    ctx.picture(image("vaseOutline"), _vase_outline())
    ctx.picture(image("bowl"), _bowl())
    ctx.picture(image("bowlOutline"), _bowl_outline())
    ctx.picture(image("bone"), _bone())
    ctx.picture(image("boneOutline"), _bone_outline())
    ctx.picture(image("potItem"), _pot_with_bone())


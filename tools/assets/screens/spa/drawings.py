"""The spa level's pictures: the puppy's six overlays and its shut eyes, the tools, the shower head and
the dryer's wall holder, the tiled bathroom with its tool shelf and the bathtub, and the particles'
pictures.

Coordinates here are SVG ones (y down); the room is drawn in the 960 x 640 design space, so a design
point (x, y) is at (x, 640 - y) in it.
"""
import puppy
import svg
from palette import (
    CHROME, CHROME_LINE, EYE, GOLD, GOLD_LINE, HAIR, HAIR_LIGHT, HAIR_LINE, LEAF, LEAF_LINE, MINT, MINT_LINE,
    PINK, PINK_LINE, STEEL, STEEL_LINE, WATER, WHITE, WOOD, WOOD_LINE, YELLOW, YELLOW_LINE
)

FOLDER = "spa"
TILE, TILE_LINE, TILE_LIGHT = "#CDEFF5", "#A9DDE8", "#E4F8FB"
BAND, BAND_LINE = "#9ED9E6", "#7CC3D3"
FLOOR_A, FLOOR_B, FLOOR_LINE = "#F8E7CC", "#F3DDBE", "#E3C79E"
WOOD_LIGHT = "#FFF8EC"
TUB_LINE, TUB_SHADE = "#8CC9DA", "#E1F3F8"
FOAM_LINE, FOAM_SHADE = "#C6E2EC", "#E6F3F8"
BUBBLE_LINE = "#9FD3EA"
WATER_LINE = "#6FB7D6"
AQUA, AQUA_LINE = "#7CC6F2", "#4FA3D6"
LILAC, LILAC_LINE, LILAC_PALE = "#C9A0EE", "#A57BD1", "#E6DDF7"
CHROME_DARK = "#C9D3DE"

# The overlays are drawn on a canvas that is the puppy's head picture (220 x 180) moved by HAIR_SHIFT, so
# the head's shape can be used while drawing them; hairBone sits at the canvas centre.
HAIR_CANVAS = (340, 300)
HAIR_SHIFT = (60, 90)
HEAD_C = (110 + HAIR_SHIFT[0], 98 + HAIR_SHIFT[1])  # the head ellipse's centre on the canvas
EYES_C = [(80 + HAIR_SHIFT[0], 90 + HAIR_SHIFT[1]), (140 + HAIR_SHIFT[0], 90 + HAIR_SHIFT[1])]


def image(name):
    return f"{FOLDER}/{name}.png"


def _n(x):
    return svg.num(x)


# ---- the puppy's overlays ----

def _mop_outline():
    """The ruffled, grown-out hair: a big spiky cap with ragged bangs above the eyes."""
    cx, cy = HEAD_C[0], HEAD_C[1] - 18
    return puppy.mop_outline((cx, cy), (120, 118), (200, -20), 21, (11, 110, 138, 10, -6, 22))


def _neat_outline():
    """Combed hair: a smooth cap with the fringe swept to one side."""
    top = (HEAD_C[0], HEAD_C[1] - 12)
    return puppy.neat_outline(top, (112, 100), (195, -15), 15, top,
                              [(104, -14), (70, -50), (20, -58), (-30, -46), (-72, -32), (-104, -10)])


def _canvas(shapes, defs=()):
    return svg.document(*HAIR_CANVAS, shapes, defs)


def _hair():
    cx, cy = HEAD_C
    lines = [f"M {cx - 70} {cy - 86} q 14 -26 40 -30", f"M {cx + 56} {cy - 92} q -12 -22 -38 -30",
             f"M {cx - 22} {cy - 72} q 10 -30 34 -42", f"M {cx - 92} {cy - 52} q 6 -28 26 -42",
             f"M {cx + 88} {cy - 50} q -4 -30 -24 -44", f"M {cx + 14} {cy - 64} q 18 -14 26 -42"]
    return _canvas([svg.path(svg.smooth(_mop_outline()), fill=HAIR, stroke=HAIR_LINE, width=4),
                    *svg.strands(lines, HAIR_LINE),
                    svg.ellipse(cx - 34, cy - 104, 30, 11, fill=HAIR_LIGHT, fill_opacity="0.8")])


def _fringe():
    """hairCut1: a long wavy lock hanging over the left eye."""
    (ex, ey) = EYES_C[0]
    lock = (f"M {ex - 14} {ey - 44} C {ex - 30} {ey - 10}, {ex - 34} {ey + 24}, {ex - 22} {ey + 46} "
            f"C {ex - 12} {ey + 30}, {ex + 6} {ey + 14}, {ex + 10} {ey - 6} C {ex + 16} {ey - 22}, {ex + 24} {ey - 34}, "
            f"{ex + 26} {ey - 46} Z")
    return _canvas([svg.path(lock, fill=HAIR, stroke=HAIR_LINE, width=3.5),
                    *svg.strands([f"M {ex - 4} {ey - 40} C {ex - 16} {ey - 10}, {ex - 18} {ey + 14}, {ex - 16} {ey + 30}",
                               f"M {ex + 12} {ey - 40} C {ex + 4} {ey - 20}, {ex} {ey - 4}, {ex - 4} {ey + 8}"],
                              HAIR_LINE, 2.5)])


def _cowlick():
    """hairCut2: a tall three-pointed tuft sticking up from the top of the mop."""
    return _canvas([svg.path("M 178 100 C 170 76, 176 60, 186 50 C 188 64, 192 70, 198 72 C 196 58, 204 46, 218 44 "
                             "C 214 58, 216 66, 222 70 C 228 62, 238 60, 246 62 C 238 72, 232 86, 226 102 Z",
                             fill=HAIR, stroke=HAIR_LINE, width=3.5),
                    *svg.strands(["M 190 92 C 190 80, 194 74, 200 70", "M 212 94 C 214 82, 218 74, 224 70"], HAIR_LINE,
                              2.5)])


def _hair_comb():
    cx, cy = HEAD_C
    combed = [f"M {cx - 74} {cy - 70} C {cx - 44} {cy - 108}, {cx + 20} {cy - 112}, {cx + 64} {cy - 82}",
              f"M {cx - 88} {cy - 48} C {cx - 56} {cy - 92}, {cx + 30} {cy - 98}, {cx + 86} {cy - 56}",
              f"M {cx - 44} {cy - 58} C {cx} {cy - 82}, {cx + 42} {cy - 78}, {cx + 80} {cy - 38}"]
    part = f"M {cx - 40} {cy - 104} C {cx - 46} {cy - 90}, {cx - 50} {cy - 80}, {cx - 54} {cy - 70}"
    curl = (f"M {cx - 8} {cy - 104} C {cx - 20} {cy - 126}, {cx + 4} {cy - 146}, {cx + 24} {cy - 134} "
            f"C {cx + 36} {cy - 126}, {cx + 30} {cy - 108}, {cx + 16} {cy - 112} C {cx + 8} {cy - 114}, {cx + 8} {cy - 124}, "
            f"{cx + 16} {cy - 124} C {cx + 2} {cy - 128}, {cx - 4} {cy - 114}, {cx + 6} {cy - 100} Z")
    return _canvas([svg.path(curl, fill=HAIR, stroke=HAIR_LINE, width=3.5),
                    svg.path(svg.smooth(_neat_outline()), fill=HAIR, stroke=HAIR_LINE, width=4),
                    *svg.strands(combed, HAIR_LIGHT, 4, "0.9"),
                    *svg.strands([f"M {cx - 60} {cy - 40} C {cx - 30} {cy - 62}, {cx + 20} {cy - 64}, {cx + 60} {cy - 40}"],
                              HAIR_LINE, 2.5, "0.6"),
                    svg.path(part, fill="none", stroke=HAIR_LINE, width=3),
                    svg.ellipse(cx - 4, cy - 100, 40, 9, fill=WHITE, fill_opacity="0.45")])


FOAM_PUFFS = [(170, 44, 34), (132, 54, 32), (208, 52, 32), (96, 74, 32), (244, 72, 32), (70, 106, 30),
              (270, 104, 30), (62, 142, 28), (278, 140, 28), (66, 178, 26), (274, 176, 26), (104, 128, 24),
              (140, 120, 24), (176, 118, 26), (212, 122, 24), (240, 130, 22), (150, 84, 30), (196, 86, 30)]
FOAM_BUBBLES = [(36, 120, 9), (300, 96, 8), (312, 150, 6), (28, 170, 6), (226, 22, 7), (112, 22, 6)]


def _foam():
    """A heap of white suds over the hair: overlapping puffs outlined as one cloud, shaded underneath."""
    outline = [svg.circle(x, y, r, fill=FOAM_LINE, stroke=FOAM_LINE, width=7) for x, y, r in FOAM_PUFFS]
    fill = [svg.circle(x, y, r, fill=WHITE) for x, y, r in FOAM_PUFFS]
    shade = [svg.path(f"M {x - r * 0.7} {y + r * 0.45} C {x - r * 0.3} {y + r * 0.8}, {x + r * 0.3} {y + r * 0.8}, "
                      f"{x + r * 0.7} {y + r * 0.45}", fill="none", stroke=FOAM_SHADE, width=5)
             for x, y, r in FOAM_PUFFS[:11]]
    shine = [svg.circle(x - r * 0.35, y - r * 0.4, r * 0.16, fill=FOAM_SHADE) for x, y, r in FOAM_PUFFS[:6]]
    loose = [svg.circle(x, y, r, fill=WHITE, fill_opacity="0.6", stroke=BUBBLE_LINE, width=2.5)
             for x, y, r in FOAM_BUBBLES]
    return _canvas([*outline, svg.ellipse(170, 120, 100, 60, fill=WHITE), *fill, *shade, *shine, *loose])


def _drop_path(x, y, r):
    """A teardrop of radius R whose round end is centred on (X, Y), its point up."""
    return (f"M {_n(x)} {_n(y - r * 2.1)} C {_n(x + r * 0.4)} {_n(y - r * 1.3)}, {_n(x + r)} {_n(y - r * 0.7)}, "
            f"{_n(x + r)} {_n(y)} C {_n(x + r)} {_n(y + r * 0.6)}, {_n(x + r * 0.55)} {_n(y + r)}, {_n(x)} {_n(y + r)} "
            f"C {_n(x - r * 0.55)} {_n(y + r)}, {_n(x - r)} {_n(y + r * 0.6)}, {_n(x - r)} {_n(y)} "
            f"C {_n(x - r)} {_n(y - r * 0.7)}, {_n(x - r * 0.4)} {_n(y - r * 1.3)}, {_n(x)} {_n(y - r * 2.1)} Z")


WATER_DROPS = [(110, 78, 9), (176, 62, 10), (236, 84, 9), (84, 130, 8), (260, 128, 8), (150, 108, 7),
               (204, 106, 8), (60, 190, 8), (282, 188, 8), (102, 236, 7), (244, 238, 7), (124, 58, 6),
               (222, 48, 6), (40, 150, 6), (300, 152, 6)]


def _water_drops():
    """Wet hair: the mop darkened and glossy, drips running down the cheeks, drops all over."""
    cx, cy = HEAD_C
    clip = f'<clipPath id="wetHair"><path d="{svg.smooth(_mop_outline())}"/></clipPath>'
    sheen = svg.rect(0, 0, *HAIR_CANVAS, fill="#4F95C8", fill_opacity="0.38", clip_path="url(#wetHair)")
    gloss = svg.group(svg.strands([f"M {cx - 78} {cy - 70} C {cx - 60} {cy - 104}, {cx - 26} {cy - 118}, {cx + 6} {cy - 120}",
                                f"M {cx + 26} {cy - 112} C {cx + 56} {cy - 102}, {cx + 76} {cy - 82}, {cx + 86} {cy - 60}",
                                f"M {cx - 30} {cy - 84} C {cx - 10} {cy - 96}, {cx + 20} {cy - 96}, {cx + 40} {cy - 88}"],
                               WHITE, 6, "0.7"), clip_path="url(#wetHair)")
    drips = svg.strands([f"M {cx - 96} {cy - 4} C {cx - 98} {cy + 16}, {cx - 96} {cy + 30}, {cx - 92} {cy + 44}",
                      f"M {cx + 96} {cy - 6} C {cx + 98} {cy + 14}, {cx + 96} {cy + 30}, {cx + 92} {cy + 42}",
                      f"M {cx - 30} {cy - 34} C {cx - 32} {cy - 26}, {cx - 32} {cy - 20}, {cx - 30} {cy - 14}"],
                     WATER_LINE, 4, "0.75")
    drops = []
    for x, y, r in WATER_DROPS:
        drops += [svg.path(_drop_path(x, y, r), fill=WATER, stroke=WATER_LINE, width=2.5),
                  svg.ellipse(x - r * 0.35, y - r * 0.2, r * 0.28, r * 0.4, fill=WHITE)]
    return _canvas([sheen, gloss, *drips, *drops], [clip])


def _eyes_shut():
    """Happy shut eyes, the size and place of the puppy's eyes picture (130 x 64)."""
    shapes = []
    for cx in (35, 95):
        shapes += [svg.path(f"M {cx - 17} 38 Q {cx} 16 {cx + 17} 38", fill="none", stroke=EYE, width=6),
                   svg.path(f"M {cx - 16} 38 L {cx - 22} 44 M {cx + 16} 38 L {cx + 22} 44", fill="none", stroke=EYE,
                            width=3)]
    return svg.document(130, 64, shapes)


def _bow():
    def loop(s):
        return svg.path(f"M 40 25 C {40 + s * 10} 2, {40 + s * 36} 4, {40 + s * 34} 24 C {40 + s * 36} 44, "
                        f"{40 + s * 10} 48, 40 25 Z", fill="#F45D92", stroke="#C9416F", width=3)
    return svg.document(80, 50, [loop(-1), loop(1), svg.circle(40, 25, 8, fill="#FF8DB4", stroke="#C9416F", width=3),
                                 svg.ellipse(24, 16, 6, 3, fill=WHITE, fill_opacity="0.6"),
                                 svg.ellipse(56, 16, 6, 3, fill=WHITE, fill_opacity="0.6")])


OVERLAYS = {"hair": _hair, "hairCut1": _fringe, "hairCut2": _cowlick, "hairComb": _hair_comb,
            "waterDrops": _water_drops, "foam": _foam}


# ---- tools ----

def _shampoo():
    """A pink squeeze bottle with an aqua flip cap and bubbles on its label; the nozzle is at (36, 4)."""
    body = ("M 14 30 L 58 30 C 66 40, 68 50, 68 60 L 68 100 C 68 106, 64 110, 58 110 L 14 110 C 8 110, 4 106, 4 100 "
            "L 4 60 C 4 50, 6 40, 14 30 Z")
    return svg.document(72, 112, [
        svg.rect(28, 2, 16, 10, 3, fill=AQUA, stroke=AQUA_LINE, width=3),
        svg.rect(16, 12, 40, 20, 6, fill=AQUA, stroke=AQUA_LINE, width=3.5),
        svg.path(body, fill=PINK, stroke=PINK_LINE, width=4),
        svg.rect(12, 52, 48, 44, 12, fill=WHITE, fill_opacity="0.92"),
        svg.circle(28, 70, 9, fill=WATER, stroke=AQUA_LINE, width=2.5),
        svg.circle(44, 80, 7, fill=WATER, stroke=AQUA_LINE, width=2.5),
        svg.circle(44, 62, 5, fill=WATER, stroke=AQUA_LINE, width=2),
        svg.rect(9, 38, 6, 56, 3, fill=WHITE, fill_opacity="0.55"),
    ])


STEAMER_SPOUT = (122, 20)


def _steamer():
    """A round mint steamer with a handle on the left and its spout up to the right."""
    sx, sy = STEAMER_SPOUT
    return svg.document(130, 110, [
        svg.path(f"M 88 50 L {sx - 6} {sy - 2} C {sx - 2} {sy - 6}, {sx + 6} {sy}, {sx + 2} {sy + 4} L 96 66 Z",
                 fill=MINT, stroke=MINT_LINE, width=4),
        svg.path("M 28 40 C 4 40, 4 84, 28 84", fill="none", stroke=MINT_LINE, width=10),
        svg.path("M 28 40 C 4 40, 4 84, 28 84", fill="none", stroke=MINT, width=5),
        svg.rect(22, 90, 76, 16, 7, fill="#A6E0C8", stroke=MINT_LINE, width=4),
        svg.circle(60, 58, 38, fill=MINT, stroke=MINT_LINE, width=4),
        svg.circle(60, 18, 7, fill=WHITE, stroke=MINT_LINE, width=3),
        svg.path("M 44 66 C 36 66, 36 54, 45 54 C 46 44, 60 42, 64 50 C 74 46, 82 56, 76 64 C 76 68, 72 70, 68 70 "
                 "L 48 70 C 46 70, 44 68, 44 66 Z", fill=WHITE, stroke=MINT_LINE, width=2.5),
        svg.ellipse(44, 36, 12, 6, fill=WHITE, fill_opacity="0.6"),
    ])


def _scissor(shut=False):
    spread = 4 if shut else 16
    pivot = (58, 38)
    blades = []
    for s in (-1, 1):
        tip_y = 38 + s * spread * 0.3
        blades.append(svg.path(f"M {pivot[0] - 4} {pivot[1] + s * 4} L 116 {_n(tip_y - s * 2)} "
                               f"L 110 {_n(tip_y + s * (spread * 0.4 + 9))} Z", fill=STEEL, stroke=STEEL_LINE, width=3))
    handles = []
    for s in (-1, 1):
        y = 38 + s * (11 + spread * 0.6)
        handles += [svg.path(f"M {pivot[0]} {pivot[1]} L 36 {_n(y)}", fill="none", stroke=AQUA_LINE, width=8),
                    svg.ellipse(22, y, 18, 12, fill="none", stroke=AQUA, width=8),
                    svg.ellipse(22, y, 18, 12, fill="none", stroke=AQUA_LINE, width=2)]
    return svg.document(120, 76, handles + blades + [svg.circle(*pivot, 5, fill=AQUA_LINE, stroke=WHITE, width=2)])


def _comb():
    teeth = " ".join(f"M {10 + 7.8 * i} 22 L {10 + 7.8 * i} 44" for i in range(11))
    return svg.document(98, 50, [svg.path(teeth, fill="none", stroke=YELLOW_LINE, width=5.5),
                                 svg.path(teeth, fill="none", stroke=YELLOW, width=3),
                                 svg.rect(3, 6, 92, 20, 10, fill=YELLOW, stroke=YELLOW_LINE, width=3.5),
                                 svg.rect(13, 10, 52, 5, 2.5, fill=WHITE, fill_opacity="0.6")])


SPRAY_NOZZLE = (104, 22)


def _spray():
    """A lilac conditioner bottle with a white trigger head; the nozzle points right, at SPRAY_NOZZLE."""
    return svg.document(110, 180, [
        svg.rect(40, 34, 30, 26, 6, fill=LILAC_PALE, stroke=LILAC_LINE, width=4),
        svg.path("M 62 36 C 72 48, 74 62, 66 74 L 56 70 C 60 58, 58 50, 52 42 Z", fill=WHITE, stroke=LILAC_LINE,
                 width=3.5),
        svg.rect(20, 8, 68, 30, 12, fill=WHITE, stroke=LILAC_LINE, width=4),
        svg.rect(84, 15, 20, 14, 4, fill=LILAC, stroke=LILAC_LINE, width=3),
        svg.rect(16, 56, 78, 120, 20, fill=LILAC, stroke=LILAC_LINE, width=4),
        svg.rect(26, 88, 58, 56, 14, fill=WHITE, fill_opacity="0.92"),
        svg.sparkle(55, 116, 18, "#FFF3B0", "#F6CF5E"),
        svg.sparkle(72, 98, 7, "#FFF3B0"),
        svg.rect(22, 66, 8, 96, 4, fill=WHITE, fill_opacity="0.5"),
        svg.rect(28, 14, 30, 6, 3, fill=LILAC_PALE),
    ])


DRYER_SIZE = (180, 130)
DRYER_NOZZLE = (4, 57)  # the middle of the nozzle's mouth in the picture


def _dryer():
    """A blue hair dryer, its nozzle to the left and its handle down to the right."""
    return svg.document(*DRYER_SIZE, [
        svg.path("M 104 90 L 124 124 C 126 128, 132 129, 136 127 L 146 121 C 150 119, 150 115, 148 111 L 134 86 Z",
                 fill=AQUA, stroke=AQUA_LINE, width=4),
        svg.rect(116, 104, 20, 6, 3, fill=WHITE, fill_opacity="0.5", transform="rotate(58 126 107)"),
        svg.path("M 12 36 L 100 24 L 100 90 L 12 78 C 7 77, 5 73, 5 69 L 5 45 C 5 41, 7 37, 12 36 Z",
                 fill=AQUA, stroke=AQUA_LINE, width=4),
        svg.rect(2, 38, 14, 38, 5, fill="#A9DBF6", stroke=AQUA_LINE, width=3.5),
        svg.circle(122, 57, 46, fill=AQUA, stroke=AQUA_LINE, width=4),
        svg.circle(122, 57, 28, fill="#DDF1FC", stroke=AQUA_LINE, width=3),
        svg.path("M 108 57 L 136 57 M 122 43 L 122 71 M 112 47 L 132 67 M 132 47 L 112 67", fill="none",
                 stroke=AQUA_LINE, width=3),
        svg.path("M 24 44 L 86 36", fill="none", stroke=WHITE, width=5, stroke_opacity="0.6"),
        svg.ellipse(106, 22, 14, 6, fill=WHITE, fill_opacity="0.5"),
    ])


def _dryer_air():
    """The warm air out of the dryer: wavy streaks blowing to the left, fading as they go."""
    waves = [f"M 136 {y} q -17 -{a} -34 0 t -34 0 t -34 0 t -30 0" for y, a in ((16, 8), (34, 10), (52, 10), (70, 8))]
    return svg.document(140, 84, [svg.group(svg.strands(waves, WHITE, 9, "0.95") + svg.strands(waves, "#9ED9F2", 4, "1"),
                                            mask="url(#fade)")],
                        ['<linearGradient id="fadeGrad" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#fff" '
                         'stop-opacity="0.1"/><stop offset="0.5" stop-color="#fff" stop-opacity="0.8"/>'
                         '<stop offset="1" stop-color="#fff" stop-opacity="1"/></linearGradient>',
                         '<mask id="fade"><rect x="0" y="0" width="140" height="84" fill="url(#fadeGrad)"/></mask>'])


def _holder():
    """The dryer's wall holder: a lilac plate with a hook and a ring for the handle."""
    return svg.document(160, 150, [
        svg.rect(14, 8, 132, 134, 28, fill=LILAC_PALE, stroke="#BFAEE6", width=4),
        svg.rect(24, 18, 112, 114, 20, fill="#EFE9FA"),
        svg.circle(34, 28, 4, fill="#BFAEE6"), svg.circle(126, 28, 4, fill="#BFAEE6"),
        svg.circle(34, 122, 4, fill="#BFAEE6"), svg.circle(126, 122, 4, fill="#BFAEE6"),
        svg.path("M 64 30 L 64 44 C 64 52, 80 52, 80 44", fill="none", stroke=LILAC_LINE, width=5),
        svg.ellipse(117, 112, 22, 9, fill="none", stroke=LILAC_LINE, width=6),
    ])


def _shower_head():
    """A chrome shower head facing down, its neck at the top middle."""
    holes = [svg.circle(75 + dx, 60 + dy, 2.6, fill=CHROME_LINE) for dx, dy in
             ((-48, 0), (-32, 2), (-16, 3), (0, 3), (16, 3), (32, 2), (48, 0), (-24, -3), (-8, -2), (8, -2), (24, -3))]
    return svg.document(150, 80, [
        svg.rect(66, 0, 18, 22, 4, fill=CHROME, stroke=CHROME_LINE, width=3),
        svg.path("M 52 18 L 98 18 C 120 26, 136 40, 142 56 L 8 56 C 14 40, 30 26, 52 18 Z", fill=CHROME,
                 stroke=CHROME_LINE, width=4),
        svg.ellipse(75, 60, 70, 13, fill=CHROME_DARK, stroke=CHROME_LINE, width=4),
        *holes,
        svg.path("M 40 30 C 50 24, 62 22, 72 22", fill="none", stroke=WHITE, width=5, stroke_opacity="0.8"),
    ])


# ---- effects and particles ----

def _snips():
    locks = [svg.path(f"M {x} {y} q 8 -14 18 -6 q -6 4 -4 14 q -8 -4 -14 -8 Z", fill=HAIR, stroke=HAIR_LINE,
                      width=2.5) for x, y in ((8, 30), (34, 16), (56, 36), (22, 48), (64, 12))]
    return svg.document(90, 60, locks)


def _sparkles():
    spots = [(40, 150, 20), (90, 60, 16), (160, 30, 24), (236, 64, 16), (286, 146, 20), (120, 120, 10),
             (210, 118, 12), (20, 80, 10), (300, 90, 11)]
    return svg.document(320, 200, [svg.sparkle(x, y, r, WHITE, "#F6CF5E") for x, y, r in spots])


def _particle_drop():
    return svg.document(24, 32, [svg.path(_drop_path(12, 20, 10), fill=WHITE, stroke="#DCE9F0", width=2),
                                 svg.ellipse(8, 19, 2.6, 4, fill=WHITE)])


def _particle_bubble():
    return svg.document(40, 40, [svg.circle(20, 20, 16, fill=WHITE, fill_opacity="0.45", stroke=BUBBLE_LINE, width=3),
                                 svg.path("M 11 16 C 12 11, 16 8, 21 8", fill="none", stroke=WHITE, width=3)])


def _particle_puff():
    return svg.document(64, 64, [svg.circle(32, 32, 30, fill="url(#puff)")],
                        [svg.radial_gradient("puff", [("0", WHITE, 0.95), ("0.6", WHITE, 0.6), ("1", WHITE, 0)])])


def _particle_lock():
    return svg.document(36, 28, [svg.path("M 4 22 C 10 6, 26 2, 32 12 C 24 9, 14 13, 10 25 Z", fill=HAIR,
                                          stroke=HAIR_LINE, width=2)])


def _particle_star():
    return svg.document(48, 48, [svg.path(svg.star_path(24, 25, 21, 9), fill=WHITE, stroke="#F3E3B0", width=2.5)])


# ---- the room ----

def _y(design_y):
    return 640 - design_y


# Design heights of the shelf boards' tops (the tools rest on them) and how far they reach.
SHELF_BOARDS = [(384, 178), (265, 178), (178, 178), (109, 98), (17, 178)]


def _shelf():
    parts = [svg.rect(-20, _y(520), 192, 512, 18, fill=WOOD_LIGHT, stroke=WOOD_LINE, width=4),
             svg.rect(-20, _y(532), 200, 20, 8, fill=WOOD, stroke=WOOD_LINE, width=4),
             svg.rect(96, _y(109), 7, 92, 3, fill=WOOD, stroke=WOOD_LINE, width=2.5)]
    for top, reach in SHELF_BOARDS:
        parts.append(svg.rect(-10, _y(top), reach + 10, 14, 6, fill=WOOD, stroke=WOOD_LINE, width=3.5))
    return parts


def _wall_shelf():
    """Candles, spa stones and a little plant on a shelf left of the tub."""
    y = _y(440)
    stones = [svg.ellipse(236, y - 10, 26, 10, fill="#B8C4CC", stroke="#95A3AD", width=3),
              svg.ellipse(236, y - 27, 20, 8, fill="#CBD5DC", stroke="#95A3AD", width=3),
              svg.ellipse(236, y - 41, 13, 6, fill="#DCE3E8", stroke="#95A3AD", width=3)]
    candles = []
    for x, h in ((274, 34), (298, 24)):
        candles += [svg.rect(x - 9, y - h, 18, h, 4, fill="#FFF6E6", stroke="#E8B86B", width=3),
                    svg.path(f"M {x} {y - h - 18} C {x + 7} {y - h - 8}, {x + 5} {y - h - 2}, {x} {y - h - 2} "
                             f"C {x - 5} {y - h - 2}, {x - 7} {y - h - 8}, {x} {y - h - 18} Z", fill="#FFD86B",
                             stroke="#F6A93B", width=2)]
    plant = [svg.path(f"M 312 {y - 22} L 336 {y - 22} L 332 {y} L 316 {y} Z", fill=PINK, stroke=PINK_LINE, width=3)]
    for dx, r in ((-8, -30), (0, 0), (8, 30)):
        plant.append(svg.ellipse(324 + dx, y - 38, 6, 15, fill=LEAF, stroke=LEAF_LINE, width=2.5,
                                 transform=f"rotate({r} {324 + dx} {y - 30})"))
    return [svg.rect(206, y, 140, 12, 5, fill=WOOD, stroke=WOOD_LINE, width=3), *stones, *candles, *plant]


def _towels():
    """A towel over a rail right of the tub, and rolled towels with a plant on the floor."""
    rail_y = _y(372)
    hanging = [svg.rect(716, rail_y - 6, 160, 10, 5, fill=CHROME, stroke=CHROME_LINE, width=3),
               svg.path(f"M 742 {rail_y} L 836 {rail_y} L 830 {rail_y + 112} C 806 {rail_y + 120}, 772 {rail_y + 120}, "
                        f"748 {rail_y + 112} Z", fill=PINK, stroke=PINK_LINE, width=4),
               svg.rect(750, rail_y + 84, 80, 10, 4, fill=WHITE, fill_opacity="0.7")]
    rolls = []
    for (x, y), (c, l) in zip(((780, _y(40)), (836, _y(40)), (808, _y(86))),
                              ((MINT, MINT_LINE), (YELLOW, YELLOW_LINE), (AQUA, AQUA_LINE))):
        rolls += [svg.rect(x - 28, y - 22, 56, 44, 20, fill=c, stroke=l, width=4),
                  svg.circle(x + 18, y, 12, fill=WHITE, stroke=l, width=3), svg.circle(x + 18, y, 5, fill=c)]
    return hanging + rolls


def _wall():
    w = 960
    tiles = [svg.rect(0, 0, w, _y(170), fill=TILE)]
    for col, x in enumerate(range(0, w, 60)):
        for row, y in enumerate(range(0, _y(170), 60)):
            if (col * 3 + row * 5) % 7 == 0:
                tiles.append(svg.rect(x + 4, y + 4, 52, 52, 6, fill=TILE_LIGHT))
    grout = " ".join([f"M {x} 0 L {x} {_y(170)}" for x in range(60, w, 60)] +
                     [f"M 0 {y} L {w} {y}" for y in range(60, _y(170), 60)])
    tiles.append(svg.path(grout, fill="none", stroke=TILE_LINE, width=3))
    bubbles = [svg.circle(x, _y(y), r, fill=WHITE, fill_opacity="0.5", stroke=BUBBLE_LINE, width=3)
               for x, y, r in ((300, 300, 14), (330, 340, 9), (690, 420, 12), (712, 450, 7), (420, 600, 10),
                               (452, 574, 7), (760, 230, 10))]
    return tiles + bubbles


def _floor():
    w = 960
    planks = [svg.rect(0, _y(170), w, 170, fill=FLOOR_A)]
    for i, y in enumerate(range(_y(170), 640, 34)):
        planks.append(svg.rect(0, y, w, 34, fill=FLOOR_A if i % 2 else FLOOR_B))
        planks.append(svg.path(f"M {(i * 230) % 480 + 120} {y} L {(i * 230) % 480 + 120} {y + 34} M {(i * 230) % 480 + 600} "
                               f"{y} L {(i * 230) % 480 + 600} {y + 34}", fill="none", stroke=FLOOR_LINE, width=2))
    planks.append(svg.path(" ".join(f"M 0 {y} L {w} {y}" for y in range(_y(170), 640, 34)), fill="none",
                           stroke=FLOOR_LINE, width=2))
    band = [svg.rect(0, _y(186), w, 18, fill=BAND, stroke=BAND_LINE, width=3),
            svg.rect(0, _y(170), w, 6, fill="#000000", fill_opacity="0.05")]
    mat = [svg.ellipse(490, _y(14), 260, 20, fill="#F7B6C8", stroke="#E58FA8", width=4)]
    return planks + band + mat


def _shower_pipe():
    return [svg.rect(606, 0, 18, 34, 4, fill=CHROME, stroke=CHROME_LINE, width=3),
            svg.rect(594, -6, 42, 10, 4, fill=CHROME, stroke=CHROME_LINE, width=3)]


def _room():
    return svg.document(960, 640, [*_wall(), *_floor(), *_shower_pipe(), *_shelf(), *_wall_shelf(), *_towels()])


def _duck(x, y):
    """A little rubber duck whose body's bottom middle is at (X, Y)."""
    return [svg.path(f"M {x - 30} {y - 16} C {x - 32} {y}, {x - 16} {y + 2}, {x + 2} {y + 2} C {x + 22} {y + 2}, "
                     f"{x + 32} {y - 8}, {x + 28} {y - 22} C {x + 20} {y - 18}, {x + 10} {y - 18}, {x + 4} {y - 22} "
                     f"C {x - 4} {y - 26}, {x - 18} {y - 24}, {x - 30} {y - 16} Z", fill="#FFD93D", stroke="#E3B52A",
                     width=3.5),
            svg.circle(x + 14, y - 32, 13, fill="#FFD93D", stroke="#E3B52A", width=3.5),
            svg.path(f"M {x + 25} {y - 33} C {x + 34} {y - 35}, {x + 37} {y - 28}, {x + 31} {y - 25} "
                     f"C {x + 28} {y - 24}, {x + 25} {y - 26}, {x + 24} {y - 28} Z", fill="#F6A93B", stroke="#D98C22",
                     width=2.5),
            svg.circle(x + 17, y - 35, 2.8, fill=EYE)]


TUB_SIZE = (480, 280)
TUB_RIM_Y = 63  # the rim's top in the tub picture


def _tub():
    """The bathtub's front, with suds heaped on its rim and a duck; the puppy sits behind it."""
    rim = TUB_RIM_Y
    body = (f"M 22 {rim + 8} L 458 {rim + 8} C 456 {rim + 90}, 420 {rim + 176}, 330 {rim + 188} L 150 {rim + 188} "
            f"C 60 {rim + 176}, 24 {rim + 90}, 22 {rim + 8} Z")
    feet = [item for x in (96, 384) for item in (
        svg.path(f"M {x - 22} {rim + 178} C {x - 24} {rim + 200}, {x - 12} {rim + 212}, {x} {rim + 212} "
                 f"C {x + 12} {rim + 212}, {x + 24} {rim + 200}, {x + 22} {rim + 178} Z", fill=GOLD, stroke=GOLD_LINE,
                 width=4),)]
    stripe = svg.path(f"M 40 {rim + 70} C 120 {rim + 90}, 360 {rim + 90}, 440 {rim + 70}", fill="none", stroke=PINK,
                      width=8, stroke_opacity="0.8")
    hearts = [svg.path(f"M {x} {rim + 124} C {x - 14} {rim + 110}, {x - 4} {rim + 100}, {x} {rim + 110} "
                       f"C {x + 4} {rim + 100}, {x + 14} {rim + 110}, {x} {rim + 124} Z", fill="#FBD5E0", stroke=PINK,
                       width=2.5) for x in (200, 240, 280)]
    suds = [(24, 46, 18), (50, 36, 22), (80, 46, 18), (32, 22, 12), (64, 16, 11), (190, 56, 15), (214, 48, 19),
            (242, 44, 21), (270, 48, 18), (294, 56, 14), (228, 30, 10), (386, 56, 16), (446, 50, 18), (466, 58, 12),
            (420, 60, 12)]
    suds_outline = [svg.circle(x, y, r, fill=FOAM_LINE, stroke=FOAM_LINE, width=6) for x, y, r in suds]
    suds_fill = [svg.circle(x, y, r, fill=WHITE) for x, y, r in suds]
    return svg.document(*TUB_SIZE, [
        *feet,
        svg.path(body, fill="url(#tubShade)", stroke=TUB_LINE, width=5),
        stripe, *hearts,
        svg.path(f"M 60 {rim + 40} C 70 {rim + 110}, 110 {rim + 150}, 150 {rim + 164}", fill="none", stroke=WHITE,
                 width=8, stroke_opacity="0.8"),
        svg.rect(8, rim - 2, 464, 24, 12, fill="#F4FBFD", stroke=TUB_LINE, width=5),
        *suds_outline, *suds_fill,
        *_duck(424, rim + 2),
    ], [svg.linear_gradient("tubShade", [("0", WHITE, 1), ("0.6", WHITE, 1), ("1", TUB_SHADE, 1)], x2="1", y2="1")])


PICTURES = {
    **OVERLAYS, "eyesShut": _eyes_shut, "bow": _bow,
    "shampoo": _shampoo, "steamer": _steamer, "scissor": _scissor, "scissorShut": lambda: _scissor(shut=True),
    "comb": _comb, "spray": _spray, "dryer": _dryer, "dryerAir": _dryer_air, "holder": _holder,
    "showerHead": _shower_head, "snips": _snips, "sparkles": _sparkles,
    "drop": _particle_drop, "bubble": _particle_bubble, "puff": _particle_puff, "lock": _particle_lock,
    "star": _particle_star, "room": _room, "tub": _tub,
}


def pictures(ctx):
    for name, draw in PICTURES.items():
        ctx.picture(image(name), draw())

"""The title screen's pictures: the shop front under a sunny sky, the logo, the round buttons, the
puppies' collars and bow, the rate-us popup's panel, and the pieces every screen shares (the dark frame,
the sparkle). The colours and where things stand on the title live here too."""
import svg
from palette import BONE_LINE, CREAM, WALL, WALL_LINE, WHITE

FOLDER = "title"
OUTLINE = "#C97A93"
SKY_TOP = "#A9DDF3"
SKY_LOW = "#E3F5FB"
GRASS = "#A8DB84"
GRASS_LINE = "#8CC46A"
HILL = "#C8EAA8"
AWNING = "#F28DB2"
AWNING_LINE = "#D96F96"
WOOD = "#E8B86B"
WOOD_LINE = "#C99A4E"
GLASS = "#CDEFF5"
GLASS_LINE = "#9FD9E8"
PATH = "#FCE9C8"
PLAY = "#7BD35A"
PLAY_LINE = "#5DB33E"
RATE = "#FF8FB1"
RATE_LINE = "#E0718F"
MORE = "#4FB3E8"
MORE_LINE = "#3A97CC"
PRIVACY = "#9AA7C7"
PRIVACY_LINE = "#7D8BAE"
YES = "#7BD35A"
YES_LINE = "#5DB33E"
NO = "#F2777E"
NO_LINE = "#D65A62"
STAR = "#FFD45E"
STAR_LINE = "#E8A93B"
HEART = "#F7A8A8"
HEART_LINE = "#E07F86"
FRAME_DARK = "#2E211B"

# Feet, scale, mirrored, resting head tilt: the second puppy faces the other way and tilts its head.
DOGS = {1: ((165, 84), 0.85, False, 0), 2: ((805, 84), 0.85, True, 7)}
# The rate-us popup's panel.
PANEL_SIZE = (560, 380)


def image(name):
    return f"{FOLDER}/{name}.png"


def flip(size, y):
    """An SVG y (down) in a picture SIZE high as a y in the sprite's own space (up)."""
    return size - y


# ---------------------------------------------------------------- background


def _cloud():
    return svg.document(200, 100, [
        svg.path("M 40 86 C 10 86, 6 52, 34 48 C 34 20, 74 12, 90 34 C 104 8, 150 12, 152 42 "
                 "C 182 40, 192 84, 160 86 Z", fill=WHITE, stroke="#CFE6F2", width=4),
        svg.ellipse(70, 44, 20, 8, fill=WHITE, fill_opacity="0.9"),
        svg.path("M 40 78 C 80 84, 130 84, 162 78", fill="none", stroke="#E2F0F7", width=6),
    ])


def _sun():
    rays = [svg.path("M 90 22 L 100 4 L 110 22 Z", fill="#FFE49A", stroke="#F6C55A", width=3,
                     transform=f"rotate({a} 100 100)") for a in range(0, 360, 45)]
    return svg.document(200, 200, [
        *rays,
        svg.circle(100, 100, 58, fill="#FFE8A8", fill_opacity="0.6"),
        svg.circle(100, 100, 48, fill="#FFD45E", stroke="#F6B73B", width=4),
        svg.ellipse(86, 82, 16, 10, fill=WHITE, fill_opacity="0.55", transform="rotate(-30 86 82)"),
    ])


def _bubble():
    return svg.document(64, 64, [
        svg.circle(32, 32, 28, fill=WHITE, fill_opacity="0.3", stroke=GLASS_LINE, width=3),
        svg.ellipse(22, 21, 8, 5, fill=WHITE, fill_opacity="0.9", transform="rotate(-35 22 21)"),
        svg.circle(42, 44, 3, fill=WHITE, fill_opacity="0.8"),
    ])


def _confetti():
    colours = ["#FF8FB1", "#FFD45E", "#7BD35A", "#4FB3E8", "#B07BE0", "#F6A93B"]
    pieces = []
    for i in range(26):
        # A fixed scatter over the sky, kept off the building's roof line.
        x = (i * 137 + 41) % 940 + 10
        y = (i * 71 + 23) % 200 + 14
        colour = colours[i % len(colours)]
        if i % 3:
            pieces.append(svg.rect(x - 7, y - 3, 14, 6, 3, fill=colour, transform=f"rotate({(i * 47) % 180} {x} {y})"))
        else:
            pieces.append(svg.circle(x, y, 4.5, fill=colour))
    return pieces


def _awning(x0, x1, top, depth):
    """Pink and white stripes with a scalloped edge along the bottom."""
    stripes, count = [], 12
    step = (x1 - x0) / count
    for i in range(count):
        x = x0 + i * step
        colour = AWNING if i % 2 == 0 else WHITE
        stripes.append(svg.path(f"M {svg.num(x)} {top} L {svg.num(x + step)} {top} L {svg.num(x + step)} {top + depth} "
                                f"A {svg.num(step / 2)} {svg.num(step / 2)} 0 0 1 {svg.num(x)} {top + depth} Z",
                                fill=colour))
    edge = " ".join(f"A {svg.num(step / 2)} {svg.num(step / 2)} 0 0 1 {svg.num(x0 + i * step)} {top + depth}"
                    for i in range(count - 1, -1, -1))
    outline = f"M {x0} {top} L {x1} {top} L {x1} {top + depth} {edge} Z"
    return stripes + [svg.path(outline, fill="none", stroke=AWNING_LINE, width=4)]


def _window(x, y, w, h):
    return [
        svg.rect(x - 6, y + h - 4, w + 12, 18, 6, fill=WOOD, stroke=WOOD_LINE, width=3),
        svg.rect(x, y, w, h, 14, fill=GLASS, stroke=WALL_LINE, width=5),
        svg.path(f"M {x + w / 2} {y + 4} L {x + w / 2} {y + h - 4} M {x + 4} {y + h / 2} L {x + w - 4} {y + h / 2}",
                 stroke=WALL_LINE, width=4, fill="none"),
        svg.path(f"M {x + 14} {y + h / 2 - 12} L {x + 30} {y + 14}", stroke=WHITE, width=6, fill="none",
                 stroke_opacity="0.8"),
        *[svg.circle(x + 10 + i * (w - 20) / 4, y + h + 2, 8, fill=c, stroke="#FFFFFF", width=2)
          for i, c in enumerate(["#FF8FB1", "#FFD45E", "#B07BE0", "#FF8FB1", "#F6A93B"])],
    ]


def _bush(cx, cy, r, flowers):
    blobs = [(cx - r * 0.6, cy, r * 0.7), (cx + r * 0.6, cy, r * 0.7), (cx, cy - r * 0.35, r * 0.8)]
    return ([svg.circle(x, y, rr, fill="#8FCF6B", stroke="#72B552", width=4) for x, y, rr in blobs]
            + [svg.circle(x, y, rr - 4, fill="#8FCF6B") for x, y, rr in blobs]
            + [svg.circle(cx + dx, cy + dy, 7, fill=c, stroke=WHITE, width=2.5) for dx, dy, c in flowers])


def _background():
    ground = 500  # SVG y of the grass line (140 design points up)
    shop_x0, shop_x1, shop_top = 262, 698, 292
    door = (420, 372, 120, ground - 372)
    shop = [
        svg.rect(shop_x0, shop_top, shop_x1 - shop_x0, ground - shop_top + 6, 10, fill=WALL, stroke=WALL_LINE, width=5),
        svg.rect(shop_x0 + 4, ground - 34, shop_x1 - shop_x0 - 8, 36, 0, fill="#F8C4D3"),
        *_window(294, 352, 104, 92),
        *_window(562, 352, 104, 92),
        svg.rect(*door, 46, fill="#F8B4C8", stroke=WALL_LINE, width=5),
        svg.rect(door[0] + 14, door[1] + 14, door[2] - 28, door[3] - 14, 34, fill="#FBD5E0", stroke=WALL_LINE,
                 width=3),
        *_awning(shop_x0 - 18, shop_x1 + 18, shop_top - 20, 46),
        svg.rect(shop_x0 - 24, shop_top - 32, shop_x1 - shop_x0 + 48, 16, 8, fill=AWNING_LINE),
    ]
    grass_tufts = [svg.path(f"M {x} {ground + 4} l 6 -14 l 6 14", fill="none", stroke=GRASS_LINE, width=3)
                   for x in range(20, 960, 64)]
    return svg.document(960, 640, [
        svg.rect(0, 0, 960, 640, fill="url(#sky)"),
        *_confetti(),
        svg.path("M 0 430 C 120 370, 260 380, 380 430 C 520 360, 700 370, 820 420 C 880 400, 930 400, 960 410 "
                 f"L 960 {ground} L 0 {ground} Z", fill=HILL, stroke="#B3DE8F", width=4),
        *shop,
        svg.rect(0, ground, 960, 640 - ground, fill=GRASS),
        svg.path(f"M 0 {ground} L 960 {ground}", stroke=GRASS_LINE, width=5),
        svg.path(f"M 430 {ground} L 530 {ground} L 590 640 L 370 640 Z", fill=PATH, stroke="#EBCB9B", width=4),
        *[svg.ellipse(480 + dx, 560 + dy, 16, 7, fill="#F3DDB6") for dx, dy in ((-30, -30), (20, 10), (-10, 50))],
        *grass_tufts,
        *_bush(30, 486, 60, [(-30, -10, "#FF8FB1"), (10, -40, "#FFD45E"), (40, 0, "#FFFFFF")]),
        *_bush(930, 480, 64, [(-36, -20, "#FFD45E"), (0, -44, "#FF8FB1"), (30, 4, "#B07BE0")]),
        svg.ellipse(DOGS[1][0][0], 640 - DOGS[1][0][1] + 4, 100, 16, fill="url(#shade)"),
        svg.ellipse(DOGS[2][0][0], 640 - DOGS[2][0][1] + 4, 100, 16, fill="url(#shade)"),
    ], [svg.linear_gradient("sky", [("0", SKY_TOP, 1), ("0.7", SKY_LOW, 1), ("1", SKY_LOW, 1)]),
        svg.radial_gradient("shade", [("0", "#5E9A45", 0.45), ("1", "#5E9A45", 0)])])


# ---------------------------------------------------------------- the logo

_STROKE = 26
# Bubble letters: centre lines in a box 86 high (y down); the stroke gives them their body.
_LETTERS = {
    "P": (46, "M 0 86 L 0 0 L 24 0 C 52 0, 52 46, 24 46 L 0 46"),
    "U": (54, "M 0 0 L 0 52 C 0 92, 54 92, 54 52 L 54 0"),
    "Y": (58, "M 0 0 L 29 40 L 58 0 M 29 40 L 29 86"),
    "S": (50, "M 48 10 C 38 -4, 2 -2, 2 22 C 2 44, 48 38, 48 62 C 48 90, 8 90, 0 74"),
    "A": (56, "M 0 86 L 28 0 L 56 86 M 12 56 L 44 56"),
    "L": (44, "M 0 0 L 0 86 L 44 86"),
    "O": (56, "M 28 0 C 64 0, 64 86, 28 86 C -8 86, -8 0, 28 0 Z"),
    "N": (52, "M 0 86 L 0 0 L 52 86 L 52 0"),
}
_WORD_COLOURS = [("#FF8FB1", "#E0718F"), ("#F6A93B", "#D98A22"), ("#7BD35A", "#5DB33E"),
                 ("#4FB3E8", "#3A97CC"), ("#B07BE0", "#9661C9")]


def _word(text, x_centre, top, size, tilts=(), lifts=(), colours=None, gap=8):
    """Letters of TEXT as groups of strokes; SIZE is the letter height. Returns the layers from the back."""
    scale = size / 86
    stroke = _STROKE * scale
    widths = [_LETTERS[c][0] * scale + stroke for c in text]
    x = x_centre - (sum(widths) + gap * (len(text) - 1)) / 2
    placed = []
    for i, c in enumerate(text):
        w, d = _LETTERS[c]
        tilt = tilts[i] if i < len(tilts) else 0
        lift = lifts[i] if i < len(lifts) else 0
        transform = (f"translate({svg.num(x + stroke / 2)} {svg.num(top + lift)}) scale({svg.num(scale)}) "
                     f"rotate({tilt} {svg.num(w / 2)} 43)")
        placed.append((d, transform, colours[i % len(colours)] if colours else (WHITE, AWNING_LINE)))
        x += widths[i] + gap

    def layer(width, colour_of, **extra):
        return [svg.path(d, fill="none", stroke=colour_of(col), width=width, transform=t, **extra)
                for d, t, col in placed]

    base = _STROKE
    return {
        "sticker": layer(base + 26, lambda _: OUTLINE) + layer(base + 18, lambda _: WHITE),
        "letters": layer(base + 6, lambda col: col[1]) + layer(base, lambda col: col[0]),
        "shine": [svg.path(d, fill="none", stroke=WHITE, width=7, stroke_opacity="0.55",
                           transform=t + " translate(-4 -5)") for d, t, _ in placed],
    }


def _paw(cx, cy, r, colour, angle):
    pad = svg.ellipse(cx, cy + r * 0.35, r * 0.62, r * 0.5, fill=colour)
    toes = [svg.ellipse(cx + dx * r, cy + dy * r, r * 0.22, r * 0.28, fill=colour)
            for dx, dy in ((-0.62, -0.3), (-0.22, -0.66), (0.22, -0.66), (0.62, -0.3))]
    return svg.group([pad, *toes], transform=f"rotate({angle} {cx} {cy})")


def _bone(cx, cy, length, angle, fill=CREAM, line=BONE_LINE):
    half, knob = length / 2, length * 0.16

    def shapes(**paint):
        return [svg.rect(cx - half + knob, cy - knob * 0.75, length - 2 * knob, knob * 1.5, **paint)] + [
            svg.circle(cx + sx * (half - knob), cy + sy * knob * 0.8, knob, **paint)
            for sx in (-1, 1) for sy in (-1, 1)]
    return svg.group(shapes(fill=line, stroke=line, width=8) + shapes(fill=fill),
                     transform=f"rotate({angle} {cx} {cy})")


TITLE_SIZE = (620, 230)


def _title():
    w, _ = TITLE_SIZE
    puppy_word = _word("PUPPY", w / 2, 26, 92, tilts=(-7, 4, -3, 6, -5), lifts=(4, -4, 2, -6, 3),
                       colours=_WORD_COLOURS, gap=10)
    ribbon_y, ribbon_h, ribbon_w = 150, 62, 330
    rx = w / 2 - ribbon_w / 2
    ribbon = [
        svg.path(f"M {rx - 4} {ribbon_y + 12} L {rx - 62} {ribbon_y + 14} L {rx - 40} {ribbon_y + 42} "
                 f"L {rx - 62} {ribbon_y + 72} L {rx + 14} {ribbon_y + 72} Z",
                 fill=AWNING_LINE, stroke="#B95B7E", width=4),
        svg.path(f"M {rx + ribbon_w + 4} {ribbon_y + 12} L {rx + ribbon_w + 62} {ribbon_y + 14} "
                 f"L {rx + ribbon_w + 40} {ribbon_y + 42} L {rx + ribbon_w + 62} {ribbon_y + 72} "
                 f"L {rx + ribbon_w - 14} {ribbon_y + 72} Z", fill=AWNING_LINE, stroke="#B95B7E", width=4),
        svg.path(f"M {rx} {ribbon_y} C {w / 2 - 80} {ribbon_y - 12}, {w / 2 + 80} {ribbon_y - 12}, "
                 f"{rx + ribbon_w} {ribbon_y} "
                 f"L {rx + ribbon_w} {ribbon_y + ribbon_h} C {w / 2 + 80} {ribbon_y + ribbon_h - 12}, "
                 f"{w / 2 - 80} {ribbon_y + ribbon_h - 12}, {rx} {ribbon_y + ribbon_h} Z",
                 fill=AWNING, stroke="#B95B7E", width=5),
    ]
    salon = _word("SALON", w / 2, ribbon_y + 12, 38, gap=8, colours=[(WHITE, "#B95B7E")])
    return svg.document(*TITLE_SIZE, [svg.group([
        *puppy_word["sticker"],
        *ribbon,
        *salon["letters"],
        *puppy_word["letters"],
        *puppy_word["shine"],
        _bone(64, 78, 86, -28),
        _paw(566, 52, 34, "#C98E5A", 18),
        _paw(596, 128, 20, "#E0A878", -12),
    ], filter="url(#shadow)")], [svg.drop_shadow("shadow", dy=5, blur=3.5, opacity=0.3)])


# ---------------------------------------------------------------- buttons


def _disk_button(diameter, fill, line, pictogram=(), margin=8):
    """A round saturated disk with a soft shadow; PICTOGRAM is drawn centred on (0, 0)."""
    size = diameter + 2 * margin
    c, cy, r = size / 2, size / 2 - 2, diameter / 2
    return svg.document(size, size, [svg.group([
        svg.circle(c, cy, r - 2, fill=fill, stroke=line, width=4),
        svg.ellipse(c, cy - r * 0.48, r * 0.6, r * 0.3, fill=WHITE, fill_opacity="0.25"),
        svg.group(list(pictogram), transform=f"translate({svg.num(c)} {svg.num(cy)})"),
    ], filter="url(#shadow)")], [svg.drop_shadow("shadow", dy=3, blur=2.5, opacity=0.35)])


def disk_centre(diameter, margin=8):
    """The disk's centre in the sprite's own space (y up)."""
    size = diameter + 2 * margin
    return (size / 2, flip(size, size / 2 - 2))


PLAY_DISK = 132
RATE_DISK = 76
# Small enough to sit beside the rate-us button where the game puts both, their boxes apart.
MORE_DISK, MORE_MARGIN = 62, 6
PRIVACY_DISK = 56
PICK_DISK = 84  # the popup's yes and no


def _triangle():
    return svg.document(64, 68, [
        svg.path("M 14 8 C 10 6, 8 9, 8 14 L 8 54 C 8 59, 11 62, 15 59 L 56 38 C 60 36, 60 32, 56 30 Z",
                 fill=WHITE, stroke=WHITE, width=6),
    ])


def _white_star():
    return svg.document(48, 48, [svg.path(svg.star_path(24, 25, 21, 9.5), fill=WHITE, stroke=WHITE, width=4)])


def _heart_path(cx, cy, s):
    return (f"M {svg.num(cx)} {svg.num(cy + s * 0.9)} C {svg.num(cx - s * 1.3)} {svg.num(cy + s * 0.1)}, "
            f"{svg.num(cx - s * 1.0)} {svg.num(cy - s * 1.0)}, {svg.num(cx)} {svg.num(cy - s * 0.45)} "
            f"C {svg.num(cx + s * 1.0)} {svg.num(cy - s * 1.0)}, {svg.num(cx + s * 1.3)} {svg.num(cy + s * 0.1)}, "
            f"{svg.num(cx)} {svg.num(cy + s * 0.9)} Z")


def _rate_button():
    return _disk_button(RATE_DISK, RATE, RATE_LINE, [
        svg.path(_heart_path(16, 15, 11), fill="#FFD1DF", stroke="#FFFFFF", width=2.5)])


def _more_icon():
    # Four little rounded tiles: "more games".
    tiles = [svg.rect(x, y, 17, 17, 5, fill=WHITE) for x in (2, 23) for y in (2, 23)]
    return svg.document(42, 42, tiles)


def _privacy_button():
    shield = "M 0 -17 L 14 -11 C 14 4, 8 12, 0 17 C -8 12, -14 4, -14 -11 Z"
    return _disk_button(PRIVACY_DISK, PRIVACY, PRIVACY_LINE, [
        svg.path(shield, fill=WHITE, stroke=WHITE, width=3),
        svg.path("M -6 0 L -1 5 L 7 -5", fill="none", stroke=PRIVACY, width=3.5)], margin=6)


def _check():
    return [svg.path("M -18 1 L -6 13 L 18 -13", fill="none", stroke=WHITE, width=10)]


def _cross():
    return [svg.path("M -14 -14 L 14 14 M 14 -14 L -14 14", fill="none", stroke=WHITE, width=10)]


# ---------------------------------------------------------------- puppies


def _collar(colour, line):
    return svg.document(124, 52, [
        svg.path("M 8 10 C 40 30, 84 30, 116 10 L 116 24 C 84 44, 40 44, 8 24 Z", fill=colour, stroke=line, width=4),
        *[svg.circle(x, 24 + (8 if 30 < x < 94 else 4), 2.5, fill=WHITE, fill_opacity="0.8")
          for x in (24, 44, 80, 100)],
        svg.circle(62, 40, 10, fill=STAR, stroke=STAR_LINE, width=3),
        svg.path(_heart_path(62, 40, 4.5), fill=STAR_LINE),
    ])


def _bow():
    return svg.document(96, 60, [
        svg.path("M 48 30 C 30 6, 6 6, 8 30 C 6 54, 30 54, 48 30 Z", fill="#FF8FB1", stroke="#E0718F", width=4),
        svg.path("M 48 30 C 66 6, 90 6, 88 30 C 90 54, 66 54, 48 30 Z", fill="#FF8FB1", stroke="#E0718F", width=4),
        svg.path("M 20 22 C 26 18, 32 18, 36 24", fill="none", stroke=WHITE, width=4, stroke_opacity="0.6"),
        svg.circle(48, 30, 11, fill="#FFB3C9", stroke="#E0718F", width=4),
    ])


# ---------------------------------------------------------------- the rate-us popup


def _panel():
    w, h = PANEL_SIZE
    stars = [svg.path(svg.star_path(w / 2 + (i - 2) * 78, 70 - (12 if i == 2 else 6 if i in (1, 3) else 0), 30, 13),
                      fill=STAR, stroke=STAR_LINE, width=4) for i in range(5)]
    shines = [svg.circle(w / 2 + (i - 2) * 78 - 8, 62 - (12 if i == 2 else 6 if i in (1, 3) else 0), 4,
                         fill=WHITE, fill_opacity="0.8") for i in range(5)]
    return svg.document(w + 16, h + 20, [svg.group([
        svg.rect(8, 6, w, h, 40, fill=CREAM, stroke=BONE_LINE, width=8),
        svg.rect(24, 22, w - 32, h - 32, 30, fill="none", stroke="#F5DDB5", width=4, stroke_dasharray="2 14"),
        *stars, *shines,
        svg.path(_heart_path(w / 2 + 8, 220, 118), fill=HEART, stroke=HEART_LINE, width=6),
        svg.path(_heart_path(w / 2 - 26, 170, 22), fill=WHITE, fill_opacity="0.35"),
    ], filter="url(#shadow)")], [svg.drop_shadow("shadow", dy=6, blur=5, opacity=0.3)])


def _dim():
    return svg.document(960, 640, [svg.rect(0, 0, 960, 640, fill=FRAME_DARK)])


# ---------------------------------------------------------------- shared pieces


def _black_frame():
    """A soft dark rim around the screen with a clear middle: it frames every screen, covers nothing."""
    inner = svg.rect(7, 7, 946, 626, 26, fill="#000000")
    mask = (f'<mask id="rim">{svg.rect(0, 0, 960, 640, fill="#FFFFFF")}'
            f'<g filter="url(#soft)">{inner}</g></mask>')
    return svg.document(960, 640, [svg.rect(0, 0, 960, 640, fill=FRAME_DARK, fill_opacity="0.75", mask="url(#rim)")],
                        ['<filter id="soft" x="-5%" y="-5%" width="110%" height="110%">'
                         '<feGaussianBlur stdDeviation="3.5"/></filter>', mask])


def _sparkle():
    """A soft white four-pointed twinkle; the particle colours tint it."""
    star = "M 32 4 C 35 24, 40 29, 60 32 C 40 35, 35 40, 32 60 C 29 40, 24 35, 4 32 C 24 29, 29 24, 32 4 Z"
    return svg.document(64, 64, [
        svg.circle(32, 32, 20, fill="url(#glow)"),
        svg.path(star, fill=WHITE),
        svg.circle(32, 32, 5, fill=WHITE),
    ], [svg.radial_gradient("glow", [("0", WHITE, 0.8), ("1", WHITE, 0)])])


def _trail_star():
    """The finger's sparkle: the game's twinkle, light yellow in a golden outline over a warm glow, so
    that it shows on every room's pastel; the particle colours tint it."""
    return svg.document(64, 64, [
        svg.circle(32, 32, 26, fill="url(#warm)"),
        svg.sparkle(32, 32, 24, "#FFF3B0", "#F6A93B"),
        svg.circle(32, 32, 4.5, fill=WHITE),
    ], [svg.radial_gradient("warm", [("0", "#FFD36B", 0.7), ("1", "#FFD36B", 0)])])


# ---------------------------------------------------------------- all of them


def pictures(ctx):
    """Draws every picture of the title, and the dark frame and the sparkle every screen shares."""
    drawings = {
        "bg": _background(), "cloud": _cloud(), "sun": _sun(), "bubble": _bubble(), "title": _title(),
        "playBtn": _disk_button(PLAY_DISK, PLAY, PLAY_LINE), "playTriangle": _triangle(),
        "rateUs": _rate_button(), "rateStar": _white_star(),
        "moreFun": _disk_button(MORE_DISK, MORE, MORE_LINE, margin=MORE_MARGIN), "moreIcon": _more_icon(),
        "privacy": _privacy_button(),
        "collarRed": _collar("#F26B6B", "#D04F55"), "collarBlue": _collar("#6EC3F0", "#3A97CC"), "bow": _bow(),
        "panel": _panel(), "dim": _dim(),
        "yes": _disk_button(PICK_DISK, YES, YES_LINE, _check()), "no": _disk_button(PICK_DISK, NO, NO_LINE, _cross()),
    }
    for name, drawing in drawings.items():
        ctx.picture(image(name), drawing)
    ctx.picture("black.png", _black_frame())
    ctx.picture("particles/sparkle.png", _sparkle())
    ctx.picture("particles/trail.png", _trail_star())

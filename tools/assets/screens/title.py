"""The title screen (mainMenu.csb) and what it shows: a pastel salon shop front under a sunny sky, two
puppies, the "Puppy Salon" logo, a bouncy play button, the rate-us button and its popup
(rateusland.csb), plus the pieces every screen shares: the dark frame black.png, the finger sparkle
trail particles/moveParticle.plist and the greetings.

Each button, the title and the puppies are built once here and written twice: as a child of the
mainMenu.csb root and as the root of its own file (MainplayBtn.csb, ...), whose timeline runs on that
child in the game, so its tracks are relative to the child ("" is the child itself). Frame 0 of every
one of these timelines is the pose before its slide-in: the screen holds it until "inComing" plays.

The game moves "rateUs" to (530, 5) and "moreFun" to (615, 5) and hides "moreFun" and "privacybtn";
so their timelines never key the position of "rateUs", nor anything of "moreFun" itself.
"""
import math

import puppy
import sounds
import svg
from scenefile import Node, Timeline

FOLDER = "title"
OUTLINE = "#C97A93"
WHITE = "#FFFFFF"
SKY_TOP = "#A9DDF3"
SKY_LOW = "#E3F5FB"
GRASS = "#A8DB84"
GRASS_LINE = "#8CC46A"
HILL = "#C8EAA8"
WALL = "#FBD5E0"
WALL_LINE = "#E9A3B8"
AWNING = "#F28DB2"
AWNING_LINE = "#D96F96"
WOOD = "#E8B86B"
WOOD_LINE = "#C99A4E"
GLASS = "#CDEFF5"
GLASS_LINE = "#9FD9E8"
PATH = "#FCE9C8"
CREAM = "#FFF6E6"
BONE_LINE = "#E8B86B"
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

# Where things stand on the title, design points (y up).
PLAY_AT = (480, 250)
TITLE_AT = (480, 500)
TITLE_DROP = 330  # how far above its place the title waits before it drops in
RATE_AT = (530, 5)  # where the game puts "rateUs"
MORE_AT = (615, 5)  # where the game puts "moreFun"
PRIVACY_AT = (46, 594)
# Feet, scale, mirrored, resting head tilt: the second puppy faces the other way and tilts its head.
DOGS = {1: ((165, 84), 0.85, False, 0), 2: ((805, 84), 0.85, True, 7)}
CLOUDS = [(120, 560, 1.0, 40), (330, 612, 0.65, -30), (700, 600, 0.75, 34), (868, 480, 0.9, -26)]  # x, y, scale, drift
BUBBLES = [(60, 0.1, 0.8), (300, 0.55, 0.55), (395, 0.3, 0.45), (610, 0.8, 0.5), (690, 0.2, 0.7),
           (920, 0.65, 0.85), (240, 0.9, 0.6)]  # x, phase of the rise, scale
MAIN_LOOP = 480  # frames of the idle loop of the whole screen (8 s)

# The rate-us popup, in the screen's space (the game centres its 960 x 640 root on the screen).
PANEL_AT = (480, 330)
PANEL_SIZE = (560, 380)
YES_AT = (340, 200)
NO_AT = (620, 200)
DIM_OPACITY = 150


def image(name):
    return f"{FOLDER}/{name}.png"


def _flip(size, y):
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


def _disk_centre(diameter, margin=8):
    """The disk's centre in the sprite's own space (y up)."""
    size = diameter + 2 * margin
    return (size / 2, _flip(size, size / 2 - 2))


PLAY_DISK = 132
RATE_DISK = 76
MORE_DISK = 76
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


def _play_button():
    cx, cy = _disk_centre(PLAY_DISK)
    burst = Node("playexp", "Particle", file="particles/playBurst.plist", pos=(32, 34))
    play = Node("play", "Sprite", image=image("playTriangle"), pos=(cx + 5, cy), children=[burst])
    return Node("playBtn", "Sprite", image=image("playBtn"), pos=PLAY_AT, z=5, children=[play])


def _rate_us():
    cx, cy = _disk_centre(RATE_DISK)
    star = Node("star", "Sprite", image=image("rateStar"), pos=(cx - 4, cy + 4))
    return Node("rateUs", "Sprite", image=image("rateUs"), pos=RATE_AT, anchor=(0.5, 0), z=6, children=[star])


def _more_fun():
    cx, cy = _disk_centre(MORE_DISK)
    icon = Node("icon", "Sprite", image=image("moreIcon"), pos=(cx, cy))
    return Node("moreFun", "Sprite", image=image("moreFun"), pos=MORE_AT, anchor=(0.5, 0), z=6, children=[icon])


def _privacy():
    return Node("privacybtn", "Sprite", image=image("privacy"), pos=PRIVACY_AT, z=6)


def _title_node():
    return Node("title", "Sprite", image=image("title"), pos=TITLE_AT, z=4)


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


def _dog(number):
    feet, scale, mirrored, tilt = DOGS[number]
    dog = puppy.rig(name=f"Dog{number}", pos=feet, scale=(-scale if mirrored else scale, scale))
    dog.z = 3
    dog.find("head").rotation = tilt
    collar = "collarBlue" if mirrored else "collarRed"
    dog.add(Node("collar", "Sprite", image=image(collar), pos=(0, 122), z=3))
    if mirrored:
        dog.find("head").add(Node("bow", "Sprite", image=image("bow"), pos=(150, 170), rotation=-16, z=3))
    return dog


# ---------------------------------------------------------------- the screen


def _main_tree():
    root = Node("root", size=(960, 640), children=[
        Node("bg", "Sprite", image=image("bg"), pos=(480, 320)),
        Node("sun", "Sprite", image=image("sun"), pos=(880, 560), scale=0.7, z=1),
        Node("clouds", z=1, children=[
            Node(f"cloud{i}", "Sprite", image=image("cloud"), pos=(x, y), scale=s)
            for i, (x, y, s, _) in enumerate(CLOUDS)]),
        Node("bubbles", z=2, children=[
            Node(f"bubble{i}", "Sprite", image=image("bubble"), pos=(x, _bubble_y(phase)), scale=s, opacity=210)
            for i, (x, phase, s) in enumerate(BUBBLES)]),
        _dog(1),
        _dog(2),
        _title_node(),
        _play_button(),
        _rate_us(),
        _more_fun(),
        _privacy(),
    ])
    return root


def _bubble_y(rise):
    """Height of a bubble RISE of the way up: from just below the screen to just above it."""
    return -40 + 720 * rise


def _main_timeline():
    """"ani": clouds and the sun sway to and fro, bubbles rise and come round again."""
    t = Timeline()
    half = MAIN_LOOP // 2
    for i, (x, y, _, drift) in enumerate(CLOUDS):
        t.key(f"clouds/cloud{i}", "position", 0, (x, y))
        t.key(f"clouds/cloud{i}", "position", half, (x + drift, y + 6), "inout")
        t.key(f"clouds/cloud{i}", "position", MAIN_LOOP, (x, y), "inout")
    t.keys("sun", "rotation", [(0, 0), (half // 2, 8), (half, 0), (half + half // 2, -8), (MAIN_LOOP, 0)], "inout")
    t.keys("sun", "scale", [(0, 0.7), (half, 0.76), (MAIN_LOOP, 0.7)], "inout")
    for i, (x, phase, _) in enumerate(BUBBLES):
        node = f"bubbles/bubble{i}"
        wrap = round(MAIN_LOOP * (1 - phase))  # the frame the bubble leaves the top
        frames = sorted((set(range(0, MAIN_LOOP + 1, 30)) | {wrap, wrap + 1}) - {MAIN_LOOP + 1})
        for frame in frames:
            rise = phase + frame / MAIN_LOOP
            if frame > wrap:
                rise -= 1
            sway = 12 * math.sin(2 * math.pi * 4 * frame / MAIN_LOOP + i)
            t.key(node, "position", frame, (x + sway, _bubble_y(rise)), "step" if frame == wrap + 1 else "linear")
    t.animation("ani", 0, MAIN_LOOP)
    return t


def _scale_pairs(t):
    """Writes every scale key as (sx, sy), so that a track never mixes a number with a pair."""
    for (node, prop), keys in t.tracks.items():
        if prop == "scale":
            for frame, (value, ease) in keys.items():
                if not isinstance(value, tuple):
                    keys[frame] = ((value, value), ease)
    return t


def _pop_in(t, node, first, rest=1.0, overshoot=1.18):
    """Scale from 0 with an overshoot and a settle, 36 frames from FIRST."""
    t.key(node, "scale", first, 0)
    t.key(node, "scale", first + 18, rest * overshoot, "out")
    t.key(node, "scale", first + 27, rest * 0.92, "inout")
    t.key(node, "scale", first + 36, rest, "inout")


def _play_timeline():
    """inComing 0-48 (spins and pops in), ani 60-150 (a happy heartbeat), outGoing 170-220 (pops away)."""
    t = Timeline()
    _pop_in(t, "", 0)
    t.key("", "scale", 48, 1)
    t.key("", "rotation", 0, -120)
    t.key("", "rotation", 24, 8, "out")
    t.key("", "rotation", 36, 0, "inout")
    t.keys("", "scale", [(60, 1), (70, (1.1, 0.92)), (80, (0.95, 1.06)), (90, (1.04, 0.98)), (100, 1), (150, 1)],
           "inout")
    t.keys("play", "scale", [(60, 1), (74, 1), (84, 1.15), (96, 1), (150, 1)], "inout")
    t.keys("", "scale", [(170, 1), (176, (1.12, 0.86)), (186, 1.3)], "out")
    t.keys("", "scale", [(200, 1.3), (214, 0), (220, 0)], "in")
    t.animation("inComing", 0, 48)
    t.animation("ani", 60, 150)
    t.animation("outGoing", 170, 220)
    return t


def _title_timeline():
    """inComing 0-60 (drops from above and bounces), ani 80-260 (gentle wobble), touchani 280-330 (jiggle)."""
    x, y = TITLE_AT
    t = Timeline()
    t.key("", "position", 0, (x, y + TITLE_DROP))
    t.key("", "position", 30, (x, y), "in")
    t.key("", "position", 42, (x, y + 26), "out")
    t.key("", "position", 52, (x, y), "in")
    t.key("", "position", 57, (x, y + 6), "out")
    t.key("", "position", 60, (x, y), "in")
    t.keys("", "scale", [(0, (0.92, 1.08)), (28, (0.92, 1.08))])
    t.keys("", "scale", [(32, (1.12, 0.86)), (42, (0.96, 1.04)), (52, (1.04, 0.96)), (60, 1)], "inout")
    t.keys("", "rotation", [(80, 0), (125, 2.5), (170, 0), (215, -2.5), (260, 0)], "inout")
    t.keys("", "scale", [(80, 1), (170, 1.03), (260, 1)], "inout")
    t.keys("", "scale", [(280, 1), (285, (1.16, 0.86)), (292, (0.88, 1.12)), (299, (1.08, 0.94)),
                         (306, (0.96, 1.04)), (314, 1), (330, 1)], "inout")
    t.keys("", "rotation", [(280, 0), (287, -6), (294, 6), (301, -4), (308, 2), (316, 0), (330, 0)], "inout")
    t.animation("inComing", 0, 60)
    t.animation("ani", 80, 260)
    t.animation("touchani", 280, 330)
    return t


def _rate_timeline():
    """inComing 0-36 (pops up from the bottom edge), ani 50-170 (a little rock and a twinkle every 2 s)."""
    t = Timeline()
    _pop_in(t, "", 0)
    t.keys("", "rotation", [(50, 0), (60, -9), (70, 9), (80, -5), (90, 0), (170, 0)], "inout")
    t.keys("star", "scale", [(0, 1), (50, 1), (96, 1), (106, 1.3), (118, 1), (170, 1)], "inout")
    t.keys("star", "rotation", [(50, 0), (96, 0), (104, -16), (112, 16), (120, 0), (170, 0)], "inout")
    t.animation("inComing", 0, 36)
    t.animation("ani", 50, 170)
    return t


def _more_timeline():
    """Only the inner icon moves: the game keeps the button itself hidden at scale 0."""
    t = Timeline()
    _pop_in(t, "icon", 0)
    t.keys("icon", "rotation", [(50, 0), (62, -12), (74, 12), (86, 0), (170, 0)], "inout")
    t.animation("inComing", 0, 36)
    t.animation("ani", 50, 170)
    return t


BREATH = (0, 72)
ANI1 = (100, 250)
ANI2 = (280, 430)
EAR_REST = 10


class _Pose:
    """Where a puppy rests: its feet, its (possibly mirrored) scale, its head's tilt."""

    def __init__(self, number):
        self.feet, s, mirrored, self.tilt = DOGS[number]
        self.scale = (-s if mirrored else s, s)


def _rest(t, frame, pose):
    """Keys the puppy's resting pose at FRAME, so that every idle starts and ends alike."""
    for node, prop, value in (("", "position", pose.feet), ("", "scale", pose.scale), ("body", "scale", (1, 1)),
                              ("head", "position", (0, 140)), ("head", "rotation", pose.tilt),
                              ("head/earL", "rotation", EAR_REST), ("head/earR", "rotation", -EAR_REST),
                              ("head/eyes", "scale", (1, 1)), ("tail", "rotation", 0)):
        t.key(node, prop, frame, value, "inout")


def _breathing(t):
    first, last = BREATH
    mid = (first + last) // 2
    t.keys("body", "scale", [(first, (1, 1)), (mid, (1.025, 1.04)), (last, (1, 1))], "inout")
    t.keys("head", "position", [(first, (0, 140)), (mid, (0, 146)), (last, (0, 140))], "inout")
    t.keys("head/earL", "rotation", [(first, EAR_REST), (mid, EAR_REST + 4), (last, EAR_REST)], "inout")
    t.keys("head/earR", "rotation", [(first, -EAR_REST), (mid, -EAR_REST - 4), (last, -EAR_REST)], "inout")


def _blink(t, frame):
    t.key("head/eyes", "scale", frame, (1, 1))
    t.key("head/eyes", "scale", frame + 4, (1.04, 0.1), "out")
    t.key("head/eyes", "scale", frame + 9, (1, 1), "in")


def _wag_and_tilt(t, first, last, pose, tilt):
    """A happy wag with the head tilted, a blink, the ears pricking up."""
    _rest(t, first, pose)
    for i, frame in enumerate(range(first + 8, last - 20, 9)):
        t.key("tail", "rotation", frame, 30 if i % 2 else -22, "inout")
    t.key("tail", "rotation", last - 12, 0, "inout")
    t.key("head", "rotation", first + 22, pose.tilt + tilt, "inout")
    t.key("head", "rotation", last - 40, pose.tilt + tilt, "inout")
    t.key("head/earL", "rotation", first + 22, EAR_REST + (16 if tilt > 0 else -4), "inout")
    t.key("head/earR", "rotation", first + 22, -EAR_REST + (4 if tilt > 0 else -16), "inout")
    t.key("head/earL", "rotation", last - 40, EAR_REST + (16 if tilt > 0 else -4), "inout")
    t.key("head/earR", "rotation", last - 40, -EAR_REST + (4 if tilt > 0 else -16), "inout")
    _blink(t, first + 60)
    _rest(t, last, pose)


def _hop(t, first, last, pose, hops):
    """Little hops with a squash on each landing, ears flopping, tail up."""
    _rest(t, first, pose)
    sx, sy = pose.scale
    x, y = pose.feet
    step = 34
    start = first + 10
    for h in range(hops):
        s = start + h * step
        t.key("", "scale", s, (sx * 1.08, sy * 0.9), "inout")
        t.key("", "scale", s + 6, (sx * 0.95, sy * 1.06), "out")
        t.key("", "scale", s + 24, (sx, sy), "inout")
        t.key("", "scale", s + 30, (sx * 1.08, sy * 0.9), "in")
        t.key("", "position", s + 4, (x, y), "inout")
        t.key("", "position", s + 15, (x, y + 38), "out")
        t.key("", "position", s + 28, (x, y), "in")
        t.key("head/earL", "rotation", s + 15, EAR_REST - 6, "out")
        t.key("head/earR", "rotation", s + 15, -EAR_REST + 6, "out")
        t.key("head/earL", "rotation", s + 26, EAR_REST + 30, "out")
        t.key("head/earR", "rotation", s + 26, -EAR_REST - 30, "out")
        t.key("tail", "rotation", s + 15, 24, "inout")
    end_hops = start + hops * step
    t.key("", "scale", end_hops + 8, (sx, sy), "out")
    t.key("head/earL", "rotation", end_hops + 14, EAR_REST, "inout")
    t.key("head/earR", "rotation", end_hops + 14, -EAR_REST, "inout")
    t.key("tail", "rotation", end_hops + 14, -16, "inout")
    t.keys("head", "rotation", [(end_hops + 4, pose.tilt - 6), (end_hops + 24, pose.tilt + 6),
                                (end_hops + 40, pose.tilt)], "inout")
    _blink(t, end_hops + 30)
    _rest(t, last, pose)


def _dog_timeline(number):
    """Breathing 0-72 (1.2 s), ani1 100-250 and ani2 280-430 (2.5 s each), each from rest back to rest."""
    pose = _Pose(number)
    t = Timeline()
    _breathing(t)
    # The two puppies do different things at the same time: dog 1's ani1 runs beside dog 2's ani2.
    if number == 1:
        _wag_and_tilt(t, *ANI1, pose, tilt=10)
        _hop(t, *ANI2, pose, hops=2)
    else:
        _hop(t, *ANI1, pose, hops=1)
        _wag_and_tilt(t, *ANI2, pose, tilt=-14)
    t.animation("Breathing", *BREATH)
    t.animation("ani1", *ANI1)
    t.animation("ani2", *ANI2)
    return t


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


def _puppy_face(pos, scale):
    head = Node("face", "Sprite", image=puppy.image("head"), pos=pos, scale=scale, children=[
        Node("eyes", "Sprite", image=puppy.image("eyes"), pos=(110, 90)),
        Node("earL", "Sprite", image=puppy.image("ear"), pos=(24, 132), anchor=(0.35, 0.9), z=-1, rotation=16),
        Node("earR", "Sprite", image=puppy.image("ear"), pos=(196, 132), anchor=(0.65, 0.9), z=-1, rotation=-16,
             flipX=True),
    ])
    return head


def _dim():
    return svg.document(960, 640, [svg.rect(0, 0, 960, 640, fill=FRAME_DARK)])


def _rateus_tree():
    w, h = PANEL_SIZE
    px, py = PANEL_AT
    panel_w, panel_h = w + 16, h + 20
    # Panel-space: the heart sits under the stars; the face on the heart.
    face = _puppy_face((panel_w / 2, _flip(panel_h, 200)), 0.78)
    return Node("root", size=(960, 640), children=[
        Node("dim", "Sprite", image=image("dim"), pos=(480, 320), opacity=0),
        Node("panel", "Sprite", image=image("panel"), pos=(px, py), scale=0, z=1, children=[face]),
        Node("yes", "Sprite", image=image("yes"), pos=YES_AT, scale=0, z=2),
        Node("no", "Sprite", image=image("no"), pos=NO_AT, scale=0, z=2),
    ])


def _rateus_timeline():
    """rateusShow 0-30 (the panel pops in, then the buttons), rateusout 40-70 (all shrink away); frame 0
    and the end of rateusout are closed: nothing there has a size, so nothing can be touched."""
    t = Timeline()
    t.keys("dim", "opacity", [(0, 0), (12, DIM_OPACITY), (30, DIM_OPACITY)])
    t.key("panel", "scale", 0, 0)
    t.key("panel", "scale", 14, 1.08, "out")
    t.key("panel", "scale", 22, 1, "inout")
    t.key("panel", "scale", 30, 1)
    for name in ("yes", "no"):
        t.key(name, "scale", 0, 0)
        t.key(name, "scale", 10, 0)
        t.key(name, "scale", 20, 1.15, "out")
        t.key(name, "scale", 27, 1, "inout")
        t.key(name, "scale", 30, 1)
        t.key(name, "scale", 40, 1)
        t.key(name, "scale", 45, 1.12, "out")
        t.key(name, "scale", 54, 0, "in")
        t.key(name, "scale", 70, 0)
    t.key("panel", "scale", 40, 1)
    t.key("panel", "scale", 48, 1.06, "out")
    t.key("panel", "scale", 62, 0, "in")
    t.key("panel", "scale", 70, 0)
    t.keys("dim", "opacity", [(40, DIM_OPACITY), (64, 0), (70, 0)])
    t.animation("rateusShow", 0, 30)
    t.animation("rateusout", 40, 70)
    return t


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


def trail_particles(texture="particles/trail.png"):
    """The finger's trail on the title and in the levels: golden sparkles that fall and turn pink."""
    return dict(texture=texture, duration=-1, maxParticles=60, emissionRate=45,
                life=(0.55, 0.15), angle=(90, 180), speed=(50, 25), gravity=(0, -70), positionVariance=(8, 8),
                startSize=(38, 10), endSize=(10, 4), startSpin=(0, 45), endSpin=(140, 60),
                startColor=(1, 1, 1, 1), startColorVariance=(0, 0.08, 0.2, 0),
                endColor=(1, 0.7, 0.85, 0), blend="normal")


def _burst_particles():
    return dict(texture="particles/sparkle.png", duration=0.15, maxParticles=40, emissionRate=260,
                life=(0.55, 0.15), angle=(90, 180), speed=(260, 80), gravity=(0, -260), positionVariance=(10, 10),
                startSize=(34, 10), endSize=(8, 4), startSpin=(0, 90), endSpin=(200, 90),
                startColor=(1, 0.95, 0.6, 1), startColorVariance=(0, 0.05, 0.4, 0),
                endColor=(0.95, 0.75, 1, 0), blend="additive")


# ---------------------------------------------------------------- build


def build(ctx):
    pictures = {
        "bg": _background(), "cloud": _cloud(), "sun": _sun(), "bubble": _bubble(), "title": _title(),
        "playBtn": _disk_button(PLAY_DISK, PLAY, PLAY_LINE), "playTriangle": _triangle(),
        "rateUs": _rate_button(), "rateStar": _white_star(),
        "moreFun": _disk_button(MORE_DISK, MORE, MORE_LINE), "moreIcon": _more_icon(),
        "privacy": _privacy_button(),
        "collarRed": _collar("#F26B6B", "#D04F55"), "collarBlue": _collar("#6EC3F0", "#3A97CC"), "bow": _bow(),
        "panel": _panel(), "dim": _dim(),
        "yes": _disk_button(PICK_DISK, YES, YES_LINE, _check()), "no": _disk_button(PICK_DISK, NO, NO_LINE, _cross()),
    }
    for name, drawing in pictures.items():
        ctx.picture(image(name), drawing)
    ctx.picture("black.png", _black_frame())
    ctx.picture("particles/sparkle.png", _sparkle())
    ctx.picture("particles/trail.png", _trail_star())
    ctx.particles("particles/moveParticle.plist", **trail_particles())
    ctx.particles("particles/playBurst.plist", **_burst_particles())

    root = _main_tree()
    ctx.scene("mainMenu.csb", root, _scale_pairs(_main_timeline()))
    for file, node, timeline in (("MainplayBtn.csb", "playBtn", _play_timeline()),
                                 ("Maintitle.csb", "title", _title_timeline()),
                                 ("Mainrateus.csb", "rateUs", _rate_timeline()),
                                 ("MainmoreFun.csb", "moreFun", _more_timeline()),
                                 ("MainDog1.csb", "Dog1", _dog_timeline(1)),
                                 ("MainDog2.csb", "Dog2", _dog_timeline(2))):
        ctx.scene(file, root.find(node), _scale_pairs(timeline))
    ctx.scene("rateusland.csb", _rateus_tree(), _scale_pairs(_rateus_timeline()))

    sounds.speech(ctx.output("sounds/welcome.mp3"), "Welcome to Puppy Salon!")
    sounds.speech(ctx.output("welcome.mp3"), "Hello! Let's make the puppy pretty!")

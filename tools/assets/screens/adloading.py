"""The ad loading overlay's pictures (promotion/Adloading/): a full-screen picture of the puppy playing
with a ball under "Loading...", the bar's cream track and its striped orange fill.

The game centres the track and the fill at (480, 102.4) and shows the fill as a progress bar growing
from its left edge, so both pictures are the same size and the fill sits inside the track's border.
"""
import puppy
import svg
from screens.selection import puppy_drawing
from palette import BORDER, CREAM, FILL, FILL_LIGHT, WHITE

FOLDER = "promotion/Adloading"
SKY_TOP, SKY_BOTTOM = "#E6DDF7", "#FDE6EE"
FLOOR, FLOOR_LINE = "#F8D2DF", "#EDB3C7"
TEXT, TEXT_LINE = "#B07BE0", "#FFFFFF"
FILL_LINE = "#D98C22"
BAR = (420, 36)
BAR_Y = 640 - 102.4  # the bar's centre, from the top of the picture
INSET = 6  # the fill's gap to the track's edge


def _background():
    dog = puppy.rig(pos=(430, 196))
    dog.find("head").rotation = 8
    dog.find("tail").rotation = 24
    dog_shapes, defs = puppy_drawing(dog, 640, "pup")
    ball = [svg.circle(640, 430, 46, fill="#7FC8F0", stroke="#5AAAD6", width=5),
            svg.path("M 600 408 C 630 428, 660 428, 684 410 M 598 448 C 630 466, 660 466, 682 452", fill="none",
                     stroke=WHITE, width=7),
            svg.ellipse(624, 408, 12, 7, fill=WHITE, fill_opacity="0.6")]
    stars = [_twinkle(x, y, r) for x, y, r in ((170, 150, 18), (800, 120, 14), (110, 330, 10), (860, 300, 16),
                                                (300, 90, 10), (660, 70, 11))]
    prints = [_paw(x, y, a) for x, y, a in ((150, 470, -20), (220, 440, 10), (760, 470, 20), (830, 440, -10))]
    label = (f'<text x="480" y="{BAR_Y - 44}" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" '
             f'font-size="34" fill="{TEXT}" stroke="{TEXT_LINE}" stroke-width="6" paint-order="stroke" '
             f'stroke-linejoin="round">Loading...</text>')
    return svg.document(960, 640, [
        svg.rect(0, 0, 960, 640, fill="url(#sky)"),
        svg.ellipse(480, 290, 360, 240, fill="url(#glow)"),
        *stars,
        svg.rect(0, 430, 960, 210, fill=FLOOR),
        svg.path("M 0 430 L 960 430", stroke=FLOOR_LINE, width=5),
        *prints,
        svg.ellipse(440, 446, 130, 16, fill="#E3A3BA", fill_opacity="0.6"),
        svg.ellipse(640, 480, 44, 8, fill="#E3A3BA", fill_opacity="0.6"),
        *dog_shapes, *ball,
        label,
    ], [svg.linear_gradient("sky", [("0", SKY_TOP, 1), ("1", SKY_BOTTOM, 1)]),
        svg.radial_gradient("glow", [("0", WHITE, 0.85), ("1", WHITE, 0)]), *defs])



def _twinkle(cx, cy, r):
    k = r * 0.3
    return svg.path(f"M {cx} {cy - r} Q {cx + k} {cy - k} {cx + r} {cy} Q {cx + k} {cy + k} {cx} {cy + r} "
                    f"Q {cx - k} {cy + k} {cx - r} {cy} Q {cx - k} {cy - k} {cx} {cy - r} Z", fill="#FFF3B0",
                    stroke="#F6CF5E", width=2)


def _paw(x, y, angle):
    colour = "#EDB3C7"
    toes = [svg.ellipse(x + dx, y + dy, 6, 8, fill=colour) for dx, dy in ((-18, -14), (-7, -24), (7, -24), (18, -14))]
    return svg.group([svg.ellipse(x, y, 15, 12, fill=colour), *toes], transform=f"rotate({angle} {x} {y - 10})")


def _strip():
    w, h = BAR
    return svg.document(w, h, [svg.rect(2, 2, w - 4, h - 4, (h - 4) / 2, fill=CREAM, stroke=BORDER, width=4)])


def _bar():
    w, h = BAR
    x, y, bw, bh = INSET, INSET, w - 2 * INSET, h - 2 * INSET
    stripes = " ".join(f"M {sx} {y + bh} L {sx + 10} {y} L {sx + 22} {y} L {sx + 12} {y + bh} Z"
                       for sx in range(x - 12, x + bw + 12, 26))
    clip = svg.rect(x, y, bw, bh, bh / 2)
    return svg.document(w, h, [
        svg.group([svg.rect(x, y, bw, bh, 0, fill=FILL), svg.path(stripes, fill=FILL_LIGHT),
                   svg.rect(x, y + 3, bw, 5, 2.5, fill=WHITE, fill_opacity="0.45")], clip_path="url(#inside)"),
        svg.rect(x, y, bw, bh, bh / 2, fill="none", stroke=FILL_LINE, width=2),
    ], [f'<clipPath id="inside">{clip}</clipPath>'])


def build(ctx):
    ctx.picture(f"{FOLDER}/bg.png", _background())
    ctx.picture(f"{FOLDER}/strip.png", _strip())
    ctx.picture(f"{FOLDER}/bar.png", _bar())

"""The level-complete popup (levelUpMenu_0.csb): a cream panel over a dimmed level, turning sun rays
behind it, the happy puppy getting a toy bone, a golden reward star, a "Well done!" ribbon, and three
round buttons on the panel's lower edge: "home" (blue, a house), "replay" (pink, a round arrow) and
"next_btn" (green, an arrow). The particle systems "heart0" and "heart1" (hearts rising over the panel)
and "star" (a burst of little stars from the reward star) are stopped by the game until it needs them.

- "ToyRewardGiven" (frames 0..84, played once): the cover dims, the panel pops up, the puppy appears,
  the bone drops into its paws with a bounce, the star spins in, the ribbon unrolls and the buttons pop
  in one after the other, all before the game lets the buttons answer (1.48 s).
- "TextAni" (100..160, looping): the ribbon sways and breathes, the star rocks.

The file's own tree is the pose before "ToyRewardGiven": nothing shows and the buttons are at scale 0.
"""
import math

import common
import particles
import puppy
import svg
from scenefile import Node, Timeline
from screens.selection import HOME_DISK, HOME_LINE, _house, round_button
from palette import BORDER, CREAM, NEXT_DISK, NEXT_LINE, WHITE

FOLDER = "levelup"
CREAM_DARK = "#FDEBD0"
RAY = "#FFE9A8"
GOLD, GOLD_LINE, GOLD_LIGHT = "#FFD34E", "#E0A526", "#FFF0A8"
BONE, BONE_LINE = "#FFF3DC", "#D6B88E"
RIBBON, RIBBON_LINE, RIBBON_DARK = "#F78FB3", "#D96B92", "#E2779E"
HEART, HEART_LINE = "#F7768F", "#D9536E"
REPLAY_DISK, REPLAY_LINE = "#F48FB1", "#D9708F"

PANEL = (600, 400)
PANEL_AT = (480, 350)
MARGIN = 14  # room around pictures for their shadows
BUTTON_ACROSS = 84
BUTTONS = {"home": (350, 168), "replay": (480, 168), "next_btn": (610, 168)}
PUPPY_FEET = (420, 234)
PUPPY_SCALE = 0.62
BONE_AT = (420, 278)
STAR_AT = (640, 372)
RIBBON_AT = (480, 548)
HEARTS_AT = (480, 260)

REWARD = (0, 84)
TEXT = (100, 160)


def image(name):
    return f"{FOLDER}/{name}.png"


def _panel():
    w, h = PANEL
    m = MARGIN
    dots = [svg.circle(m + x, m + y, 5, fill=CREAM_DARK) for x in range(40, w - 20, 56) for y in (28, h - 62)]
    return svg.document(w + 2 * m, h + 2 * m, [svg.group([
        svg.rect(m, m, w, h, 44, fill=CREAM, stroke=BORDER, width=8),
        svg.rect(m + 22, m + 52, w - 44, h - 124, 30, fill=CREAM_DARK),
        *dots,
    ], filter="url(#shadow)")], [svg.drop_shadow("shadow", dy=6, blur=5, opacity=0.3)])


def _rays():
    size = 900
    c = size / 2
    wedges = []
    for i in range(12):
        a0, a1 = math.radians(i * 30), math.radians(i * 30 + 14)
        wedges.append(svg.path(f"M {c} {c} L {svg.num(c + c * math.cos(a0))} {svg.num(c + c * math.sin(a0))} "
                               f"L {svg.num(c + c * math.cos(a1))} {svg.num(c + c * math.sin(a1))} Z", fill=RAY))
    return svg.document(size, size, [svg.group(wedges, mask="url(#fade)")], [
        svg.radial_gradient("soft", [("0", WHITE, 1), ("0.55", WHITE, 0.8), ("1", WHITE, 0)]),
        f'<mask id="fade"><rect width="{size}" height="{size}" fill="url(#soft)"/></mask>'])


def _bone():
    w, h = 140, 60
    ends = [svg.circle(x, y, 14, fill=BONE, stroke=BONE_LINE, width=4)
            for x in (22, w - 22) for y in (h / 2 - 11, h / 2 + 11)]
    shaft = svg.rect(22, h / 2 - 11, w - 44, 22, 8, fill=BONE)
    edges = svg.path(f"M 30 {h / 2 - 11} L {w - 30} {h / 2 - 11} M 30 {h / 2 + 11} L {w - 30} {h / 2 + 11}",
                     stroke=BONE_LINE, width=4)
    bow = [svg.path(f"M {w / 2} {h / 2} L {w / 2 - 16} {h / 2 - 12} L {w / 2 - 16} {h / 2 + 12} Z M {w / 2} {h / 2} "
                    f"L {w / 2 + 16} {h / 2 - 12} L {w / 2 + 16} {h / 2 + 12} Z", fill=RIBBON, stroke=RIBBON_LINE,
                    width=2.5),
           svg.circle(w / 2, h / 2, 5, fill=RIBBON_DARK, stroke=RIBBON_LINE, width=2)]
    m = 6
    return svg.document(w + 2 * m, h + 2 * m, [svg.group([*ends, shaft, edges, *bow],
                                                         transform=f"translate({m} {m})", filter="url(#shadow)")],
                        [svg.drop_shadow("shadow", dy=2, blur=1.5, opacity=0.25)])


def _star():
    size = 150
    c = size / 2
    return svg.document(size, size, [svg.group([
        svg.path(svg.star_path(c, c + 4, 64, 30), fill=GOLD, stroke=GOLD_LINE, width=6),
        svg.path(svg.star_path(c - 6, c - 4, 30, 14), fill=GOLD_LIGHT),
        svg.circle(c - 12, c + 8, 4.5, fill="#5A3E22"), svg.circle(c + 12, c + 8, 4.5, fill="#5A3E22"),
        svg.path(f"M {c - 8} {c + 20} C {c - 4} {c + 26}, {c + 4} {c + 26}, {c + 8} {c + 20}", fill="none",
                 stroke="#5A3E22", width=3),
    ], filter="url(#shadow)")], [svg.drop_shadow("shadow", dy=3, blur=2.5, opacity=0.3)])


def _ribbon():
    w, h = 420, 110
    body = (f"M 60 24 L {w - 60} 24 C {w - 50} 50, {w - 50} 66, {w - 60} 92 L 60 92 C 50 66, 50 50, 60 24 Z")
    tails = (f"M 64 40 L 10 40 L 30 62 L 10 84 L 64 84 Z M {w - 64} 40 L {w - 10} 40 L {w - 30} 62 "
             f"L {w - 10} 84 L {w - 64} 84 Z")
    label = (f'<text x="{w / 2}" y="72" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" '
             f'font-size="36" fill="{WHITE}" stroke="{RIBBON_LINE}" stroke-width="6" paint-order="stroke" '
             f'stroke-linejoin="round">Well done!</text>')
    return svg.document(w, h, [svg.group([
        svg.path(tails, fill=RIBBON_DARK, stroke=RIBBON_LINE, width=4),
        svg.path(body, fill=RIBBON, stroke=RIBBON_LINE, width=4),
        svg.path(f"M 70 32 L {w - 70} 32", stroke=WHITE, width=3, stroke_opacity="0.5"),
        label,
    ], filter="url(#shadow)")], [svg.drop_shadow("shadow", dy=3, blur=2.5, opacity=0.3)])


def _heart_shape(cx, cy, s):
    return (f"M {cx} {cy + 9 * s} C {cx - 14 * s} {cy}, {cx - 12 * s} {cy - 12 * s}, {cx} {cy - 6 * s} "
            f"C {cx + 12 * s} {cy - 12 * s}, {cx + 14 * s} {cy}, {cx} {cy + 9 * s} Z")


def _heart():
    return svg.document(40, 40, [svg.path(_heart_shape(20, 20, 1.5), fill=HEART, stroke=HEART_LINE, width=2.5),
                                 svg.ellipse(13, 14, 4, 3, fill=WHITE, fill_opacity="0.6")])


def _sparkle():
    return svg.document(32, 32, [svg.path(svg.star_path(16, 17, 14, 6), fill=GOLD, stroke=GOLD_LINE, width=2)])


def _replay(cx, cy):
    r = 13
    start, end = math.radians(-60), math.radians(220)
    x0, y0 = cx + r * math.cos(start), cy + r * math.sin(start)
    x1, y1 = cx + r * math.cos(end), cy + r * math.sin(end)
    return [svg.path(f"M {svg.num(x0)} {svg.num(y0)} A {r} {r} 0 1 1 {svg.num(x1)} {svg.num(y1)}", fill="none",
                     stroke=WHITE, width=6),
            svg.path(f"M {svg.num(x0 - 10)} {svg.num(y0 - 3)} L {svg.num(x0 + 3)} {svg.num(y0 - 2)} "
                     f"L {svg.num(x0 - 1)} {svg.num(y0 + 11)} Z", fill=WHITE, stroke=WHITE, width=3)]


def _arrow(cx, cy):
    return [svg.path(f"M {cx - 15} {cy} L {cx + 12} {cy} M {cx + 1} {cy - 13} L {cx + 15} {cy} L {cx + 1} {cy + 13}",
                     fill="none", stroke=WHITE, width=7.5)]


def _big_house(cx, cy):
    return [svg.group(_house(cx, cy), transform=f"translate({cx} {cy}) scale(1.3) translate({-cx} {-cy})")]


def _puppy():
    dog = puppy.rig("puppy", scale=PUPPY_SCALE)
    dog.find("head").rotation = -6
    dog.find("tail").rotation = 20
    dog.find("pawL").pos = (-40, 60)
    dog.find("pawR").pos = (40, 60)
    return dog


def tree():
    hidden = dict(scale=0)
    return Node("levelUpMenu", size=(960, 640), children=[
        Node("dim", "Sprite", image="Armatures/dim/cover.png", pos=(480, 320), opacity=0),
        Node("rays", "Sprite", image=image("rays"), pos=PANEL_AT, opacity=0, scale=0.6),
        Node("panel", "Sprite", image=image("panel"), pos=PANEL_AT, **hidden),
        Node("heart0", "Particle", file="particles/levelUpHearts.plist", pos=HEARTS_AT, z=2),
        Node("heart1", "Particle", file="particles/levelUpHearts.plist", pos=HEARTS_AT, z=2),
        Node("toy", pos=PUPPY_FEET, z=1, **hidden, children=[_puppy()]),
        Node("bone", "Sprite", image=image("bone"), pos=(BONE_AT[0], 760), z=3, rotation=-40),
        Node("rewardStar", "Sprite", image=image("star"), pos=STAR_AT, z=3, **hidden),
        Node("star", "Particle", file="particles/levelUpStars.plist", pos=STAR_AT, z=4),
        Node("TextRibbon", "Sprite", image=image("ribbon"), pos=RIBBON_AT, z=4, **hidden),
        *[Node(name, "Sprite", image=image(name), pos=pos, z=5, **hidden) for name, pos in BUTTONS.items()],
    ])


def timeline():
    t = Timeline(fps=60)
    first, last = REWARD
    t.keys("dim", "opacity", [(0, 0), (12, 150)])
    t.keys("rays", "opacity", [(4, 0), (18, 220)])
    t.keys("rays", "scale", [(4, 0.6), (20, 1)], "out")
    t.keys("rays", "rotation", [(0, 0), (last, 40)])
    t.keys("panel", "scale", [(0, 0.2), (12, (1.08, 1.08)), (18, (0.97, 0.97)), (24, 1)], "out")
    t.keys("toy", "scale", [(8, 0), (20, 1.06), (26, 1)], "out")
    bx, by = BONE_AT
    t.key("bone", "position", 22, (bx, 760))
    t.key("bone", "position", 38, (bx, by), "in")
    t.key("bone", "position", 44, (bx, by + 26), "out")
    t.key("bone", "position", 50, (bx, by), "in")
    t.keys("bone", "rotation", [(22, -40), (38, 8), (50, 0)])
    t.keys("rewardStar", "scale", [(30, 0), (42, 1.25), (48, 1)], "out")
    t.keys("rewardStar", "rotation", [(30, -90), (44, 0)], "out")
    t.keys("TextRibbon", "scale", [(38, (0.2, 0)), (50, (1.1, 1.1)), (56, 1)], "out")
    for n, name in enumerate(BUTTONS):
        start = 56 + 6 * n
        t.keys(name, "scale", [(start, 0), (start + 10, 1.15), (start + 16, 1)], "out")
    t.animation("ToyRewardGiven", first, last)

    first, last = TEXT
    mid = (first + last) // 2
    t.keys("TextRibbon", "rotation", [(first, -3), (mid, 3), (last, -3)], "inout")
    t.keys("TextRibbon", "scale", [(first, 1), ((first + mid) // 2, 1.06), (mid, 1), ((mid + last) // 2, 1.06),
                                   (last, 1)], "inout")
    t.keys("rewardStar", "rotation", [(first, 0), ((first + mid) // 2, 8), (mid, 0), ((mid + last) // 2, -8),
                                      (last, 0)], "inout")
    t.animation("TextAni", first, last)
    # One form for every scale key, so that keys between a number and a pair never meet.
    for (node, prop), keys in t.tracks.items():
        if prop == "scale":
            for frame, (value, ease) in keys.items():
                keys[frame] = ((value, value) if isinstance(value, (int, float)) else value, ease)
    return t


def _hearts():
    return dict(texture=image("heart"), duration=-1, maxParticles=40, emissionRate=6, life=(2.4, 0.5),
                angle=(90, 20), speed=(70, 20), gravity=(0, 10), positionVariance=(260, 30),
                startSize=(30, 8), endSize=(18, 4), startSpin=(0, 20), endSpin=(0, 40),
                startColor=(1, 1, 1, 1), endColor=(1, 1, 1, 0))


def _stars():
    return dict(texture=image("sparkle"), duration=0.4, maxParticles=60, emissionRate=120, life=(0.9, 0.3),
                angle=(90, 180), speed=(220, 70), gravity=(0, -160), positionVariance=(10, 10),
                startSize=(26, 8), endSize=(8, 3), startSpin=(0, 90), endSpin=(180, 90),
                startColor=(1, 1, 1, 1), endColor=(1, 1, 1, 0))


def build(ctx):
    ctx.picture(image("panel"), _panel())
    ctx.picture(image("rays"), _rays())
    ctx.picture(image("bone"), _bone())
    ctx.picture(image("star"), _star())
    ctx.picture(image("ribbon"), _ribbon())
    ctx.picture(image("heart"), _heart())
    ctx.picture(image("sparkle"), _sparkle())
    ctx.picture(image("home"), round_button(HOME_DISK, HOME_LINE, _big_house, BUTTON_ACROSS))
    ctx.picture(image("replay"), round_button(REPLAY_DISK, REPLAY_LINE, _replay, BUTTON_ACROSS))
    ctx.picture(image("next_btn"), round_button(NEXT_DISK, NEXT_LINE, _arrow, BUTTON_ACROSS))
    ctx.particles("particles/levelUpHearts.plist", **_hearts())
    ctx.particles("particles/levelUpStars.plist", **_stars())
    ctx.scene("levelUpMenu_0.csb", tree(), timeline())
    common.congratulation(ctx)

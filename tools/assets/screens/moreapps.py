"""The more-apps page (promotion/moreappPromotionland.csb): a cream panel over a dimmed screen with
eleven game cards on two screens, a round close cross and next/back arrows.

The game places the root (960 x 640) at the centre with anchor (0.5, 0.5), so root space is design
space. Frame 0 is the page not yet in: nothing shown, nothing with a size. "showScreen" (0..40) pops
the panel in with the first screen of games (slots 0..5) and the next arrow; "nextScreen" (50..90)
swaps to the second screen (slots 6..10) and the back arrow; "Empty" (100..124) hides every button and
slot at once and shrinks the panel away, since a closed page stays in the tree and keeps testing
touches. The cards' pictures are our own placeholders, shown until the feed's pictures have arrived.
"""

import svg
from scenefile import Node, Timeline
from palette import BORDER, CREAM, CROSS_DISK, CROSS_LINE, TEXT, WHITE

FOLDER = "promotion/moreapps"
INNER = "#FDEBD0"
DIM = "#2E211B"
DIM_OPACITY = 150
ARROW_DISK, ARROW_LINE = "#7BD35A", "#5DB43E"

PANEL = (820, 560)
PANEL_AT = (480, 316)
CROSS_AT = (866, 574)
NEXT_AT = (842, 300)
BACK_AT = (118, 300)
CARD = 170  # the card's side, design points
CARD_MARGIN = 6  # room around the card for its shadow
COLUMNS = (270, 480, 690)
ROWS = (420, 210)
# Where each slot sits on its screen: slots 0..5 on the first, 6..10 on the second.
SCREENS = (range(0, 6), range(6, 11))
SLOT_AT = [(x, y) for y in ROWS for x in COLUMNS] + [(x, ROWS[0]) for x in COLUMNS] + [(375, ROWS[1]), (585, ROWS[1])]

SHOW = (0, 40)
NEXT = (50, 90)
EMPTY = (100, 124)
STAGGER = 3  # frames between one card's pop and the next


def image(name):
    return f"{FOLDER}/{name}.png"


# ---------------------------------------------------------------- panel, dim and buttons


def _dim():
    return svg.document(960, 640, [svg.rect(0, 0, 960, 640, fill=DIM)])


def _panel():
    w, h = PANEL
    m = 12
    label = (f'<text x="{m + w / 2}" y="{m + 46}" text-anchor="middle" font-family="DejaVu Sans" '
             f'font-weight="bold" font-size="28" fill="{TEXT}">More games</text>')
    paws = [svg.group([svg.ellipse(0, 6, 11, 9, fill=BORDER)] +
                      [svg.circle(dx, -8 - abs(dx) * 0.3, 4.5, fill=BORDER) for dx in (-10, -3.5, 3.5, 10)],
                      transform=f"translate({m + w / 2 + dx} {m + 36}) rotate({a})")
            for dx, a in ((-150, -12), (150, 12))]
    return svg.document(w + 2 * m, h + 2 * m, [svg.group([
        svg.rect(m, m, w, h, 40, fill=CREAM, stroke=BORDER, width=8),
        svg.rect(m + 18, m + 72, w - 36, h - 90, 30, fill=INNER),
        svg.rect(m + 26, m + 80, w - 52, h - 106, 24, fill="none", stroke="#F5DDB5", width=4,
                 stroke_dasharray="2 14"),
        label, *paws,
    ], filter="url(#shadow)")], [svg.drop_shadow("shadow", dy=6, blur=5, opacity=0.3)])


def _disk_button(diameter, fill, line, pictogram):
    margin = 8
    size = diameter + 2 * margin
    c, cy, r = size / 2, size / 2 - 2, diameter / 2
    return svg.document(size, size, [svg.group([
        svg.circle(c, cy, r - 2, fill=fill, stroke=line, width=4),
        svg.ellipse(c, cy - r * 0.48, r * 0.6, r * 0.3, fill=WHITE, fill_opacity="0.25"),
        svg.group(pictogram, transform=f"translate({svg.num(c)} {svg.num(cy)})"),
    ], filter="url(#shadow)")], [svg.drop_shadow("shadow", dy=3, blur=2.5, opacity=0.35)])


def _cross_button():
    return _disk_button(72, CROSS_DISK, CROSS_LINE, [
        svg.path("M -13 -13 L 13 13 M 13 -13 L -13 13", fill="none", stroke=WHITE, width=9)])


def _arrow_button():
    """Points right; the back button is the same picture mirrored."""
    return _disk_button(84, ARROW_DISK, ARROW_LINE, [
        svg.path("M -16 0 L 14 0 M 2 -14 L 16 0 L 2 14", fill="none", stroke=WHITE, width=10)])


# ---------------------------------------------------------------- game cards


def _ball():
    return [svg.circle(0, 0, 46, fill="#F2777E", stroke="#D65A62", width=5),
            svg.path("M -46 0 C -20 -18, 20 -18, 46 0", fill="none", stroke=WHITE, width=9),
            svg.path("M -42 18 C -16 2, 16 2, 42 18", fill="none", stroke="#FFD45E", width=8),
            svg.ellipse(-16, -24, 12, 7, fill=WHITE, fill_opacity="0.6", transform="rotate(-30 -16 -24)")]


def _bone():
    ends = [svg.circle(x, y, 17, fill=CREAM, stroke=BORDER, width=5) for x in (-40, 40) for y in (-12, 12)]
    return ends + [svg.rect(-42, -12, 84, 24, 6, fill=CREAM),
                   svg.path("M -40 -12 L 40 -12 M -40 12 L 40 12", stroke=BORDER, width=5),
                   *[svg.circle(x, y, 14, fill=CREAM) for x in (-40, 40) for y in (-12, 12)]]


def _happy_star():
    return [svg.path(svg.star_path(0, 4, 52, 24), fill="#FFD45E", stroke="#E8A93B", width=5),
            svg.circle(-10, 2, 4.5, fill="#3B2A22"), svg.circle(10, 2, 4.5, fill="#3B2A22"),
            svg.path("M -9 14 C -4 20, 4 20, 9 14", fill="none", stroke="#3B2A22", width=3.5)]


def _balloon():
    return [svg.path("M 0 44 C 6 56, -6 62, 2 74", fill="none", stroke=WHITE, width=3),
            svg.ellipse(0, -6, 36, 44, fill="#B07BE0", stroke="#9661C9", width=5),
            svg.path("M -6 38 L 6 38 L 0 46 Z", fill="#9661C9"),
            svg.ellipse(-12, -22, 9, 14, fill=WHITE, fill_opacity="0.5", transform="rotate(20 -12 -22)")]


def _cupcake():
    return [svg.path("M -34 6 L 34 6 L 24 50 L -24 50 Z", fill="#4FB3E8", stroke="#3A97CC", width=5),
            *[svg.path(f"M {x} 10 L {x * 0.75} 46", stroke="#3A97CC", width=3) for x in (-16, 0, 16)],
            svg.path("M -40 8 C -46 -12, -24 -22, -16 -20 C -12 -40, 12 -40, 16 -20 C 24 -22, 46 -12, 40 8 Z",
                     fill="#FFD1DF", stroke="#E0718F", width=5),
            svg.circle(0, -40, 9, fill="#F2777E", stroke="#D65A62", width=3)]


def _fish():
    return [svg.path("M 30 0 L 56 -22 L 56 22 Z", fill="#F6A93B", stroke="#D98A22", width=5),
            svg.ellipse(-6, 0, 42, 28, fill="#F6A93B", stroke="#D98A22", width=5),
            svg.circle(-26, -6, 6, fill="#3B2A22"), svg.circle(-28, -8, 2, fill=WHITE),
            svg.path("M 0 -18 C 8 -6, 8 6, 0 18", fill="none", stroke="#D98A22", width=4),
            *[svg.circle(x, y, r, fill="none", stroke=WHITE, width=3) for x, y, r in ((-52, -34, 6), (-42, -50, 4))]]


def _car():
    return [svg.path("M -52 16 L -52 -4 C -52 -10, -46 -14, -40 -14 L -24 -14 L -12 -34 L 22 -34 L 36 -14 "
                     "L 46 -14 C 52 -14, 56 -10, 56 -4 L 56 16 Z", fill="#F2777E", stroke="#D65A62", width=5),
            svg.path("M -8 -28 L 18 -28 L 28 -14 L -16 -14 Z", fill="#CDEFF5"),
            *[svg.circle(x, 18, 14, fill="#5A4A42", stroke="#3B2A22", width=4) for x in (-30, 32)],
            *[svg.circle(x, 18, 5, fill="#E6DDF7") for x in (-30, 32)]]


def _flower():
    petals = [svg.ellipse(0, -28, 16, 24, fill="#FF8FB1", stroke="#E0718F", width=4,
                          transform=f"rotate({a})") for a in range(0, 360, 60)]
    return [svg.path("M 0 20 C 4 40, -4 52, 0 70", fill="none", stroke="#5DB43E", width=7),
            *petals, svg.circle(0, 0, 17, fill="#FFD45E", stroke="#E8A93B", width=4)]


def _sun():
    rays = [svg.path(f"M 0 -38 L 0 -54", stroke="#F6A93B", width=8, transform=f"rotate({a})")
            for a in range(0, 360, 45)]
    return rays + [svg.circle(0, 0, 32, fill="#FFD45E", stroke="#F6A93B", width=5),
                   svg.circle(-11, -4, 4, fill="#3B2A22"), svg.circle(11, -4, 4, fill="#3B2A22"),
                   svg.path("M -12 9 C -6 17, 6 17, 12 9", fill="none", stroke="#3B2A22", width=3.5),
                   svg.ellipse(-20, 8, 6, 4, fill="#F7A8A8")]


def _boat():
    return [svg.path("M -4 -50 L -4 8", stroke="#A06C3F", width=5),
            svg.path("M 0 -48 L 36 0 L 0 0 Z", fill=WHITE, stroke="#D6B88E", width=4),
            svg.path("M -8 -40 L -36 0 L -8 0 Z", fill="#FFD45E", stroke="#E8A93B", width=4),
            svg.path("M -50 8 L 50 8 L 34 30 L -34 30 Z", fill="#F2777E", stroke="#D65A62", width=5),
            svg.path("M -60 44 C -45 34, -30 34, -15 44 C 0 54, 15 54, 30 44 C 45 34, 52 36, 60 42",
                     fill="none", stroke=WHITE, width=6)]


def _rainbow():
    bands = [svg.path(f"M {-r} 24 A {r} {r} 0 0 1 {r} 24", fill="none", stroke=c, width=11)
             for r, c in ((56, "#F2777E"), (45, "#F6A93B"), (34, "#FFD45E"), (23, "#7BD35A"))]
    clouds = [svg.group([svg.circle(x + dx, 30 + dy, r, fill=WHITE) for dx, dy, r in ((-10, 4, 11), (2, -2, 13), (14, 4, 10))])
              for x in (-56, 56)]
    return bands + clouds


# Each card: its background, the background's outline, and its picture.
CARDS = [
    ("#CDEFF5", "#9FD9E8", _ball), ("#D9F2C4", "#A8DC8C", _bone), ("#E6DDF7", "#C6B5EA", _happy_star),
    ("#BFE6FF", "#8CCBEF", _balloon), ("#FBD5E0", "#EDA9BE", _cupcake), ("#CDF3EA", "#96DCCB", _fish),
    ("#FFF0B8", "#EBCF6A", _car), ("#D5F5E3", "#9CDDB9", _flower), ("#D6EEFF", "#A5D2F2", _sun),
    ("#CFE8FA", "#9CC8EA", _boat), ("#FCE9C8", "#E8C691", _rainbow),
]


def _card(background, line, picture):
    m, s = CARD_MARGIN, CARD
    c = m + s / 2
    # A little play badge says "a game" without words.
    badge = svg.group([svg.circle(0, 0, 19, fill=ARROW_DISK, stroke=WHITE, width=4),
                       svg.path("M -6 -10 L 11 0 L -6 10 Z", fill=WHITE, stroke=WHITE, width=3)],
                      transform=f"translate({m + s - 28} {m + s - 28})")
    return svg.document(s + 2 * m, s + 2 * m, [svg.group([
        svg.rect(m, m, s, s, 30, fill=WHITE, stroke=line, width=4),
        svg.rect(m + 9, m + 9, s - 18, s - 18, 22, fill=background),
        svg.ellipse(c, m + 40, s * 0.34, 16, fill=WHITE, fill_opacity="0.35"),
        svg.group(picture(), transform=f"translate({svg.num(c)} {svg.num(c - 4)})"),
        badge,
    ], filter="url(#shadow)")], [svg.drop_shadow("shadow", dy=3, blur=2.5, opacity=0.3)])


# ---------------------------------------------------------------- the scene


def _tree():
    return Node("root", size=(960, 640), children=[
        Node("dim", "Sprite", image=image("dim"), pos=(480, 320), opacity=0),
        Node("panel", "Sprite", image=image("panel"), pos=PANEL_AT, scale=0, z=1),
        *[Node(f"exitAd_{i}", "Sprite", image=image(f"game{i}"), pos=SLOT_AT[i], scale=0, visible=False, z=2)
          for i in range(len(CARDS))],
        Node("backbtn", "Sprite", image=image("arrow"), pos=BACK_AT, scale=0, visible=False, flipX=True, z=3),
        Node("nextbtn", "Sprite", image=image("arrow"), pos=NEXT_AT, scale=0, visible=False, z=3),
        Node("crossbtn", "Sprite", image=image("cross"), pos=CROSS_AT, scale=0, visible=False, z=3),
    ])


def _pop(t, node, frame):
    """NODE appears at FRAME and pops up to its size with a little overshoot."""
    t.key(node, "visible", frame, True, "step")
    t.key(node, "scale", frame, 0)
    t.key(node, "scale", frame + 8, 1.12, "out")
    t.key(node, "scale", frame + 14, 1, "inout")


def _hidden(t, node, first, last):
    t.keys(node, "visible", [(first, False), (last, False)], "step")


def _show_screen(t):
    first, last = SHOW
    t.keys("dim", "opacity", [(first, 0), (first + 12, DIM_OPACITY), (last, DIM_OPACITY)])
    t.key("panel", "scale", first, 0)
    t.key("panel", "scale", first + 14, 1.06, "out")
    t.key("panel", "scale", first + 22, 1, "inout")
    t.key("panel", "scale", last, 1)
    for name in ("crossbtn", "nextbtn"):
        t.key(name, "visible", first, False, "step")
        t.key(name, "scale", first, 0)
        _pop(t, name, first + 14)
    _hidden(t, "backbtn", first, last)
    t.key("backbtn", "scale", first, 0)
    for order, slot in enumerate(SCREENS[0]):
        node = f"exitAd_{slot}"
        t.key(node, "visible", first, False, "step")
        _pop(t, node, first + 10 + STAGGER * order)
    for slot in SCREENS[1]:
        _hidden(t, f"exitAd_{slot}", first, last)
        t.key(f"exitAd_{slot}", "scale", first, 0)


def _next_screen(t):
    first, last = NEXT
    for slot in SCREENS[0]:
        _hidden(t, f"exitAd_{slot}", first, last)
    for order, slot in enumerate(SCREENS[1]):
        node = f"exitAd_{slot}"
        t.key(node, "visible", first, False, "step")
        _pop(t, node, first + 4 + STAGGER * order)
    _hidden(t, "nextbtn", first, last)
    _pop(t, "backbtn", first)


def _empty(t):
    first, last = EMPTY
    for node in ["crossbtn", "nextbtn", "backbtn"] + [f"exitAd_{i}" for i in range(len(CARDS))]:
        _hidden(t, node, first, last)
    t.key("panel", "scale", first, 1)
    t.key("panel", "scale", first + 6, 1.05, "out")
    t.key("panel", "scale", first + 20, 0, "in")
    t.key("panel", "scale", last, 0)
    t.keys("dim", "opacity", [(first, DIM_OPACITY), (first + 18, 0), (last, 0)])


def _timeline():
    t = Timeline(fps=60)
    _show_screen(t)
    _next_screen(t)
    _empty(t)
    t.animation("showScreen", *SHOW)
    t.animation("nextScreen", *NEXT)
    t.animation("Empty", *EMPTY)
    return t


def build(ctx):
    ctx.picture(image("dim"), _dim())
    ctx.picture(image("panel"), _panel())
    ctx.picture(image("cross"), _cross_button())
    ctx.picture(image("arrow"), _arrow_button())
    for i, (background, line, picture) in enumerate(CARDS):
        ctx.picture(image(f"game{i}"), _card(background, line, picture))
    ctx.scene("promotion/moreappPromotionland.csb", _tree(), _timeline())

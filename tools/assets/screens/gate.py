"""The desktop's parents' gate.

The gate (engine/system/ParentsGate.cpp) lays over the screen: a dark shade, a cream panel with a
padlock (a sign for grown-ups), a row of three small numbered dots joined by arrows that shows the
order, five big numbered dots below, a green ring for each dot touched in order, and a round cross
to leave. The digits are the only thing to read, so a small child cannot pass it by chance.
"""
import svg
from palette import BORDER, CREAM, WHITE

BAND = "#FDEBD0"
INK = "#8A6A55"
PANEL = (600, 420)
MARGIN = 14
DOT = 92
# One disk colour a digit, from the buttons' palette; each outline one shade darker than its fill.
DOT_COLOURS = {1: ("#4FB3E8", "#3A98CC"), 2: ("#7BD35A", "#5DB43E"), 3: ("#F6A93B", "#D98C22"),
               4: ("#B07BE0", "#9661C9"), 5: ("#F47F8F", "#D95F70"), 6: ("#3FC1B0", "#2AA392"),
               7: ("#F2C14E", "#D6A432"), 8: ("#8C9EF0", "#6F80D4"), 9: ("#E98AC8", "#CC6CAB")}
RING, RING_LINE = "#7BD35A", "#5DB43E"
CLOSE_DISK, CLOSE_LINE = "#F47F8F", "#D95F70"


def _shadow():
    return svg.drop_shadow("shadow", dy=3, blur=2.5, opacity=0.35)


def _shade():
    return svg.document(16, 16, [svg.rect(0, 0, 16, 16, fill="#1E1410", fill_opacity="0.6")])


def _panel():
    w, h = PANEL
    m = MARGIN
    return svg.document(w + 2 * m, h + 2 * m, [svg.group([
        svg.rect(m, m, w, h, 36, fill=CREAM, stroke=BORDER, width=7),
        svg.rect(m + 100, m + 40, w - 200, 100, 26, fill=BAND),
    ], filter="url(#shadow)")], [svg.drop_shadow("shadow", dy=5, blur=4, opacity=0.3)])


def _lock():
    size = 64
    c = size / 2
    return svg.document(size, size, [svg.group([
        svg.path(f"M {c - 13} {c - 2} L {c - 13} {c - 12} C {c - 13} {c - 28}, {c + 13} {c - 28}, {c + 13} {c - 12} "
                 f"L {c + 13} {c - 2}", fill="none", stroke=INK, width=6),
        svg.rect(c - 20, c - 4, 40, 30, 7, fill=BORDER, stroke=INK, width=3),
        svg.circle(c, c + 8, 4.5, fill=INK),
        svg.rect(c - 2, c + 9, 4, 9, 2, fill=INK),
    ], filter="url(#shadow)")], [_shadow()])


def _dot(digit):
    disk, line = DOT_COLOURS[digit]
    size = DOT + 12
    c, cy, r = size / 2, size / 2 - 2, DOT / 2
    label = (f'<text x="{c}" y="{cy + 18}" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" '
             f'font-size="52" fill="{WHITE}" stroke="{line}" stroke-width="2">{digit}</text>')
    return svg.document(size, size, [svg.group([
        svg.circle(c, cy, r - 2, fill=disk, stroke=line, width=4),
        svg.ellipse(c, cy - r * 0.5, r * 0.6, r * 0.28, fill=WHITE, fill_opacity="0.25"),
        label,
    ], filter="url(#shadow)")], [_shadow()])


def _done():
    size = DOT + 28
    c = size / 2
    t = c + 30  # the tick's badge, at the ring's lower right
    return svg.document(size, size, [
        svg.circle(c, c - 2, DOT / 2 + 5, fill="none", stroke=RING, width=9),
        svg.circle(t, t - 2, 17, fill=RING, stroke=RING_LINE, width=3),
        svg.path(f"M {t - 8} {t - 2} L {t - 2} {t + 4} L {t + 9} {t - 8}", fill="none", stroke=WHITE, width=4.5),
    ])


def _arrow():
    return svg.document(40, 30, [svg.path("M 6 15 L 32 15 M 22 6 L 33 15 L 22 24", fill="none", stroke=BORDER,
                                          width=6)])


def _close():
    size = 64
    c, cy, r, d = size / 2, size / 2 - 2, 26, 10
    return svg.document(size, size, [svg.group([
        svg.circle(c, cy, r, fill=CLOSE_DISK, stroke=CLOSE_LINE, width=3),
        svg.path(f"M {c - d} {cy - d} L {c + d} {cy + d} M {c + d} {cy - d} L {c - d} {cy + d}", fill="none",
                 stroke=WHITE, width=6),
    ], filter="url(#shadow)")], [_shadow()])


def build(ctx):
    ctx.picture("gate/shade.png", _shade())
    ctx.picture("gate/panel.png", _panel())
    ctx.picture("gate/lock.png", _lock())
    for digit in DOT_COLOURS:
        ctx.picture(f"gate/dot{digit}.png", _dot(digit))
    ctx.picture("gate/done.png", _done())
    ctx.picture("gate/arrow.png", _arrow())
    ctx.picture("gate/close.png", _close())

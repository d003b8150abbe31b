"""The parents' gate.

The gate (game/app/ParentsGate.cpp) lays over the screen: a dark shade, a cream panel with a padlock
(a sign for grown-ups), a sum of two two-digit numbers with three answer boxes, two pips for the two
sums, a keypad of ten keys and a round cross to leave. Every digit is drawn alike, ink on the same
key, so nothing but reading the digits answers it; a spoken line asks the child to fetch a grown-up.
"""
import sounds
import svg
from palette import BORDER, CREAM, CROSS_DISK, CROSS_LINE, NEXT_DISK, NEXT_LINE, TEXT, WHITE

BAND = "#FDEBD0"
INK = TEXT
PANEL = (640, 460)
MARGIN = 14
KEY = 88
GLYPH = (44, 60)
KEY_FILL, KEY_LINE = "#FDEBD0", "#D9A552"
PIP, PIP_LINE = NEXT_DISK, NEXT_LINE
CLOSE_DISK, CLOSE_LINE = CROSS_DISK, CROSS_LINE


def _shadow():
    return svg.drop_shadow("shadow", dy=3, blur=2.5, opacity=0.35)


def _shade():
    return svg.document(16, 16, [svg.rect(0, 0, 16, 16, fill="#1E1410", fill_opacity="0.6")])


def _panel():
    w, h = PANEL
    m = MARGIN
    return svg.document(w + 2 * m, h + 2 * m, [svg.group([
        svg.rect(m, m, w, h, 36, fill=CREAM, stroke=BORDER, width=7),
        svg.rect(m + 80, m + 66, w - 160, 92, 26, fill=BAND),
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


def _glyph(text):
    w, h = GLYPH
    return svg.document(w, h, [
        f'<text x="{w / 2}" y="{h / 2 + 17}" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" '
        f'font-size="48" fill="{INK}">{text}</text>'])


def _sign(strokes):
    w, h = GLYPH
    return svg.document(w, h, [svg.path(strokes, fill="none", stroke=INK, width=6)])


def _key():
    size = KEY + 12
    c, cy, r = size / 2, size / 2 - 2, KEY / 2
    return svg.document(size, size, [svg.group([
        svg.circle(c, cy, r - 2, fill=KEY_FILL, stroke=KEY_LINE, width=4),
        svg.ellipse(c, cy - r * 0.5, r * 0.6, r * 0.26, fill=WHITE, fill_opacity="0.45"),
    ], filter="url(#shadow)")], [_shadow()])


def _box():
    w, h = GLYPH[0] + 6, GLYPH[1] + 6
    return svg.document(w, h, [svg.rect(3, 3, w - 6, h - 6, 10, fill=WHITE, stroke=KEY_LINE, width=4)])


def _pip(done):
    return svg.document(24, 24, [svg.circle(12, 12, 9, fill=PIP if done else WHITE, stroke=PIP_LINE if done else
                                            KEY_LINE, width=3)])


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
    ctx.picture("gate/key.png", _key())
    for digit in range(10):
        ctx.picture(f"gate/digit{digit}.png", _glyph(digit))
    w, h = GLYPH
    ctx.picture("gate/plus.png", _sign(f"M {w / 2} {h / 2 - 14} L {w / 2} {h / 2 + 14} M {w / 2 - 14} {h / 2} "
                                       f"L {w / 2 + 14} {h / 2}"))
    ctx.picture("gate/equals.png", _sign(f"M {w / 2 - 14} {h / 2 - 7} L {w / 2 + 14} {h / 2 - 7} M {w / 2 - 14} "
                                         f"{h / 2 + 7} L {w / 2 + 14} {h / 2 + 7}"))
    ctx.picture("gate/box.png", _box())
    ctx.picture("gate/pip.png", _pip(False))
    ctx.picture("gate/pipDone.png", _pip(True))
    ctx.picture("gate/close.png", _close())
    sounds.speech(ctx.output("gate/askGrownUp.mp3"), "Ask a grown-up to help you!")

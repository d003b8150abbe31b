"""The privacy popup of the title screen (privecypolicy/): a full-screen backdrop, a cream panel that
frames the 800 x 400 rectangle where the game shows the privacy page, and a round close cross.

privecypolicy/privacy.html is the privacy text shipped with the game, shown in the same popup when
the privacy page cannot be reached or the build has no address for it.

The game lays the panel (at 480, 320) over the web view (centred at 475.26, 304.47), so the panel is
a frame with a transparent window a little smaller than the page rectangle: its inner rim covers the
page's edges. The cross sits at the bottom right corner of the screen, drawn at scale 0.72.
"""
import svg
from palette import BORDER, CREAM, CROSS_DISK, CROSS_LINE, WHITE

FOLDER = "privecypolicy"
BACKDROP = "#FFFCF5"
LABEL = "#B9854A"

PANEL_AT = (480, 320)
PAGE_CENTRE, PAGE_SIZE = (475.26, 304.47), (800, 400)
PANEL_SIZE = (880, 500)
MARGIN = 10  # room around the panel for its shadow
RIM = 4  # how far the frame reaches over each edge of the page
CROSS = 90  # disk diameter before the game's 0.72


def image(name):
    return f"{FOLDER}/{name}.png"


def window():
    """The page's window in the panel picture: x, y (down from the top), width, height."""
    w, h = PANEL_SIZE[0] + 2 * MARGIN, PANEL_SIZE[1] + 2 * MARGIN
    left = PAGE_CENTRE[0] - PAGE_SIZE[0] / 2 - (PANEL_AT[0] - w / 2)
    top = (PANEL_AT[1] + h / 2) - (PAGE_CENTRE[1] + PAGE_SIZE[1] / 2)
    return left + RIM, top + RIM, PAGE_SIZE[0] - 2 * RIM, PAGE_SIZE[1] - 2 * RIM


def _backdrop():
    return svg.document(960, 640, [svg.rect(0, 0, 960, 640, fill=BACKDROP)])


def _shield(cx, cy):
    """A small shield with a tick: the page is about keeping the child's data safe."""
    outline = (f"M {cx} {cy - 16} L {cx + 14} {cy - 10} L {cx + 14} {cy + 1} "
               f"C {cx + 14} {cy + 10}, {cx + 6} {cy + 15}, {cx} {cy + 18} "
               f"C {cx - 6} {cy + 15}, {cx - 14} {cy + 10}, {cx - 14} {cy + 1} L {cx - 14} {cy - 10} Z")
    return [svg.path(outline, fill="#7BD35A", stroke="#5DB03F", width=3),
            svg.path(f"M {cx - 6} {cy + 1} L {cx - 1} {cy + 6} L {cx + 7} {cy - 4}", fill="none", stroke=WHITE,
                     width=3.5)]


def _panel():
    w, h = PANEL_SIZE
    m = MARGIN
    x, y, ww, wh = window()
    full_w, full_h = w + 2 * m, h + 2 * m
    label = (f'<text x="{svg.num(full_w / 2 + 16)}" y="{svg.num(y - 22)}" text-anchor="middle" '
             f'font-family="DejaVu Sans" font-weight="bold" font-size="24" fill="{LABEL}">Privacy Policy</text>')
    mask = (f'<mask id="window">{svg.rect(0, 0, full_w, full_h, fill=WHITE)}'
            f'{svg.rect(x, y, ww, wh, 8, fill="#000000")}</mask>')
    frame = svg.group([
        svg.rect(m, m, w, h, 28, fill=CREAM, stroke=BORDER, width=6),
        svg.rect(x - 5, y - 5, ww + 10, wh + 10, 12, fill="none", stroke=BORDER, width=4),
    ], mask="url(#window)", filter="url(#shadow)")
    return svg.document(full_w, full_h, [
        frame,
        *_shield(full_w / 2 - 108, y - 31),
        label,
    ], [svg.drop_shadow("shadow", dy=4, blur=4, opacity=0.25), mask])


def _cross():
    size = CROSS + 12
    c, cy, r = size / 2, size / 2 - 2, CROSS / 2
    d = 16
    marks = f"M {c - d} {cy - d} L {c + d} {cy + d} M {c + d} {cy - d} L {c - d} {cy + d}"
    return svg.document(size, size, [svg.group([
        svg.circle(c, cy, r - 2, fill=CROSS_DISK, stroke=CROSS_LINE, width=4),
        svg.ellipse(c, cy - r * 0.45, r * 0.62, r * 0.3, fill=WHITE, fill_opacity="0.25"),
        svg.path(marks, fill="none", stroke=WHITE, width=11),
    ], filter="url(#shadow)")], [svg.drop_shadow("shadow", dy=3, blur=2.5, opacity=0.35)])


# What the game keeps and sends, as the README says; plain HTML the desktop's page view reads.
PRIVACY_TEXT = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Privacy</title></head><body>
<h1>Privacy</h1>
<p>Puppy Salon collects nothing about the child who plays it or the grown-up who installed it. It has
no account, no sign-in, no chat and no tracking.</p>
<h2>What stays on this device</h2>
<ul>
<li>Whether the sound is on, and a few flags the game needs to remember between runs.</li>
<li>The photos taken in the spa and the dress-up room: in the game's own folder and in the pictures
folder. Nothing else can see them unless you share them.</li>
</ul>
<h2>What the game asks of the network</h2>
<p>Only when its maker has configured the addresses: two lists of the maker's other games and their
pictures, and this page. These requests carry nothing about the player. A grown-up can switch the
network off altogether (the "network=off" setting), and the game plays exactly the same.</p>
<h2>Links out of the game</h2>
<p>Every link that leaves the game (rating it, another game's store page) and, in kiosk mode,
quitting, first asks a question only a grown-up can answer.</p>
</body></html>
"""


def build(ctx):
    ctx.output(f"{FOLDER}/privacy.html").write_text(PRIVACY_TEXT, encoding="utf-8")
    ctx.picture(image("white"), _backdrop())
    ctx.picture(image("backPenal"), _panel())
    ctx.picture(image("cross"), _cross())

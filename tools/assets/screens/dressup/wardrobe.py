"""The wardrobe's pieces: the grid panel "grid" (three slots, the page arrows "up" and "down" on it), the
bar "btnGrid" down the right edge and the five category buttons "btn1".."btn5" on it, round disks in
the house style, each with its category's white pictogram."""
import svg
from scenefile import Node
from screens.selection import round_button

from . import shapes
from .shapes import WHITE

FOLDER = "DressUp1"
PANEL, PANEL_LINE = "#FFF6E6", "#E8B86B"
SLOT, SLOT_LINE = "#EFE8FB", "#CFC1EE"
ARROW, ARROW_LINE = "#B07BE0", "#9661C9"

# The grid, in design points: its picture's size and where it stands (its centre).
GRID_SIZE = (136, 440)
GRID_AT = (792, 325)
# The slots' centres in the grid's own space (y up), top to bottom, as the level places thumbnails.
SLOTS = [(68, 322), (68, 215), (68, 108)]
SLOT_SIDE = 100
UP_AT, DOWN_AT = (68, 404), (68, 36)

BAR_SIZE = (96, 480)
BAR_X = 908
BUTTON_YS = [505, 415, 325, 235, 145]
BUTTON_ACROSS = 72
OFF_SCREEN = 170  # how far right of its place the bar waits before "gridIn"

# One disk colour (and its outline) a category, in category order.
BUTTON_COLOURS = [("#F48FB1", "#D36C92"), ("#FF9E6E", "#E07B4A"), ("#4DC3C3", "#2FA3A3"), ("#6FA8F5", "#4A86D8"),
                  ("#8CCB5E", "#6AAB3E")]


def image(name):
    return f"{FOLDER}/{name}.png"


def _panel():
    w, h = GRID_SIZE
    slots = [svg.rect(x - SLOT_SIDE / 2, h - y - SLOT_SIDE / 2, SLOT_SIDE, SLOT_SIDE, 18, fill=SLOT, stroke=SLOT_LINE,
                      width=3) for x, y in SLOTS]
    hook = svg.path(f"M {w / 2} 16 L {w / 2} 8 C {w / 2} 0, {w / 2 + 10} 0, {w / 2 + 10} 6", fill="none",
                    stroke="#A3AFBC", width=4)
    return svg.document(w, h, [svg.group([
        svg.rect(4, 14, w - 8, h - 18, 24, fill=PANEL, stroke=PANEL_LINE, width=5),
        svg.rect(14, 24, w - 28, 16, 8, fill=WHITE, fill_opacity="0.7"),
        hook, *slots,
    ], filter="url(#shadow)")], [svg.drop_shadow("shadow", dy=3, blur=2.5, opacity=0.3)])


def _arrow(up):
    w, h = 64, 48
    tip, base = (14, 34) if up else (34, 14)
    return svg.document(w, h, [svg.group([
        svg.rect(4, 4, w - 8, h - 10, 16, fill=ARROW, stroke=ARROW_LINE, width=3),
        svg.path(f"M 18 {base} L 32 {tip} L 46 {base}", fill="none", stroke=WHITE, width=6),
    ], filter="url(#shadow)")], [svg.drop_shadow("shadow", dy=2, blur=1.5, opacity=0.3)])


def _bar():
    w, h = BAR_SIZE
    return svg.document(w, h, [svg.group([
        svg.rect(6, 6, w - 12, h - 14, 34, fill=PANEL, stroke=PANEL_LINE, width=5),
        svg.rect(18, 16, w - 36, 12, 6, fill=WHITE, fill_opacity="0.7"),
    ], filter="url(#shadow)")], [svg.drop_shadow("shadow", dy=3, blur=2.5, opacity=0.3)])


# ---- the pictograms, white on the disks ----

def _dress(cx, cy):
    return [svg.path(f"M {cx - 8} {cy - 18} L {cx + 8} {cy - 18} L {cx + 10} {cy - 4} L {cx + 20} {cy + 17} "
                     f"Q {cx} {cy + 22} {cx - 20} {cy + 17} L {cx - 10} {cy - 4} Z", fill=WHITE, stroke=WHITE, width=3),
            svg.path(f"M {cx - 10} {cy - 4} Q {cx} {cy} {cx + 10} {cy - 4}", fill="none", stroke=BUTTON_COLOURS[0][1],
                     width=2.5)]


def _belt(cx, cy):
    colour = BUTTON_COLOURS[1][0]
    return [svg.path(f"M {cx - 22} {cy - 6} Q {cx} {cy + 2} {cx + 22} {cy - 6} L {cx + 22} {cy + 5} "
                     f"Q {cx} {cy + 13} {cx - 22} {cy + 5} Z", fill=WHITE, stroke=WHITE, width=2),
            svg.rect(cx - 9, cy - 9, 18, 18, 4, fill=colour, stroke=WHITE, width=3),
            svg.rect(cx - 1.5, cy - 4, 3, 8, 1, fill=WHITE)]


def _shoe(cx, cy):
    return [svg.path(f"M {cx - 18} {cy - 14} L {cx - 4} {cy - 14} L {cx - 2} {cy - 2} C {cx + 8} {cy}, {cx + 20} "
                     f"{cy + 2}, {cx + 21} {cy + 10} L {cx + 21} {cy + 14} L {cx - 19} {cy + 14} Z", fill=WHITE,
                     stroke=WHITE, width=3),
            svg.path(f"M {cx - 19} {cy + 8} L {cx + 21} {cy + 8}", fill="none", stroke=BUTTON_COLOURS[2][0], width=2.5),
            svg.path(f"M {cx - 4} {cy - 6} l 6 2 M {cx - 1} {cy - 1} l 6 2", fill="none", stroke=BUTTON_COLOURS[2][0],
                     width=2)]


def _glasses(cx, cy):
    colour = BUTTON_COLOURS[3][0]
    return [svg.circle(cx - 12, cy + 2, 10, fill=colour, stroke=WHITE, width=5),
            svg.circle(cx + 12, cy + 2, 10, fill=colour, stroke=WHITE, width=5),
            svg.path(f"M {cx - 3} {cy} Q {cx} {cy - 4} {cx + 3} {cy}", fill="none", stroke=WHITE, width=4),
            svg.path(f"M {cx - 22} {cy} L {cx - 25} {cy - 8} M {cx + 22} {cy} L {cx + 25} {cy - 8}", fill="none",
                     stroke=WHITE, width=4)]


def _pot(cx, cy):
    colour = BUTTON_COLOURS[4][0]
    return [svg.path(f"M {cx - 13} {cy + 2} L {cx + 13} {cy + 2} L {cx + 10} {cy + 19} L {cx - 10} {cy + 19} Z",
                     fill=WHITE, stroke=WHITE, width=2),
            svg.rect(cx - 16, cy - 3, 32, 7, 3, fill=WHITE),
            svg.path(f"M {cx} {cy - 3} L {cx} {cy - 10}", fill="none", stroke=WHITE, width=3),
            *shapes.flower(cx, cy - 15, 16, WHITE, colour)]


PICTOGRAMS = [_dress, _belt, _shoe, _glasses, _pot]


def pictures(ctx):
    ctx.picture(image("grid"), _panel())
    ctx.picture(image("up"), _arrow(up=True))
    ctx.picture(image("down"), _arrow(up=False))
    ctx.picture(image("btnGrid"), _bar())
    for c, (pictogram, (disk, line)) in enumerate(zip(PICTOGRAMS, BUTTON_COLOURS)):
        ctx.picture(image(f"btn{c + 1}"), round_button(disk, line, pictogram, BUTTON_ACROSS))


def grid_tree():
    """The panel, hidden until a category button opens it, with its arrows; the level adds the thumbnails."""
    return Node("grid", "Sprite", image=image("grid"), pos=GRID_AT, z=2, children=[
        Node("up", "Sprite", image=image("up"), pos=UP_AT, z=4),
        Node("down", "Sprite", image=image("down"), pos=DOWN_AT, z=4),
    ])


def bar_nodes():
    """"btnGrid" and "btn1".."btn5", waiting off the right edge for "gridIn"."""
    x = BAR_X + OFF_SCREEN
    return [Node("btnGrid", "Sprite", image=image("btnGrid"), pos=(x, sum(BUTTON_YS) / len(BUTTON_YS)), z=4),
            *[Node(f"btn{c + 1}", "Sprite", image=image(f"btn{c + 1}"), pos=(x, y), z=5)
              for c, y in enumerate(BUTTON_YS)]]

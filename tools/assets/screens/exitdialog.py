"""The quit dialog (exitMenu.csb) and the dimming cover behind it (Armatures/black.csb).

The panel "text" shows a sad puppy beside an open door (and, for parents, "Exit the game?"), with a
"yes" (quit: an open door with an arrow walking out, on a warm brown disk, so that it is not taken
for the green tick that means "go" everywhere else) and a red cross "no" as its children. "exitIn" (frames 0..30, 0.5 s) drops the panel
from above the screen with a bounce; "exitOut" (40..60) lifts it away again. Frame 0 is the closed
pose: the panel and its buttons wholly above the screen, so that a closed dialog can never be hit.
"""
import puppy
import svg
from scenefile import Node, Timeline
from screens.selection import puppy_drawing
from palette import BORDER, CREAM, TEXT, WHITE

FOLDER = "exit"
PANEL = (460, 300)
MARGIN = 12  # room around the panel for its shadow
BUTTON = 90
QUIT_DISK, QUIT_LINE = "#C98E5A", "#A87040"
NO_DISK, NO_LINE = "#F47F8F", "#D95F70"

OPEN = (480, 320)
CLOSED = (480, 640 + 240)  # the panel's centre, its bottom (and the buttons') above the top edge
IN = (0, 30)
OUT = (40, 60)


def image(name):
    return f"{FOLDER}/{name}.png"


def _sad_head(cx, cy, scale):
    """The puppy's head with drooping ears, worried brows, a tear and a little frown."""
    head = puppy.rig().find("head")
    head.pos, head.scale, head.rotation = (0, 0), scale, -8
    head.anchor = (0.5, 0.5)
    head.find("earL").rotation = 28
    head.find("earR").rotation = -28
    frown = [
        svg.ellipse(110, 128, 44, 30, fill=puppy.MUZZLE, stroke=puppy.COAT_LINE, width=3),
        svg.path("M 96 112 C 96 102, 124 102, 124 112 C 124 120, 114 126, 110 126 C 106 126, 96 120, 96 112 Z",
                 fill=puppy.EYE),
        svg.path("M 96 146 C 102 136, 118 136, 124 146", fill="none", stroke=puppy.EYE, width=3.5),
        svg.path("M 52 50 C 62 42, 74 40, 84 42 M 168 50 C 158 42, 146 40, 136 42", fill="none",
                 stroke=puppy.PATCH_LINE, width=5),
        svg.path("M 56 118 C 50 130, 52 138, 58 138 C 64 138, 66 130, 56 118 Z", fill="#9FD9E8",
                 stroke="#7FC3D6", width=2),
    ]
    shapes, defs = puppy_drawing(head, 0, "sad", {"head": frown})
    return svg.group(shapes, transform=f"translate({svg.num(cx)} {svg.num(cy)})"), defs


def _door(x, y):
    """An open door, seen from inside, with a bright garden beyond; (x, y) its top-left corner."""
    w, h = 82, 112
    return [
        svg.rect(x - 8, y - 8, w + 16, h + 8, 8, fill="#C98E5A", stroke="#A06C3F", width=4),
        svg.rect(x, y, w, h, 4, fill="#BFE6FF"),
        svg.path(f"M {x} {y + h} L {x} {y + h - 30} C {x + 30} {y + h - 44}, {x + 60} {y + h - 40}, {x + w} "
                 f"{y + h - 34} L {x + w} {y + h} Z", fill="#A8DC8C"),
        svg.circle(x + 58, y + 30, 12, fill="#FFE48A"),
        svg.path(f"M {x + w} {y} L {x + w + 30} {y + 14} L {x + w + 30} {y + h + 8} L {x + w} {y + h} Z",
                 fill="#F0C98F", stroke="#C9955A", width=4),
        svg.circle(x + w + 22, y + h / 2 + 8, 4.5, fill="#F6A93B", stroke="#C9955A", width=2),
    ]


def _panel():
    w, h = PANEL
    m = MARGIN
    head, defs = _sad_head(m + 150, m + 136, 0.6)
    arrow = svg.path(f"M {m + 232} {m + 136} L {m + 272} {m + 136} M {m + 260} {m + 124} L {m + 274} {m + 136} "
                     f"L {m + 260} {m + 148}", fill="none", stroke=BORDER, width=7)
    label = (f'<text x="{m + w / 2}" y="{m + 48}" text-anchor="middle" font-family="DejaVu Sans" '
             f'font-weight="bold" font-size="26" fill="{TEXT}">Exit the game?</text>')
    return svg.document(w + 2 * m, h + 2 * m, [svg.group([
        svg.rect(m, m, w, h, 36, fill=CREAM, stroke=BORDER, width=7),
        svg.rect(m + 14, m + 66, w - 28, 128, 24, fill="#FDEBD0"),
        label, head, arrow, *_door(m + 296, m + 80),
    ], filter="url(#shadow)")], [svg.drop_shadow("shadow", dy=5, blur=4, opacity=0.3), *defs])


def _button(disk, line, marks):
    size = BUTTON + 12
    c, cy, r = size / 2, size / 2 - 2, BUTTON / 2
    return svg.document(size, size, [svg.group([
        svg.circle(c, cy, r - 2, fill=disk, stroke=line, width=4),
        svg.ellipse(c, cy - r * 0.45, r * 0.62, r * 0.3, fill=WHITE, fill_opacity="0.25"),
        svg.path(marks(c, cy), fill="none", stroke=WHITE, width=11),
    ], filter="url(#shadow)")], [svg.drop_shadow("shadow", dy=3, blur=2.5, opacity=0.35)])


def _quit():
    """The way out: a door frame, its door swung open, and an arrow leaving through it."""
    size = BUTTON + 12
    c, cy, r = size / 2, size / 2 - 2, BUTTON / 2
    door = [svg.rect(c - 24, cy - 22, 26, 44, 4, fill="none", stroke=WHITE, width=6),
            svg.path(f"M {c - 21} {cy - 19} L {c - 8} {cy - 24} L {c - 8} {cy + 24} L {c - 21} {cy + 19} Z",
                     fill=WHITE, stroke=WHITE, width=3),
            svg.path(f"M {c - 2} {cy} L {c + 24} {cy} M {c + 13} {cy - 11} L {c + 25} {cy} L {c + 13} {cy + 11}",
                     fill="none", stroke=WHITE, width=7)]
    return svg.document(size, size, [svg.group([
        svg.circle(c, cy, r - 2, fill=QUIT_DISK, stroke=QUIT_LINE, width=4),
        svg.ellipse(c, cy - r * 0.45, r * 0.62, r * 0.3, fill=WHITE, fill_opacity="0.25"),
        *door,
    ], filter="url(#shadow)")], [svg.drop_shadow("shadow", dy=3, blur=2.5, opacity=0.35)])


def _cross(c, cy):
    d = 16
    return f"M {c - d} {cy - d} L {c + d} {cy + d} M {c + d} {cy - d} L {c - d} {cy + d}"


def _cover():
    return svg.document(960, 640, [svg.rect(0, 0, 960, 640, fill="#1E1410")])


def panel_tree():
    m = MARGIN
    return Node("text", "Sprite", image=image("panel"), pos=CLOSED, children=[
        Node("yes", "Sprite", image=image("yes"), pos=(m + 150, m + 52)),
        Node("no", "Sprite", image=image("no"), pos=(m + 310, m + 52)),
    ])


def _timeline():
    t = Timeline(fps=60)
    x, y = OPEN
    first, last = IN
    t.key("text", "position", first, CLOSED)
    t.key("text", "position", first + 17, (x, y - 26), "in")
    t.key("text", "position", first + 24, (x, y + 10), "out")
    t.key("text", "position", last, OPEN, "inout")
    t.key("text", "scale", first, (1, 1))
    t.key("text", "scale", first + 17, (1, 1))
    t.key("text", "scale", first + 20, (1.05, 0.93), "out")
    t.key("text", "scale", first + 26, (0.98, 1.02), "inout")
    t.key("text", "scale", last, (1, 1), "inout")
    t.animation("exitIn", first, last)

    first, last = OUT
    t.key("text", "position", first, OPEN)
    t.key("text", "position", first + 6, (x, y - 18), "out")
    t.key("text", "position", last, CLOSED, "in")
    t.keys("text", "scale", [(first, (1, 1)), (last, (1, 1))])
    t.animation("exitOut", first, last)
    return t


def build(ctx):
    ctx.picture(image("panel"), _panel())
    ctx.picture(image("yes"), _quit())
    ctx.picture(image("no"), _button(NO_DISK, NO_LINE, _cross))
    ctx.picture("Armatures/dim/cover.png", _cover())
    ctx.scene("exitMenu.csb", Node("exitMenu", size=(960, 640), children=[panel_tree()]), _timeline())
    ctx.scene("Armatures/black.csb", Node("black", size=(960, 640), children=[
        Node("cover", "Sprite", image="Armatures/dim/cover.png", pos=(480, 320), opacity=150)]))

"""The game's icon: the puppy's face on the salon's pink.

desktop/icon.png is the window's icon; desktop/hicolor/ is the same drawing laid out as the desktop's
icon theme (scalable, and a PNG at each size menus and software centres ask for), which the install
puts under share/icons/hicolor.
"""
import svg
from palette import COAT, WHITE

EARS, EYES, CHEEKS = "#C98E5A", "#3B2A22", "#F7A8A8"
COAT_LINE, EARS_LINE = "#E3CBA8", "#A87040"
SALON = "#FBD5E0"
# The name the desktop entry and the AppStream metadata give the icon: the app's own id.
ICON_NAME = "com.puppysalon.game"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)


def _icon():
    s = 256
    ear = "M {x} 92 C {a} 84, {b} 150, {c} 190 C {d} 200, {e} 190, {f} 176 Z"
    left = ear.format(x=86, a=44, b=34, c=58, d=70, e=86, f=92)
    right = ear.format(x=170, a=212, b=222, c=198, d=186, e=170, f=164)
    return svg.document(s, s, [
        svg.rect(8, 8, s - 16, s - 16, 56, fill=SALON, stroke="#F0B3C6", width=6),
        svg.ellipse(128, 140, 74, 68, fill=COAT, stroke=COAT_LINE, width=5),
        svg.path(left, fill=EARS, stroke=EARS_LINE, width=5),
        svg.path(right, fill=EARS, stroke=EARS_LINE, width=5),
        svg.ellipse(158, 118, 24, 20, fill=EARS, fill_opacity="0.7"),
        svg.circle(102, 130, 14, fill=EYES), svg.circle(154, 130, 14, fill=EYES),
        svg.circle(106, 125, 5, fill=WHITE), svg.circle(158, 125, 5, fill=WHITE),
        svg.ellipse(128, 160, 13, 9, fill=EYES),
        svg.path("M 128 168 C 124 180, 112 182, 106 176 M 128 168 C 132 180, 144 182, 150 176", fill="none",
                 stroke=EYES, width=4),
        svg.ellipse(86, 162, 13, 8, fill=CHEEKS), svg.ellipse(170, 162, 13, 8, fill=CHEEKS),
    ])


def build(ctx):
    drawing = _icon()
    ctx.picture("desktop/icon.png", drawing)
    ctx.icon_theme("desktop/hicolor", ICON_NAME, drawing, ICON_SIZES)

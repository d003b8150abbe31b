"""The level frame's own pictures and sound: the round next button (a green disk with a white arrow),
the camera button (an orange disk with a white camera), the hint hand "hand-XS.png" (a cartoon glove
whose finger points up and to the left, its tip at the picture's top-left) and the camera's shutter.

The home button and the sound buttons are the selection's and the shared ones.
"""
import common
import sounds
import svg
from screens.selection import round_button
from screens.title.story import trail_particles
from palette import NEXT_DISK, NEXT_LINE, WHITE

CAMERA_DISK, CAMERA_LINE = "#F6A93B", "#D98C22"
# The disk; with its shadow the picture, and so the button's hit box, is 66 points across. The table of
# levels sets the frame's buttons 70 points apart and 36 in from the edge to keep those boxes apart.
BUTTON_ACROSS = 54
GLOVE, GLOVE_LINE, GLOVE_SHADE = "#FFFFFF", "#B9A79A", "#EDE4DC"
CUFF, CUFF_LINE = "#F7A8A8", "#E0878A"


def _arrow(cx, cy):
    return [svg.path(f"M {cx - 13} {cy} L {cx + 11} {cy} M {cx + 1} {cy - 11} L {cx + 13} {cy} L {cx + 1} {cy + 11}",
                     fill="none", stroke=WHITE, width=6.5)]


def _camera(cx, cy):
    return [svg.rect(cx - 16, cy - 9, 32, 22, 5, fill=WHITE),
            svg.rect(cx - 7, cy - 14, 14, 7, 2.5, fill=WHITE),
            svg.circle(cx, cy + 2, 7.5, fill=CAMERA_DISK),
            svg.circle(cx, cy + 2, 4, fill=WHITE),
            svg.circle(cx + 10, cy - 4, 1.8, fill=CAMERA_DISK)]


def _hand():
    """A glove pointing up-left, drawn along its own axis and turned by 35 degrees."""
    w, h = 80, 92
    finger = svg.path("M 30 14 C 30 3, 47 3, 47 14 L 47 44 L 30 44 Z", fill=GLOVE, stroke=GLOVE_LINE, width=3)
    palm = svg.path("M 26 40 C 26 34, 52 34, 58 38 C 64 40, 66 46, 64 52 L 62 70 C 60 78, 30 78, 28 70 "
                    "L 24 52 C 22 46, 24 42, 26 40 Z", fill=GLOVE, stroke=GLOVE_LINE, width=3)
    knuckles = svg.path("M 44 46 C 48 42, 52 42, 54 46 M 52 48 C 56 44, 60 44, 62 48", fill="none",
                        stroke=GLOVE_LINE, width=2.5)
    thumb = svg.path("M 26 50 C 18 48, 14 54, 18 58 L 26 62", fill=GLOVE, stroke=GLOVE_LINE, width=3)
    shade = svg.path("M 30 68 C 40 72, 52 72, 60 66 L 60 70 C 56 76, 34 76, 30 70 Z", fill=GLOVE_SHADE)
    cuff = svg.rect(28, 72, 34, 12, 5, fill=CUFF, stroke=CUFF_LINE, width=3)
    nail = svg.path("M 34 12 C 34 8, 43 8, 43 12", fill="none", stroke=GLOVE_SHADE, width=2.5)
    return svg.document(w, h, [svg.group([finger, palm, knuckles, thumb, shade, cuff, nail],
                                         filter="url(#shadow)", transform="rotate(-35 40 46)")],
                        [svg.drop_shadow("shadow", dy=2.5, blur=2, opacity=0.3)])


def _shutter(path):
    # Two soft clicks: the shutter opening and closing.
    sounds.effect(path, 0.16, "pinknoise", "sinc", "1500-7000", "fade", "q", 0.002, 0.16, 0.14, "tremolo", 14, 100,
                  "gain", -3)


def _level1_trail():
    # The salon's own file, the same golden sparkle as the other levels' trail (drawn by screens/title.py).
    return trail_particles()


def _step_burst():
    return dict(texture="particles/sparkle.png", duration=0.2, maxParticles=90, emissionRate=450,
                life=(1.0, 0.3), angle=(90, 180), speed=(300, 110), gravity=(0, -220), positionVariance=(60, 40),
                startSize=(40, 12), endSize=(10, 4), startSpin=(0, 90), endSpin=(260, 120),
                startColor=(1, 0.8, 0.6, 1), startColorVariance=(0, 0.2, 0.4, 0),
                endColor=(1, 0.9, 1, 0), blend="additive")




def _glitter(path):
    # A run of bells up to a shimmering top note, over a soft chord (sounds.tune mixes two parts or more).
    bell = sounds.Instrument("sine", attack=0.003, release=0.3, gain=-4, extra=["tremolo", 7, 20])
    pad = sounds.Instrument("triangle", attack=0.05, release=0.4, gain=-16)
    notes = ["E6", "G6", "C7", "E7", "G7"]
    sounds.tune(path, 0.06, [(bell, [(n, 1) for n in notes[:-1]] + [(notes[-1], 8)]),
                             (pad, [(["C5", "E5", "G5"], 12)])])


def build(ctx):
    ctx.picture("next.png", round_button(NEXT_DISK, NEXT_LINE, _arrow, BUTTON_ACROSS))
    ctx.picture("camera.png", round_button(CAMERA_DISK, CAMERA_LINE, _camera, BUTTON_ACROSS))
    ctx.picture("hand-XS.png", _hand())
    _shutter(ctx.output("sounds/camera.mp3"))
    ctx.particles("particles/tinyExp.plist", **_level1_trail())
    ctx.particles("particles/DressUpEnd.plist", **_step_burst())
    _glitter(ctx.output("sounds/star-particles-2.mp3"))
    common.congratulation(ctx)

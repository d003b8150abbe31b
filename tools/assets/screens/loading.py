"""The loading scene (promotion/loadingSc.csb): the puppy hops and wags on a bright salon wall while
paw prints walk along and a bone fills up; soap bubbles drift past.

"loadingAni" (frames 0..180, 3 s, played looping) ends in the pose it starts with; "Empty"
(frames 200..230) settles the puppy into a happy sit with every paw print shown and the bone full.
"""
import math

import puppy
import svg
from scenefile import Node, Timeline
from palette import BONE_LINE, FILL, FILL_LIGHT, WALL

FOLDER = "promotion/loading"
WALL_LIGHT = "#FDE6EE"
WALL_DOT = "#F8C4D3"
FLOOR = "#F4B9CB"
FLOOR_LINE = "#E9A3B8"
BONE = "#FFF6E6"
PRINT = "#C98E5A"
BUBBLE_LINE = "#9FD9E8"

LOOP_FROM, LOOP_TO = 0, 180
EMPTY_FROM, EMPTY_TO = 200, 230
HOP = 30  # frames per hop
FEET = (480, 200)
EAR_REST, EAR_OUT = 10, 34  # degrees the left ear leans out (the right one mirrors it)

BONE_SIZE = (440, 84)
HOLE = (56, 28, 328, 28)  # x, y, width, height of the bar's window in the bone picture (y down)
PRINTS = [(250, 128, -12), (355, 150, 8), (460, 128, -12), (565, 150, 8), (670, 128, -12)]  # x, y, rotation
BUBBLES = [(90, 0.0, 1.0), (200, 0.55, 0.6), (330, 0.25, 0.8), (650, 0.7, 0.7), (770, 0.1, 1.1),
           (880, 0.45, 0.65), (560, 0.85, 0.5)]  # x, phase of the rise, scale


def image(name):
    return f"{FOLDER}/{name}.png"


def _background():
    dots = [svg.circle(x * 80 + (40 if y % 2 else 0), y * 70 + 20, 9, fill=WALL_DOT)
            for y in range(7) for x in range(13)]
    floor_y = 470
    return svg.document(960, 640, [
        svg.rect(0, 0, 960, 640, fill=WALL),
        *dots,
        svg.ellipse(480, 300, 330, 250, fill="url(#glow)"),
        svg.rect(0, floor_y, 960, 170, fill=FLOOR),
        svg.path(f"M 0 {floor_y} L 960 {floor_y}", stroke=FLOOR_LINE, width=6),
        *[svg.path(f"M {x} {floor_y + 3} L {x - 60} 640", stroke=FLOOR_LINE, width=3, fill="none")
          for x in range(60, 960, 120)],
    ], [svg.radial_gradient("glow", [("0", "#FFFFFF", 0.9), ("0.6", WALL_LIGHT, 0.6), ("1", WALL_LIGHT, 0)])])


def _bone():
    w, h = BONE_SIZE
    x, y, hw, hh = HOLE

    def shapes(**paint):
        return [svg.rect(28, 20, w - 56, 44, **paint)] + [
            svg.circle(cx, cy, 21, **paint) for cx in (28, w - 28) for cy in (26, 58)]

    # The outline is drawn wide under the fill so that only the outer edge of the union shows; the mask
    # leaves a window for the bar, which is drawn beneath.
    return svg.document(w, h, [
        svg.group(shapes(fill=BONE_LINE, stroke=BONE_LINE, width=10) + shapes(fill=BONE), mask="url(#window)"),
        svg.rect(x, y, hw, hh, hh / 2, fill="none", stroke=BONE_LINE, width=4),
    ], [f'<mask id="window">{svg.rect(0, 0, w, h, fill="#FFFFFF")}{svg.rect(x, y, hw, hh, hh / 2, fill="#000000")}</mask>'])


def _bar():
    _, _, hw, hh = HOLE
    return svg.document(hw, hh + 8, [svg.rect(0, 0, hw, hh + 8, fill=FILL),
                                     svg.rect(0, 6, hw, 7, fill=FILL_LIGHT, fill_opacity="0.8")])


def _bar_track():
    _, _, hw, hh = HOLE
    return svg.document(hw, hh + 8, [svg.rect(0, 0, hw, hh + 8, fill="#F3E3D3")])


def _paw_print():
    pad = svg.path("M 30 58 C 14 58, 10 44, 18 36 C 24 30, 36 30, 42 36 C 50 44, 46 58, 30 58 Z", fill=PRINT)
    toes = [svg.ellipse(x, y, 7, 9, fill=PRINT, transform=f"rotate({a} {x} {y})")
            for x, y, a in ((12, 24, -20), (24, 14, -6), (36, 14, 6), (48, 24, 20))]
    return svg.document(60, 64, [pad, *toes])


def _bubble():
    return svg.document(64, 64, [
        svg.circle(32, 32, 28, fill="#FFFFFF", fill_opacity="0.35", stroke=BUBBLE_LINE, width=3),
        svg.ellipse(22, 21, 8, 5, fill="#FFFFFF", fill_opacity="0.9", transform="rotate(-35 22 21)"),
        svg.circle(42, 44, 3, fill="#FFFFFF", fill_opacity="0.8"),
    ])


def _shadow():
    return svg.document(200, 40, [svg.ellipse(100, 20, 96, 18, fill="url(#shade)")],
                        [svg.radial_gradient("shade", [("0", "#C97A93", 0.55), ("1", "#C97A93", 0)])])


def _tree():
    bone_x, bone_y = 480, 70
    bar_left = HOLE[0] - BONE_SIZE[0] / 2  # the window's left end, from the bone's centre
    return Node("root", size=(960, 640), children=[
        Node("bg", "Sprite", image=image("bg"), pos=(480, 320)),
        Node("bubbles", z=1, children=[
            Node(f"bubble{i}", "Sprite", image=image("bubble"), pos=(x, _bubble_y(phase % 1)), scale=s, opacity=220)
            for i, (x, phase, s) in enumerate(BUBBLES)]),
        Node("shadow", "Sprite", image=image("shadow"), pos=(FEET[0], FEET[1] + 4), z=2),
        _puppy(),
        Node("prints", z=4, children=[
            Node(f"print{i}", "Sprite", image=image("print"), pos=(x, y), rotation=r, opacity=0)
            for i, (x, y, r) in enumerate(PRINTS)]),
        # Placed at the bone's centre, so that the bar bounces in place.
        Node("bar", pos=(bone_x, bone_y), z=5, children=[
            Node("track", "Sprite", image=image("barTrack"), pos=(bar_left, 0), anchor=(0, 0.5)),
            Node("fill", "Sprite", image=image("barFill"), pos=(bar_left, 0), anchor=(0, 0.5), scale=(0, 1)),
            Node("bone", "Sprite", image=image("bone")),
        ]),
    ])


def _puppy():
    dog = puppy.rig(pos=FEET)
    dog.z = 3
    return dog


def _bubble_y(rise):
    """Height of a bubble RISE of the way up: from just below the screen to just above it."""
    return -40 + 720 * rise


def _hops(t):
    """The puppy hops, lands with a squash, wags, tilts its head and blinks, all through the loop."""
    for start in range(LOOP_FROM, LOOP_TO, HOP):
        x, y = FEET
        t.key("puppy", "position", start, (x, y), "in")
        t.key("puppy", "position", start + 12, (x, y + 46), "out")
        t.key("puppy", "position", start + 24, (x, y), "in")
        t.key("puppy", "scale", start, (1.08, 0.92), "out")
        t.key("puppy", "scale", start + 6, (0.96, 1.05), "out")
        t.key("puppy", "scale", start + 20, (1, 1), "inout")
        t.key("puppy", "scale", start + 25, (1.08, 0.92), "in")
        t.key("shadow", "scale", start + 12, 0.7, "out")
        t.key("shadow", "scale", start + 24, 1, "in")
        # Ears swing out (left clockwise, right counter-clockwise) on the way down.
        t.key("puppy/head/earL", "rotation", start + 12, EAR_REST, "out")
        t.key("puppy/head/earR", "rotation", start + 12, -EAR_REST, "out")
        t.key("puppy/head/earL", "rotation", start + 20, EAR_OUT, "out")
        t.key("puppy/head/earR", "rotation", start + 20, -EAR_OUT, "out")
        t.key("puppy/head/earL", "rotation", start + 28, EAR_REST, "in")
        t.key("puppy/head/earR", "rotation", start + 28, -EAR_REST, "in")
    t.key("puppy", "position", LOOP_TO, FEET, "in")
    t.key("puppy", "scale", LOOP_TO, (1.08, 0.92), "in")
    for ear, angle in (("earL", EAR_REST), ("earR", -EAR_REST)):
        t.key(f"puppy/head/{ear}", "rotation", LOOP_FROM, angle)
        t.key(f"puppy/head/{ear}", "rotation", LOOP_TO, angle, "in")
    t.key("shadow", "scale", LOOP_FROM, 1)
    t.key("shadow", "scale", LOOP_TO, 1)
    for frame in range(LOOP_FROM, LOOP_TO + 1, 10):
        t.key("puppy/tail", "rotation", frame, 28 if (frame // 10) % 2 else -18, "inout")
    for frame in range(LOOP_FROM, LOOP_TO + 1, 45):
        t.key("puppy/head", "rotation", frame, [0, 7, 0, -7][(frame // 45) % 4], "inout")
    t.key("puppy/head/eyes", "scale", LOOP_FROM, (1, 1))
    for blink in (66, 150):
        t.key("puppy/head/eyes", "scale", blink, (1, 1))
        t.key("puppy/head/eyes", "scale", blink + 4, (1.04, 0.1), "out")
        t.key("puppy/head/eyes", "scale", blink + 9, (1, 1), "in")
    t.key("puppy/head/eyes", "scale", LOOP_TO, (1, 1))


def _prints(t):
    """One paw print after another, as if walked; all fade together before the loop starts again."""
    for i in range(len(PRINTS)):
        node, appear = f"prints/print{i}", 14 + 30 * i
        t.keys(node, "opacity", [(LOOP_FROM, 0), (appear, 0), (appear + 6, 255), (162, 255), (176, 0)])
        t.keys(node, "scale", [(LOOP_FROM, 0.3), (appear, 0.3)])
        t.key(node, "scale", appear + 6, 1.25, "out")
        t.key(node, "scale", appear + 12, 1, "inout")
        t.key(node, "scale", LOOP_TO, 1)
        t.keys(node, "opacity", [(EMPTY_FROM, 0), (EMPTY_FROM + 4 + 2 * i, 255)])
        t.key(node, "scale", EMPTY_FROM, 0.3)
        t.key(node, "scale", EMPTY_FROM + 4 + 2 * i, 1.25, "out")
        t.key(node, "scale", EMPTY_FROM + 12 + 2 * i, 1, "inout")


def _bar_fill(t):
    t.key("bar/fill", "scale", LOOP_FROM, (0, 1))
    t.key("bar/fill", "scale", LOOP_TO - 8, (1, 1), "out")
    t.key("bar/fill", "scale", LOOP_TO, (1, 1))
    t.keys("bar/fill", "scale", [(EMPTY_FROM, (1, 1)), (EMPTY_TO, (1, 1))])
    for frame, s in ((EMPTY_FROM, 1), (EMPTY_FROM + 6, 1.08), (EMPTY_FROM + 14, 1)):
        t.key("bar", "scale", frame, s, "inout")


def _bubbles(t):
    """Each bubble rises once a loop and comes round again from the bottom; sideways it sways."""
    for i, (x, phase, _) in enumerate(BUBBLES):
        node = f"bubbles/bubble{i}"
        span = LOOP_TO - LOOP_FROM
        wrap = LOOP_FROM + round(span * (1 - phase % 1))  # the frame the bubble leaves the top
        frames = sorted((set(range(LOOP_FROM, LOOP_TO + 1, 15)) | {wrap, wrap + 1}) - {LOOP_TO + 1})
        for frame in frames:
            # How far up the screen the bubble is, 0 (just below) to 1 (just above); past the wrap it
            # has come round from the bottom again.
            rise = phase % 1 + (frame - LOOP_FROM) / span
            if frame > wrap:
                rise -= 1
            sway = 14 * math.sin(2 * math.pi * 3 * (frame - LOOP_FROM) / span + i)
            ease = "step" if frame == wrap + 1 else "linear"
            t.key(node, "position", frame, (x + sway, _bubble_y(rise)), ease)
        start = (x + 14 * math.sin(i), _bubble_y(phase % 1))
        t.key(node, "position", EMPTY_FROM, start)
        t.key(node, "position", EMPTY_TO, (start[0], start[1] + 40))
        t.keys(node, "opacity", [(EMPTY_FROM, 220), (EMPTY_TO, 0)])


def _settle(t):
    """Empty: the puppy lands in a happy sit, head tilted, tail wagging slowly."""
    t.keys("puppy", "position", [(EMPTY_FROM, FEET), (EMPTY_TO, FEET)])
    t.key("puppy", "scale", EMPTY_FROM, (1.08, 0.92))
    t.key("puppy", "scale", EMPTY_FROM + 10, (1, 1), "out")
    t.key("puppy", "scale", EMPTY_TO, (1, 1))
    t.keys("shadow", "scale", [(EMPTY_FROM, 1), (EMPTY_TO, 1)])
    t.key("puppy/head", "rotation", EMPTY_FROM, 0)
    t.key("puppy/head", "rotation", EMPTY_FROM + 18, 9, "inout")
    t.key("puppy/head", "rotation", EMPTY_TO, 9)
    for ear, rest, lift in (("earL", EAR_REST, EAR_REST + 12), ("earR", -EAR_REST, -EAR_REST - 10)):
        t.key(f"puppy/head/{ear}", "rotation", EMPTY_FROM, rest)
        t.key(f"puppy/head/{ear}", "rotation", EMPTY_FROM + 18, lift, "inout")
        t.key(f"puppy/head/{ear}", "rotation", EMPTY_TO, lift)
    for frame, angle in ((EMPTY_FROM, -18), (EMPTY_FROM + 15, 20), (EMPTY_TO, -10)):
        t.key("puppy/tail", "rotation", frame, angle, "inout")
    t.keys("puppy/head/eyes", "scale", [(EMPTY_FROM, (1, 1)), (EMPTY_TO, (1, 1))])


def _timeline():
    t = Timeline(fps=60)
    _hops(t)
    _prints(t)
    _bar_fill(t)
    _bubbles(t)
    _settle(t)
    t.animation("loadingAni", LOOP_FROM, LOOP_TO)
    t.animation("Empty", EMPTY_FROM, EMPTY_TO)
    return t


def build(ctx):
    for name, drawing in (("bg", _background), ("bone", _bone), ("barFill", _bar), ("barTrack", _bar_track),
                          ("print", _paw_print), ("bubble", _bubble), ("shadow", _shadow)):
        ctx.picture(image(name), drawing())
    ctx.scene("promotion/loadingSc.csb", _tree(), _timeline())

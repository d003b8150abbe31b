"""The title screen's scene files: the mainMenu.csb tree with its buttons, title and puppies, the child
timelines that slide them in and keep them idling, the puppies' idle moves, the rate-us popup, and the
particle systems of the finger's trail and the play button's burst."""
import math

import puppy
from scenefile import Node, Timeline

from .drawings import DOGS, MORE_DISK, MORE_MARGIN, PANEL_SIZE, PLAY_DISK, RATE_DISK, disk_centre, flip, image

# Where things stand on the title, design points (y up).
PLAY_AT = (480, 250)
TITLE_AT = (480, 500)
TITLE_DROP = 330  # how far above its place the title waits before it drops in
RATE_AT = (530, 5)  # where the game puts "rateUs"
MORE_AT = (615, 5)  # where the game puts "moreFun"
PRIVACY_AT = (46, 594)
CLOUDS = [(120, 560, 1.0, 40), (330, 612, 0.65, -30), (700, 600, 0.75, 34), (868, 480, 0.9, -26)]  # x, y, scale, drift
BUBBLES = [(60, 0.1, 0.8), (300, 0.55, 0.55), (395, 0.3, 0.45), (610, 0.8, 0.5), (690, 0.2, 0.7),
           (920, 0.65, 0.85), (240, 0.9, 0.6)]  # x, phase of the rise, scale
MAIN_LOOP = 480  # frames of the idle loop of the whole screen (8 s)
MAIN_INTRO = 36  # frames of the screen's "ani" that play once before its loop: the privacy button pops in

# The rate-us popup, in the screen's space (the game centres its 960 x 640 root on the screen).
PANEL_AT = (480, 330)
YES_AT = (340, 200)
NO_AT = (620, 200)
DIM_OPACITY = 150


# ---------------------------------------------------------------- buttons and the title


def _play_button():
    cx, cy = disk_centre(PLAY_DISK)
    burst = Node("playexp", "Particle", file="particles/playBurst.plist", pos=(32, 34))
    play = Node("play", "Sprite", image=image("playTriangle"), pos=(cx + 5, cy), children=[burst])
    return Node("playBtn", "Sprite", image=image("playBtn"), pos=PLAY_AT, z=5, children=[play])


def _rate_us():
    cx, cy = disk_centre(RATE_DISK)
    star = Node("star", "Sprite", image=image("rateStar"), pos=(cx - 4, cy + 4))
    return Node("rateUs", "Sprite", image=image("rateUs"), pos=RATE_AT, anchor=(0.5, 0), z=6, children=[star])


def _more_fun():
    cx, cy = disk_centre(MORE_DISK, MORE_MARGIN)
    icon = Node("icon", "Sprite", image=image("moreIcon"), pos=(cx, cy))
    return Node("moreFun", "Sprite", image=image("moreFun"), pos=MORE_AT, anchor=(0.5, 0), z=6, children=[icon])


def _privacy():
    return Node("privacybtn", "Sprite", image=image("privacy"), pos=PRIVACY_AT, z=6)


def _title_node():
    return Node("title", "Sprite", image=image("title"), pos=TITLE_AT, z=4)


# ---------------------------------------------------------------- puppies


def _dog(number):
    feet, scale, mirrored, tilt = DOGS[number]
    dog = puppy.rig(name=f"Dog{number}", pos=feet, scale=(-scale if mirrored else scale, scale))
    dog.z = 3
    dog.find("head").rotation = tilt
    collar = "collarBlue" if mirrored else "collarRed"
    dog.add(Node("collar", "Sprite", image=image(collar), pos=(0, 122), z=3))
    if mirrored:
        dog.find("head").add(Node("bow", "Sprite", image=image("bow"), pos=(150, 170), rotation=-16, z=3))
    return dog


# ---------------------------------------------------------------- the screen


def _main_tree():
    root = Node("root", size=(960, 640), children=[
        Node("bg", "Sprite", image=image("bg"), pos=(480, 320)),
        Node("sun", "Sprite", image=image("sun"), pos=(880, 560), scale=0.7, z=1),
        Node("clouds", z=1, children=[
            Node(f"cloud{i}", "Sprite", image=image("cloud"), pos=(x, y), scale=s)
            for i, (x, y, s, _) in enumerate(CLOUDS)]),
        Node("bubbles", z=2, children=[
            Node(f"bubble{i}", "Sprite", image=image("bubble"), pos=(x, _bubble_y(phase)), scale=s, opacity=210)
            for i, (x, phase, s) in enumerate(BUBBLES)]),
        _dog(1),
        _dog(2),
        _title_node(),
        _play_button(),
        _rate_us(),
        _more_fun(),
        _privacy(),
    ])
    return root


def _bubble_y(rise):
    """Height of a bubble RISE of the way up: from just below the screen to just above it."""
    return -40 + 720 * rise


def _main_timeline():
    """"ani": the privacy button pops in once (frames 0 to MAIN_INTRO; the game hides it at scale 0 until
    then), and the loop after it: clouds and the sun sway to and fro, bubbles rise and come round again."""
    t = Timeline()
    t.key("privacybtn", "visible", 0, True)
    _pop_in(t, "privacybtn", 0)
    first, half = MAIN_INTRO, MAIN_LOOP // 2
    for i, (x, y, _, drift) in enumerate(CLOUDS):
        t.key(f"clouds/cloud{i}", "position", first, (x, y))
        t.key(f"clouds/cloud{i}", "position", first + half, (x + drift, y + 6), "inout")
        t.key(f"clouds/cloud{i}", "position", first + MAIN_LOOP, (x, y), "inout")
    t.keys("sun", "rotation", [(first + f, angle) for f, angle in
                               ((0, 0), (half // 2, 8), (half, 0), (half + half // 2, -8), (MAIN_LOOP, 0))], "inout")
    t.keys("sun", "scale", [(first, 0.7), (first + half, 0.76), (first + MAIN_LOOP, 0.7)], "inout")
    for i, (x, phase, _) in enumerate(BUBBLES):
        node = f"bubbles/bubble{i}"
        wrap = round(MAIN_LOOP * (1 - phase))  # the frame of the loop the bubble leaves the top
        frames = sorted((set(range(0, MAIN_LOOP + 1, 30)) | {wrap, wrap + 1}) - {MAIN_LOOP + 1})
        for frame in frames:
            rise = phase + frame / MAIN_LOOP
            if frame > wrap:
                rise -= 1
            sway = 12 * math.sin(2 * math.pi * 4 * frame / MAIN_LOOP + i)
            t.key(node, "position", first + frame, (x + sway, _bubble_y(rise)),
                  "step" if frame == wrap + 1 else "linear")
    t.animation("ani", 0, first + MAIN_LOOP, loop_from=first)
    return t


def _scale_pairs(t):
    """Writes every scale key as (sx, sy), so that a track never mixes a number with a pair."""
    for (node, prop), keys in t.tracks.items():
        if prop == "scale":
            for frame, (value, ease) in keys.items():
                if not isinstance(value, tuple):
                    keys[frame] = ((value, value), ease)
    return t


def _pop_in(t, node, first, rest=1.0, overshoot=1.18):
    """Scale from 0 with an overshoot and a settle, 36 frames from FIRST."""
    t.key(node, "scale", first, 0)
    t.key(node, "scale", first + 18, rest * overshoot, "out")
    t.key(node, "scale", first + 27, rest * 0.92, "inout")
    t.key(node, "scale", first + 36, rest, "inout")


def _play_timeline():
    """inComing 0-48 (spins and pops in), ani 60-150 (a happy heartbeat), outGoing 170-220 (pops away)."""
    t = Timeline()
    _pop_in(t, "", 0)
    t.key("", "scale", 48, 1)
    t.key("", "rotation", 0, -120)
    t.key("", "rotation", 24, 8, "out")
    t.key("", "rotation", 36, 0, "inout")
    t.keys("", "scale", [(60, 1), (70, (1.1, 0.92)), (80, (0.95, 1.06)), (90, (1.04, 0.98)), (100, 1), (150, 1)],
           "inout")
    t.keys("play", "scale", [(60, 1), (74, 1), (84, 1.15), (96, 1), (150, 1)], "inout")
    t.keys("", "scale", [(170, 1), (176, (1.12, 0.86)), (186, 1.3)], "out")
    t.keys("", "scale", [(200, 1.3), (214, 0), (220, 0)], "in")
    t.animation("inComing", 0, 48)
    t.animation("ani", 60, 150)
    t.animation("outGoing", 170, 220)
    return t


def _title_timeline():
    """inComing 0-60 (drops from above and bounces), ani 80-260 (gentle wobble), touchani 280-330 (jiggle)."""
    x, y = TITLE_AT
    t = Timeline()
    t.key("", "position", 0, (x, y + TITLE_DROP))
    t.key("", "position", 30, (x, y), "in")
    t.key("", "position", 42, (x, y + 26), "out")
    t.key("", "position", 52, (x, y), "in")
    t.key("", "position", 57, (x, y + 6), "out")
    t.key("", "position", 60, (x, y), "in")
    t.keys("", "scale", [(0, (0.92, 1.08)), (28, (0.92, 1.08))])
    t.keys("", "scale", [(32, (1.12, 0.86)), (42, (0.96, 1.04)), (52, (1.04, 0.96)), (60, 1)], "inout")
    t.keys("", "rotation", [(80, 0), (125, 2.5), (170, 0), (215, -2.5), (260, 0)], "inout")
    t.keys("", "scale", [(80, 1), (170, 1.03), (260, 1)], "inout")
    t.keys("", "scale", [(280, 1), (285, (1.16, 0.86)), (292, (0.88, 1.12)), (299, (1.08, 0.94)),
                         (306, (0.96, 1.04)), (314, 1), (330, 1)], "inout")
    t.keys("", "rotation", [(280, 0), (287, -6), (294, 6), (301, -4), (308, 2), (316, 0), (330, 0)], "inout")
    t.animation("inComing", 0, 60)
    t.animation("ani", 80, 260)
    t.animation("touchani", 280, 330)
    return t


def _rate_timeline():
    """inComing 0-36 (pops up from the bottom edge), ani 50-170 (a little rock and a twinkle every 2 s)."""
    t = Timeline()
    _pop_in(t, "", 0)
    t.keys("", "rotation", [(50, 0), (60, -9), (70, 9), (80, -5), (90, 0), (170, 0)], "inout")
    t.keys("star", "scale", [(0, 1), (50, 1), (96, 1), (106, 1.3), (118, 1), (170, 1)], "inout")
    t.keys("star", "rotation", [(50, 0), (96, 0), (104, -16), (112, 16), (120, 0), (170, 0)], "inout")
    t.animation("inComing", 0, 36)
    t.animation("ani", 50, 170)
    return t


def _more_timeline():
    """inComing 0-36 (shows the button the game hid at scale 0 and pops it in where the game put it),
    ani 50-170 (its tiles give a little shake)."""
    t = Timeline()
    t.key("", "visible", 0, False)
    t.key("", "visible", 1, True)
    _pop_in(t, "", 0)
    t.keys("icon", "rotation", [(50, 0), (62, -12), (74, 12), (86, 0), (170, 0)], "inout")
    t.animation("inComing", 0, 36)
    t.animation("ani", 50, 170)
    return t


BREATH = (0, 72)
ANI1 = (100, 250)
ANI2 = (280, 430)
EAR_REST = 10


class _Pose:
    """Where a puppy rests: its feet, its (possibly mirrored) scale, its head's tilt."""

    def __init__(self, number):
        self.feet, s, mirrored, self.tilt = DOGS[number]
        self.scale = (-s if mirrored else s, s)


def _rest(t, frame, pose):
    """Keys the puppy's resting pose at FRAME, so that every idle starts and ends alike."""
    for node, prop, value in (("", "position", pose.feet), ("", "scale", pose.scale), ("body", "scale", (1, 1)),
                              ("head", "position", (0, 140)), ("head", "rotation", pose.tilt),
                              ("head/earL", "rotation", EAR_REST), ("head/earR", "rotation", -EAR_REST),
                              ("head/eyes", "scale", (1, 1)), ("tail", "rotation", 0)):
        t.key(node, prop, frame, value, "inout")


def _breathing(t):
    first, last = BREATH
    mid = (first + last) // 2
    t.keys("body", "scale", [(first, (1, 1)), (mid, (1.025, 1.04)), (last, (1, 1))], "inout")
    t.keys("head", "position", [(first, (0, 140)), (mid, (0, 146)), (last, (0, 140))], "inout")
    t.keys("head/earL", "rotation", [(first, EAR_REST), (mid, EAR_REST + 4), (last, EAR_REST)], "inout")
    t.keys("head/earR", "rotation", [(first, -EAR_REST), (mid, -EAR_REST - 4), (last, -EAR_REST)], "inout")


def _blink(t, frame):
    t.key("head/eyes", "scale", frame, (1, 1))
    t.key("head/eyes", "scale", frame + 4, (1.04, 0.1), "out")
    t.key("head/eyes", "scale", frame + 9, (1, 1), "in")


def _wag_and_tilt(t, first, last, pose, tilt):
    """A happy wag with the head tilted, a blink, the ears pricking up."""
    _rest(t, first, pose)
    for i, frame in enumerate(range(first + 8, last - 20, 9)):
        t.key("tail", "rotation", frame, 30 if i % 2 else -22, "inout")
    t.key("tail", "rotation", last - 12, 0, "inout")
    t.key("head", "rotation", first + 22, pose.tilt + tilt, "inout")
    t.key("head", "rotation", last - 40, pose.tilt + tilt, "inout")
    t.key("head/earL", "rotation", first + 22, EAR_REST + (16 if tilt > 0 else -4), "inout")
    t.key("head/earR", "rotation", first + 22, -EAR_REST + (4 if tilt > 0 else -16), "inout")
    t.key("head/earL", "rotation", last - 40, EAR_REST + (16 if tilt > 0 else -4), "inout")
    t.key("head/earR", "rotation", last - 40, -EAR_REST + (4 if tilt > 0 else -16), "inout")
    _blink(t, first + 60)
    _rest(t, last, pose)


def _hop(t, first, last, pose, hops):
    """Little hops with a squash on each landing, ears flopping, tail up."""
    _rest(t, first, pose)
    sx, sy = pose.scale
    x, y = pose.feet
    step = 34
    start = first + 10
    for h in range(hops):
        s = start + h * step
        t.key("", "scale", s, (sx * 1.08, sy * 0.9), "inout")
        t.key("", "scale", s + 6, (sx * 0.95, sy * 1.06), "out")
        t.key("", "scale", s + 24, (sx, sy), "inout")
        t.key("", "scale", s + 30, (sx * 1.08, sy * 0.9), "in")
        t.key("", "position", s + 4, (x, y), "inout")
        t.key("", "position", s + 15, (x, y + 38), "out")
        t.key("", "position", s + 28, (x, y), "in")
        t.key("head/earL", "rotation", s + 15, EAR_REST - 6, "out")
        t.key("head/earR", "rotation", s + 15, -EAR_REST + 6, "out")
        t.key("head/earL", "rotation", s + 26, EAR_REST + 30, "out")
        t.key("head/earR", "rotation", s + 26, -EAR_REST - 30, "out")
        t.key("tail", "rotation", s + 15, 24, "inout")
    end_hops = start + hops * step
    t.key("", "scale", end_hops + 8, (sx, sy), "out")
    t.key("head/earL", "rotation", end_hops + 14, EAR_REST, "inout")
    t.key("head/earR", "rotation", end_hops + 14, -EAR_REST, "inout")
    t.key("tail", "rotation", end_hops + 14, -16, "inout")
    t.keys("head", "rotation", [(end_hops + 4, pose.tilt - 6), (end_hops + 24, pose.tilt + 6),
                                (end_hops + 40, pose.tilt)], "inout")
    _blink(t, end_hops + 30)
    _rest(t, last, pose)


def _dog_timeline(number):
    """Breathing 0-72 (1.2 s), ani1 100-250 and ani2 280-430 (2.5 s each), each from rest back to rest."""
    pose = _Pose(number)
    t = Timeline()
    _breathing(t)
    # The two puppies do different things at the same time: dog 1's ani1 runs beside dog 2's ani2.
    if number == 1:
        _wag_and_tilt(t, *ANI1, pose, tilt=10)
        _hop(t, *ANI2, pose, hops=2)
    else:
        _hop(t, *ANI1, pose, hops=1)
        _wag_and_tilt(t, *ANI2, pose, tilt=-14)
    t.animation("Breathing", *BREATH)
    t.animation("ani1", *ANI1)
    t.animation("ani2", *ANI2)
    return t


# ---------------------------------------------------------------- the rate-us popup


def _puppy_face(pos, scale):
    head = Node("face", "Sprite", image=puppy.image("head"), pos=pos, scale=scale, children=[
        Node("eyes", "Sprite", image=puppy.image("eyes"), pos=(110, 90)),
        Node("earL", "Sprite", image=puppy.image("ear"), pos=(24, 132), anchor=(0.35, 0.9), z=-1, rotation=16),
        Node("earR", "Sprite", image=puppy.image("ear"), pos=(196, 132), anchor=(0.65, 0.9), z=-1, rotation=-16,
             flipX=True),
    ])
    return head


def _rateus_tree():
    w, h = PANEL_SIZE
    px, py = PANEL_AT
    panel_w, panel_h = w + 16, h + 20
    # Panel-space: the heart sits under the stars; the face on the heart.
    face = _puppy_face((panel_w / 2, flip(panel_h, 200)), 0.78)
    return Node("root", size=(960, 640), children=[
        Node("dim", "Sprite", image=image("dim"), pos=(480, 320), opacity=0),
        Node("panel", "Sprite", image=image("panel"), pos=(px, py), scale=0, z=1, children=[face]),
        Node("yes", "Sprite", image=image("yes"), pos=YES_AT, scale=0, z=2),
        Node("no", "Sprite", image=image("no"), pos=NO_AT, scale=0, z=2),
    ])


def _rateus_timeline():
    """rateusShow 0-30 (the panel pops in, then the buttons), rateusout 40-70 (all shrink away); frame 0
    and the end of rateusout are closed: nothing there has a size, so nothing can be touched."""
    t = Timeline()
    t.keys("dim", "opacity", [(0, 0), (12, DIM_OPACITY), (30, DIM_OPACITY)])
    t.key("panel", "scale", 0, 0)
    t.key("panel", "scale", 14, 1.08, "out")
    t.key("panel", "scale", 22, 1, "inout")
    t.key("panel", "scale", 30, 1)
    for name in ("yes", "no"):
        t.key(name, "scale", 0, 0)
        t.key(name, "scale", 10, 0)
        t.key(name, "scale", 20, 1.15, "out")
        t.key(name, "scale", 27, 1, "inout")
        t.key(name, "scale", 30, 1)
        t.key(name, "scale", 40, 1)
        t.key(name, "scale", 45, 1.12, "out")
        t.key(name, "scale", 54, 0, "in")
        t.key(name, "scale", 70, 0)
    t.key("panel", "scale", 40, 1)
    t.key("panel", "scale", 48, 1.06, "out")
    t.key("panel", "scale", 62, 0, "in")
    t.key("panel", "scale", 70, 0)
    t.keys("dim", "opacity", [(40, DIM_OPACITY), (64, 0), (70, 0)])
    t.animation("rateusShow", 0, 30)
    t.animation("rateusout", 40, 70)
    return t


# ---------------------------------------------------------------- particles


def trail_particles(texture="particles/trail.png"):
    """The finger's trail on the title and in the levels: golden sparkles that fall and turn pink."""
    return dict(texture=texture, duration=-1, maxParticles=60, emissionRate=45,
                life=(0.55, 0.15), angle=(90, 180), speed=(50, 25), gravity=(0, -70), positionVariance=(8, 8),
                startSize=(38, 10), endSize=(10, 4), startSpin=(0, 45), endSpin=(140, 60),
                startColor=(1, 1, 1, 1), startColorVariance=(0, 0.08, 0.2, 0),
                endColor=(1, 0.7, 0.85, 0), blend="normal")


def _burst_particles():
    return dict(texture="particles/sparkle.png", duration=0.15, maxParticles=40, emissionRate=260,
                life=(0.55, 0.15), angle=(90, 180), speed=(260, 80), gravity=(0, -260), positionVariance=(10, 10),
                startSize=(34, 10), endSize=(8, 4), startSpin=(0, 90), endSpin=(200, 90),
                startColor=(1, 0.95, 0.6, 1), startColorVariance=(0, 0.05, 0.4, 0),
                endColor=(0.95, 0.75, 1, 0), blend="additive")


# ---------------------------------------------------------------- all of them


def scenes(ctx):
    """Writes the particle files and the scene files of the title and of its rate-us popup."""
    ctx.particles("particles/moveParticle.plist", **trail_particles())
    ctx.particles("particles/playBurst.plist", **_burst_particles())

    root = _main_tree()
    ctx.scene("mainMenu.csb", root, _scale_pairs(_main_timeline()))
    for file, node, timeline in (("MainplayBtn.csb", "playBtn", _play_timeline()),
                                 ("Maintitle.csb", "title", _title_timeline()),
                                 ("Mainrateus.csb", "rateUs", _rate_timeline()),
                                 ("MainmoreFun.csb", "moreFun", _more_timeline()),
                                 ("MainDog1.csb", "Dog1", _dog_timeline(1)),
                                 ("MainDog2.csb", "Dog2", _dog_timeline(2))):
        ctx.scene(file, root.find(node), _scale_pairs(timeline))
    ctx.scene("rateusland.csb", _rateus_tree(), _scale_pairs(_rateus_timeline()))

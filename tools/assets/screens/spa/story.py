"""The spa level's scene files: the node trees of level2.csb and of the puppy (Level2Dog.csb), the story
told by level2.csb's timeline, the puppy's moves, and the particle systems the level's nodes carry."""
import math

import puppy
from motion import blink, opacity, path, pop_in, turn
from scenefile import Node, Timeline

from .drawings import (DRYER_NOZZLE, DRYER_SIZE, HAIR_CANVAS, HAIR_SHIFT, SPRAY_NOZZLE, STEAMER_SPOUT, TUB_SIZE,
                       image)

# ---- the story's frames (60 a second) ----
PICKUP = {"shampoo": 100, "steamer": 120, "scissor": 170, "comb": 570, "spray": 620}
ANIMATIONS = {
    "toolsCome": (0, 78), "scissorMove": (175, 475), "dryerCome": (630, 690), "dryerOn": (700, 1096),
    "btnGo": (1106, 1166), "shampooAni": (1180, 1220), "steamerAni": (1230, 1270), "scissorAni": (1280, 1320),
    "comAni": (1330, 1370), "sprayAni": (1380, 1440), "conditionerAni": (1450, 1490),
}
READY_LOOPS = {"shampooAni": "shampoo", "steamerAni": "steamer", "scissorAni": "scissor", "comAni": "comb",
               "sprayAni": "spray", "conditionerAni": "spray"}
# Ready loops that swing otherwise than the usual pulse: the spray's first call is livelier than its later
# ones, and the comb, 44 points from the left edge, swings less so that it stays on screen.
READY_SWING = {"sprayAni": dict(swell=1.22, tilt=10), "comAni": dict(swell=1.1, tilt=5)}

# The racks the game returns the tools to, and the scale it gives them there.
RACKS = {"shampoo": (60.96, 439.28), "steamer": (96.21, 313.37), "scissor": (79.25, 214.45),
         "comb": (43.88, 126.55), "spray": (131.77, 64.39)}
REST_SCALE = {"shampoo": 1, "steamer": 0.8759, "scissor": 0.8994, "comb": 0.8, "spray": 0.5233}
PICKED_SCALE = 1  # the scissor's while it works (the game gives it 1.0 when picked)

DOG_AT, DOG_SCALE = (490, 80), 1.3
FACE_AT = (0, 140)  # faceBone in centerBone: the head's joint on the neck
# hairBone sits where the hair canvas centre falls on the head picture (220 x 180, anchored at (0.5, 0.12)).
HAIR_AT = (HAIR_CANVAS[0] / 2 - HAIR_SHIFT[0] - 110, 180 * (1 - 0.12) - (HAIR_CANVAS[1] / 2 - HAIR_SHIFT[1]))
HEAD_ZONE = ((490, 400), (340, 300))  # centre and size: the head, its hair and a margin, generous
SHOWER_AT = (615, 573)
# Just above the rim of the head's face, under the head's picture: the drops come out of every hole.
SHOWER_WATER_AT = (615, 546)
HOLDER_AT = (848, 545)
DRYER_HOME, DRYER_HOME_SCALE = (848, 555), 0.75
# Beside the hair and low enough that the dryer never covers the shower head (its bottom at y 533).
DRYER_AT_HEAD, DRYER_TILT = (645, 425), -15
BAR_AT = (250, 605)
TUB_AT = (490, TUB_SIZE[1] / 2 + 2)
# Where the two tufts are, for the scissor to cut them.
FRINGE_CUT, COWLICK_CUT = (400, 368), (505, 495)

CENTER = "centerBone"
FACE = CENTER + "/faceBone"
HEAD = FACE + "/head"
HAIR_BONE = FACE + "/hairBone"
OVERLAY_OPACITY = {"hair": 255, "hairCut1": 255, "hairCut2": 255, "hairComb": 0, "waterDrops": 0, "foam": 0}
OVERLAY_ORDER = ("hair", "hairCut2", "hairCut1", "hairComb", "waterDrops", "foam")


# ---- the node trees ----

def sprite(name, picture, pos, z=0, **more):
    return Node(name, "Sprite", image=image(picture), pos=pos, z=z, **more)


def particles(name, file, pos, z=0):
    return Node(name, "Particle", file=f"particles/{file}.plist", pos=pos, z=z)


def dog_tree():
    """The puppy in the bath: the common puppy on the bone chain centerBone/faceBone/hairBone, its tail up
    out of the water, its paws on the rim, its overlays on hairBone and happy shut eyes beside its eyes."""
    parts = {c.name: c for c in puppy.rig().children}
    head = parts["head"]
    head.pos = (0, 0)
    head.children.insert(1, sprite("eyesShut", "eyesShut", (110, 90), opacity=0))
    parts["tail"].pos = (96, 104)
    parts["pawL"].pos, parts["pawR"].pos = (-80, 124), (80, 124)
    hair = Node("hairBone", pos=HAIR_AT, z=3, children=[
        *[sprite(name, name, (0, 0), opacity=OVERLAY_OPACITY[name]) for name in OVERLAY_ORDER],
        sprite("bow", "bow", (66, 54), rotation=15, scale=0),
    ])
    face = Node("faceBone", pos=FACE_AT, z=2, children=[head, hair])
    center = Node(CENTER, children=[parts["tail"], parts["body"], parts["pawL"], parts["pawR"], face])
    return Node("dog", pos=DOG_AT, scale=DOG_SCALE, children=[center])


def _node_point(size, point):
    """A point of a picture (x right, y down from its top-left) in the node space of its sprite."""
    return (point[0], size[1] - point[1])


def _tools():
    return [
        sprite("shampoo", "shampoo", RACKS["shampoo"], z=1, children=[
            particles("drop", "spaShampoo", _node_point((72, 112), (36, 4)))]),
        sprite("steamer", "steamer", RACKS["steamer"], z=1, scale=REST_SCALE["steamer"], children=[
            particles("steam", "spaSteam", _node_point((130, 110), STEAMER_SPOUT))]),
        sprite("scissor", "scissor", RACKS["scissor"], z=1, scale=REST_SCALE["scissor"]),
        sprite("comb", "comb", RACKS["comb"], z=1, scale=REST_SCALE["comb"]),
        sprite("spray", "spray", RACKS["spray"], z=1, scale=REST_SCALE["spray"], children=[
            particles("spray", "spaMist", _node_point((110, 180), (SPRAY_NOZZLE[0] + 2, SPRAY_NOZZLE[1])))]),
    ]


def level_tree(dog):
    (zx, zy), (zw, zh) = HEAD_ZONE
    nozzle = _node_point(DRYER_SIZE, DRYER_NOZZLE)
    return Node("level2", size=(960, 640), children=[
        sprite("room", "room", (480, 320)),
        dog,
        sprite("tub", "tub", TUB_AT),
        particles("shampooBubbles", "spaBubbles", (490, 430)),
        particles("hairFall", "spaHairFall", (490, 420)),
        particles("paintStar", "spaStars", (490, 460)),
        sprite("cutLocks", "snips", FRINGE_CUT, opacity=0),
        particles("showerParticle", "spaShower", SHOWER_WATER_AT),
        sprite("dummyShower", "showerHead", SHOWER_AT),
        sprite("dryerrr", "holder", HOLDER_AT),
        sprite("sparkles", "sparkles", (490, 470), opacity=0),
        Node("dummyHead", pos=(zx, zy), anchor=(0.5, 0.5), size=(zw, zh)),
        *_tools(),
        sprite("dryer", "dryer", DRYER_HOME, z=1, scale=DRYER_HOME_SCALE, children=[
            Node("dryerAir", "Sprite", image=image("dryerAir"), pos=nozzle, anchor=(1, 0.5), opacity=0)]),
        Node("bar", "Sprite", image="hair/bar.png", pos=BAR_AT, z=2, visible=False, children=[
            Node("bar1", "Sprite", image="hair/barFill.png", pos=(14, 22), anchor=(0, 0.5), scale=(0, 1))]),
        Node("apppromotionbtn", "Sprite", image="selection/moreApps.png", pos=(60, 590), z=5, scale=0,
             visible=False),
    ])


# ---- the story ----

def _tools_come(t):
    """The five tools slide in from the left onto their racks, one after the other, with a little sway."""
    first, _ = ANIMATIONS["toolsCome"]
    for i, tool in enumerate(RACKS):
        start = first + 12 * i
        x, y = RACKS[tool]
        path(t, tool, [(start, (x - 220, y)), (start + 22, (x + 8, y)), (start + 30, (x, y))])
        turn(t, tool, [(start, -14), (start + 22, 5), (start + 30, 0)])
        t.key(tool, "scale", start, REST_SCALE[tool], "step")


def _snipping(t, frames):
    """The scissor's blades close and open every 8 frames over FRAMES, and end open."""
    first, last = frames
    for i, frame in enumerate(range(first, last, 8)):
        t.key("scissor", "image", frame, image("scissorShut" if i % 2 == 0 else "scissor"), "step")
    t.key("scissor", "image", last, image("scissor"), "step")


def _haircut(t):
    """The scissor snips the fringe off the left eye (gone at 1.5 s), then the tuft on top (gone at 3.5 s),
    twirls and flies back to its rack; the cut locks fall past the puppy."""
    first, last = ANIMATIONS["scissorMove"]
    fx, fy = FRINGE_CUT
    cx, cy = COWLICK_CUT
    path(t, "scissor", [(first, (380, 400)), (first + 18, (fx, fy)), (first + 50, (fx + 5, fy - 5)),
                        (first + 90, (fx, fy)), (first + 120, (cx, cy)), (first + 160, (cx + 6, cy - 4)),
                        (first + 210, (cx, cy)), (first + 236, (cx + 20, cy + 26)), (first + 262, (300, 420)),
                        (last, RACKS["scissor"])])
    turn(t, "scissor", [(first, 0), (first + 96, 0), (first + 120, -8), (first + 210, -8), (first + 222, -24),
                        (first + 236, 0), (first + 262, -12), (last, 0)])
    t.key("scissor", "scale", first, PICKED_SCALE, "step")
    t.key("scissor", "scale", first + 236, PICKED_SCALE)
    t.key("scissor", "scale", last, REST_SCALE["scissor"], "inout")
    t.key("scissor", "image", first, image("scissor"), "step")
    _snipping(t, (first + 18, first + 90))
    _snipping(t, (first + 120, first + 210))
    locks = [(first + 86, 0), (first + 92, 255), (first + 140, 255), (first + 150, 0), (first + 206, 0),
             (first + 212, 255), (first + 250, 255), (first + 262, 0)]
    opacity(t, "cutLocks", locks)
    for frame, pos, ease in ((first + 86, (440, 362), "step"), (first + 150, (428, 262), "in"),
                             (first + 206, (548, 500), "step"), (first + 262, (536, 390), "in")):
        t.key("cutLocks", "position", frame, pos, ease)


def _dryer_comes(t):
    """The dryer lifts out of its holder and swoops over to the puppy's head, in one second."""
    first, last = ANIMATIONS["dryerCome"]
    path(t, "dryer", [(first, DRYER_HOME), (first + 20, (835, 585)), (first + 48, (700, 470)), (last, DRYER_AT_HEAD)])
    turn(t, "dryer", [(first, 0), (first + 20, 10), (first + 48, -20), (last, DRYER_TILT)])
    t.keys("dryer", "scale", [(first, DRYER_HOME_SCALE), (first + 20, 0.8), (first + 48, 1.05), (last, 1)], "inout")


def _dryer_blows(t):
    """The dryer leans in, blows warm air at the hair from 1 s to 6 s while it sways and the hair flutters,
    then flies back into its holder."""
    first, last = ANIMATIONS["dryerOn"]
    blow_on, blow_off = first + 60, first + 360
    sway = [(633, 424), (653, 430), (625, 418), (647, 428)]
    swaying = range(first + 80, blow_off + 1, 40)
    keys = [(first, DRYER_AT_HEAD), (first + 30, sway[0])]
    keys += [(frame, sway[i % 4]) for i, frame in enumerate(swaying, 1)]
    keys += [(blow_off + 18, (760, 600)), (last, DRYER_HOME)]
    path(t, "dryer", keys)
    angles = [(first, DRYER_TILT), (first + 30, -24)]
    angles += [(frame, -30 if i % 2 else -24) for i, frame in enumerate(swaying, 1)]
    angles += [(blow_off + 18, 10), (last, 0)]
    turn(t, "dryer", angles)
    t.key("dryer", "scale", first, 1, "step")
    t.key("dryer", "scale", blow_off, 1)
    t.key("dryer", "scale", last, DRYER_HOME_SCALE, "inout")
    puffs = [(first, 0), (blow_on, 0)] + [(f, 255 if i % 2 == 0 else 170) for i, f in
                                          enumerate(range(blow_on + 12, blow_off + 1, 15))] + [(blow_off + 12, 0)]
    opacity(t, "dryer/dryerAir", puffs)
    flutter = [(first, 0), (blow_on, 0)] + [(f, 2.5 if i % 2 == 0 else -2.5) for i, f in
                                            enumerate(range(blow_on + 8, blow_off, 8))] + [(blow_off + 12, 0)]
    t.keys(f"dog/{HAIR_BONE}", "rotation", flutter, "inout")


def _last_flourish(t):
    """A bow pops onto the clean, combed hair and sparkles twinkle around the head."""
    first, last = ANIMATIONS["btnGo"]
    pop_in(t, f"dog/{HAIR_BONE}/bow", first)
    opacity(t, "sparkles", [(first, 0), (first + 14, 255), (last, 255)])
    t.keys("sparkles", "scale", [(first, 0.6), (first + 20, 1.1), (first + 40, 0.95), (last, 1)], "inout")


def level_timeline():
    t = Timeline(fps=60)
    _tools_come(t)
    _haircut(t)
    _dryer_comes(t)
    _dryer_blows(t)
    _last_flourish(t)
    for name, tool in READY_LOOPS.items():
        blink(t, tool, *ANIMATIONS[name], rest=REST_SCALE[tool], **READY_SWING.get(name, {}))
    for name, (first, last) in ANIMATIONS.items():
        t.animation(name, first, last)
    return t


# ---- the puppy's moves (Level2Dog.csb, tracks relative to "dog") ----
DOG_ANIMATIONS = {"ani1": (0, 120), "ani2": (130, 250), "steamerAni": (320, 440), "Breathing": (460, 610)}
DRYER_POSE = 300
EAR_REST = puppy.EAR_REST
EARS = ((HEAD + "/earL", 1), (HEAD + "/earR", -1))


def _eyes(t, frames_shut):
    """Eyes open, or the happy shut eyes instead, from each (frame, shut) on; the change is a step."""
    for frame, shut in frames_shut:
        t.key(HEAD + "/eyes", "opacity", frame, 0 if shut else 255, "step")
        t.key(HEAD + "/eyesShut", "opacity", frame, 255 if shut else 0, "step")


def _ears(t, keys):
    """Both ears at REST + angle (mirrored for the right ear) at each (frame, angle)."""
    for ear, side in EARS:
        t.keys(ear, "rotation", [(f, side * (EAR_REST + a)) for f, a in keys], "inout")


def _happy(t):
    """"ani1": two hops, a wagging tail, flapping ears, a head tilt and a wave of the right paw."""
    first, last = DOG_ANIMATIONS["ani1"]
    t.keys(FACE, "rotation", [(first + f, a) for f, a in ((0, 0), (18, 6), (40, -6), (62, 5), (86, -3), (110, 0),
                                                         (120, 0))], "inout")
    for f, y, ease in ((0, 0, "linear"), (12, 12, "out"), (24, 0, "in"), (36, 9, "out"), (48, 0, "in"), (120, 0, "linear")):
        t.key(CENTER, "position", first + f, (0, y), ease)
    wag = [(first, 0)] + [(f, 26 if i % 2 == 0 else -26) for i, f in enumerate(range(first + 8, last - 15, 8))]
    t.keys(CENTER + "/tail", "rotation", wag + [(last, 0)], "inout")
    _ears(t, [(first, 0), (first + 15, 12), (first + 30, -4), (first + 45, 12), (first + 60, -4), (first + 75, 8),
              (first + 100, 0), (last, 0)])
    paw_rest = (80, 124)
    for f, up in ((0, False), (20, True), (40, False), (60, True), (80, False), (120, False)):
        t.key(CENTER + "/pawR", "position", first + f, (88, 146) if up else paw_rest, "inout")
        t.key(CENTER + "/pawR", "rotation", first + f, -20 if up else 0, "inout")
    _eyes(t, [(first, False), (last, False)])


def _enjoying(t):
    """"ani2": a contented sway with the eyes shut for a while, looping."""
    first, last = DOG_ANIMATIONS["ani2"]
    t.keys(FACE, "rotation", [(first, 0), (first + 30, 5), (first + 60, 0), (first + 90, -5), (last, 0)], "inout")
    _ears(t, [(first, 0), (first + 30, 6), (first + 60, 0), (first + 90, 6), (last, 0)])
    t.keys(CENTER + "/tail", "rotation", [(first, 0), (first + 30, 14), (first + 60, -14), (first + 90, 14), (last, 0)],
           "inout")
    _eyes(t, [(first, False), (first + 20, True), (first + 75, False), (last, False)])


def _steamed(t):
    """"steamerAni": the head tilts into the warm steam, the eyes shut and the ears lift, looping."""
    first, last = DOG_ANIMATIONS["steamerAni"]
    t.keys(FACE, "rotation", [(first, 0), (first + 30, -7), (first + 60, -4), (first + 90, -7), (last, 0)], "inout")
    _ears(t, [(first, 0), (first + 30, 8), (first + 60, 4), (first + 90, 8), (last, 0)])
    t.keys(CENTER + "/tail", "rotation", [(first, 0), (first + 30, 10), (first + 60, -10), (first + 90, 10), (last, 0)],
           "inout")
    _eyes(t, [(first, False), (first + 12, True), (first + 108, False), (last, False)])


def _dryer_pose(t):
    """Frame 300, a still pose: eyes shut, the head leaning into the dryer's air, the ears blown back."""
    t.key(FACE, "rotation", DRYER_POSE, -5, "step")
    for ear, side in EARS:
        t.key(ear, "rotation", DRYER_POSE, side * (EAR_REST + 10), "step")
    _eyes(t, [(DRYER_POSE, True)])


def _breathing(t):
    """"Breathing": the chest swells and the head bobs with it. It keys only the body's scale and the
    head's position, which no other move keys, because it plays on its own timeline beside them."""
    first, last = DOG_ANIMATIONS["Breathing"]
    rest_x, rest_y = FACE_AT
    for k in range(5):
        frame = first + round((last - first) * k / 4)
        deep = k % 2 == 1
        t.key(CENTER + "/body", "scale", frame, (1.045, 1.035) if deep else (1, 1), "inout")
        t.key(FACE, "position", frame, (rest_x, rest_y + 5) if deep else (rest_x, rest_y), "inout")


def dog_timeline():
    t = Timeline(fps=60)
    _happy(t)
    _enjoying(t)
    _dryer_pose(t)
    _steamed(t)
    _breathing(t)
    for name, (first, last) in DOG_ANIMATIONS.items():
        t.animation(name, first, last)
    return t


# ---- particles ----

def _screen_gravity(strength, tilt):
    """Gravity of STRENGTH pulling straight down on screen (negative: up), in the space of a tool turned
    TILT degrees clockwise: particles live in their tool's space."""
    a = math.radians(tilt)
    return (round(strength * math.sin(a), 1), round(-strength * math.cos(a), 1))


def particle_files():
    """File name (under particles/) -> settings."""
    return {
        "explosion": dict(texture=image("star"), duration=0.25, maxParticles=100, emissionRate=400, life=(1.1, 0.3),
                          angle=(90, 180), speed=(320, 110), gravity=(0, -200), positionVariance=(60, 40),
                          startSize=(34, 10), endSize=(10, 4), startSpin=(0, 90), endSpin=(300, 120),
                          startColor=(1, 0.85, 0.6, 1), startColorVariance=(0, 0.15, 0.4, 0),
                          endColor=(0.8, 0.95, 1, 0)),
        # Squeezed out of the nozzle of the shampoo, which the game turns 48 degrees on the head.
        "spaShampoo": dict(texture=image("drop"), duration=-1, maxParticles=50, emissionRate=26, life=(0.9, 0.15),
                           angle=(90, 14), speed=(90, 25), gravity=_screen_gravity(400, 48), positionVariance=(5, 3),
                           startSize=(22, 5), endSize=(16, 4), startSpin=-48, endSpin=-48,
                           startColor=(1, 0.55, 0.75, 1), endColor=(1, 0.7, 0.85, 0.4)),
        "spaBubbles": dict(texture=image("bubble"), duration=-1, maxParticles=50, emissionRate=14, life=(2.2, 0.5),
                           angle=(90, 50), speed=(40, 15), gravity=(0, 25), positionVariance=(140, 60),
                           startSize=(18, 8), endSize=(40, 10), startColor=(1, 1, 1, 0.9),
                           startColorVariance=(0.12, 0.08, 0, 0), endColor=(1, 1, 1, 0)),
        "spaShower": dict(texture=image("drop"), duration=-1, maxParticles=120, emissionRate=90, life=(0.38, 0.06),
                          angle=(270, 8), speed=(260, 40), gravity=(0, -500), positionVariance=(62, 3),
                          startSize=(16, 4), endSize=(14, 3), startColor=(0.55, 0.8, 1, 1),
                          endColor=(0.6, 0.85, 1, 0.5)),
        # Out of the spout of the steamer, turned 28 degrees on the head; the steam rises on screen.
        "spaSteam": dict(texture=image("puff"), duration=-1, maxParticles=50, emissionRate=22, life=(1.3, 0.3),
                         angle=(50, 15), speed=(70, 20), gravity=_screen_gravity(-40, 28), positionVariance=(3, 3),
                         startSize=(28, 8), endSize=(86, 18), startSpin=(0, 40), endSpin=(90, 40),
                         startColor=(1, 1, 1, 0.95), endColor=(1, 1, 1, 0)),
        # Out of the nozzle of the spray, turned 41 degrees on the head.
        "spaMist": dict(texture=image("puff"), duration=-1, maxParticles=90, emissionRate=70, life=(0.6, 0.12),
                        angle=(0, 14), speed=(200, 40), gravity=_screen_gravity(30, 41), positionVariance=(2, 2),
                        startSize=(14, 4), endSize=(48, 10), startColor=(0.9, 0.96, 1, 0.95),
                        endColor=(0.85, 0.92, 1, 0)),
        "spaHairFall": dict(texture=image("lock"), duration=-1, maxParticles=30, emissionRate=8, life=(1.4, 0.3),
                            angle=(270, 40), speed=(30, 15), gravity=(0, -160), positionVariance=(110, 30),
                            startSize=(22, 6), endSize=(18, 4), startSpin=(0, 90), endSpin=(240, 120),
                            startColor=(1, 1, 1, 1), endColor=(1, 1, 1, 0)),
        "spaStars": dict(texture=image("star"), duration=-1, maxParticles=30, emissionRate=12, life=(1, 0.3),
                         angle=(90, 180), speed=(60, 20), positionVariance=(120, 60), startSize=(24, 8),
                         endSize=(6, 3), startColor=(1, 0.9, 0.5, 1), endColor=(1, 0.8, 0.9, 0)),
    }

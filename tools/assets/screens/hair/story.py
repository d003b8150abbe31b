"""The hair-salon level's scene files: the node trees of Level1.csb, Level1Bg.csb and the two puppies, and
the story told by Level1.csb's timeline, in step order; the particle systems the level's nodes carry."""
import puppy
from motion import blink, opacity, path, pop_in, pop_out, turn
from scenefile import Node, Timeline

from .drawings import HAIR_LAYERS, LIQUID_AT, image

# ---- the story's frames (60 a second) ----
PICKUP = {"scessor": 115, "jell": 365, "comb": 605, "dryer": 660, "jug": 780, "bottle1": 990,
          "bottle2": 1160, "bottle3": 1365, "brushDip": 1575, "brushColor": 1810, "brushDone": 1850,
          "combStyle": 1955, "spray": 2005, "dryerLast": 2210}
ANIMATIONS = {
    "btnIn": (0, 100), "scessorBlink": (120, 150), "scessorMove": (155, 360),
    "jelBlink": (370, 400), "jelMove": (405, 600), "combBlink": (610, 640),
    "dryerBlink": (665, 695), "itemsOut": (700, 770), "jugBlink": (785, 815), "jugMove": (820, 985),
    "bottle1": (995, 1025), "bottleMove1": (1030, 1155), "bottle2": (1165, 1195), "bottleMove2": (1200, 1360),
    "bottle3": (1370, 1400), "bottleMove3": (1405, 1570), "brush": (1580, 1610), "brushMove": (1615, 1805),
    "brushBlink": (1815, 1845), "bowlOut": (1855, 1925), "combBlink1": (1928, 1952),
    "sprayBlink": (1960, 2000), "sprayMove": (2010, 2160), "dryerBlink2": (2165, 2205),
    "dryerBlink1": (2165, 2205),
}

# Racks (the game's return targets) and where finished tools are left.
RACKS = {"scessor": (315, 134), "jell": (470, 174), "comb": (570, 84), "dryer": (415, 84), "jug": (285, 154),
         "bottle1": (585, 125), "bottle2": (626, 125), "bottle3": (668, 125), "brush": (621, 88),
         "combStyle": (441, 78), "spray": (548, 125), "dryerLast": (340, 130)}
COMB_DONE, BRUSH_DONE, COMB_STYLE_DONE = (547, 84), (621, 84), (441, 76)

DOG1_AT, DOG1_SCALE = (590, 200), 1.1
DOG2_AT, DOG2_SCALE = (862, 150), 0.55
HEAD_ZONE = ((590, 455), (300, 250))  # centre and size: the puppy's head and hair, generous
BOWL_AT = (455, 150)
BAR_AT = (230, 600)
FACE = "centerBone/bodyBone/faceBone"
HAIR_BONE = FACE + "/hairBone"
HAIR_OPACITY = {"hairBefore": 255, "roughHairBone": 255, "hairAfter": 0, "hairJel": 0, "hairColor": 0,
                "hairStyle": 0}


# ---- the node trees ----

def sprite(name, picture, pos, z=0, **more):
    return Node(name, "Sprite", image=image(picture), pos=pos, z=z, **more)


def dog1_tree():
    """The puppy being groomed, on the bone chain centerBone/bodyBone/faceBone/hairBone with the hair layers."""
    base = puppy.rig()
    parts = {c.name: c for c in base.children}
    head = parts["head"]
    face_top = (0, 93.4)  # the hair canvas centre in faceBone space (see HAIR_SHIFT)
    hair = Node("hairBone", pos=face_top, z=3, children=[
        *[sprite(layer, layer, (0, 0), opacity=HAIR_OPACITY[layer]) for layer in HAIR_LAYERS],
        sprite("hairShine", "hairShine", (0, 0), opacity=0),
    ])
    head.pos = (0, 0)
    face = Node("faceBone", children=[head, hair])
    body = Node("bodyBone", pos=(0, 140), z=2, children=[face])
    center = Node("centerBone", children=[parts["tail"], parts["body"], parts["pawL"], parts["pawR"], body])
    return Node("Dog1", pos=DOG1_AT, scale=DOG1_SCALE, children=[center])


def dog2_tree():
    """The waiting friend on the pouf: the plain puppy."""
    return puppy.rig("Dog2", pos=DOG2_AT, scale=DOG2_SCALE)


def bg_tree():
    return Node("bg", children=[
        sprite("room", "room", (480, 320)),
        sprite("glint", "glint", (130, 400), opacity=0),
        *[sprite(f"bubble{i + 1}", "bubble", pos, scale=s, opacity=0) for i, (pos, s) in enumerate(BUBBLES)],
    ])


BUBBLES = [((360, 300), 1.0), ((760, 360), 0.7), ((420, 420), 0.55), ((720, 240), 0.85)]


def _bowl_tree():
    lx, ly = LIQUID_AT
    return sprite("bowl", "bowl", BOWL_AT, z=3, scale=0, children=[
        sprite("water", "bowlWater", (lx, ly), opacity=0),
        sprite("pink", "bowlPink", (lx, ly), opacity=0),
        sprite("yellow", "bowlYellow", (lx, ly), opacity=0),
        sprite("blue", "bowlBlue", (lx, ly), opacity=0),
    ])


STREAM_X = 462
STREAM_Y = 197


def level_tree(dog1, dog2, bg):
    tools = [
        sprite("scessor", "scessor", RACKS["scessor"], z=5, scale=0),
        sprite("jell", "jell", RACKS["jell"], z=5, scale=0),
        sprite("comb", "comb", RACKS["comb"], z=5, scale=0),
        sprite("dryer", "dryer", RACKS["dryer"], z=5, scale=0),
        sprite("jug", "jug", RACKS["jug"], z=5, scale=0),
        *[sprite(f"bottle{n}", f"bottle{n}", RACKS[f"bottle{n}"], z=5, scale=0) for n in (1, 2, 3)],
        sprite("brush", "brush", RACKS["brush"], z=6, scale=0),
        sprite("spray", "spray", RACKS["spray"], z=5, scale=0, children=[
            sprite("mist", "mist", (-30, 100), opacity=0)]),
    ]
    (zx, zy), (zw, zh) = HEAD_ZONE
    return Node("Level1", size=(960, 640), children=[
        bg,
        dog2,
        dog1,
        Node("bar", "Sprite", image=image("bar"), pos=BAR_AT, z=1, visible=False, children=[
            Node("inner", "Sprite", image=image("barFill"), pos=(14, 22), anchor=(0, 0.5), scale=(0, 1))]),
        sprite("trolley", "trolley", (480, 110), z=2),
        sprite("snips", "snips", (590, 520), z=4, opacity=0),
        sprite("gelDrop", "gelDrop", (600, 560), z=4, opacity=0),
        sprite("waterStream", "streamWater", (STREAM_X, STREAM_Y), z=3, opacity=0),
        *[sprite(f"stream{n}", f"stream{n}", (STREAM_X, STREAM_Y), z=3, opacity=0) for n in (1, 2, 3)],
        _bowl_tree(),
        *tools,
        Node("dummy", pos=(zx, zy), anchor=(0.5, 0.5), size=(zw, zh)),
        Node("combPart", "Particle", file="particles/combSparkle.plist", pos=(590, 520), z=7),
        sprite("dryer1", "dryerHand", (415, 84), z=8, visible=False, children=[
            Node("dryerPart", "Particle", file="particles/dryerAir.plist", pos=(80, 120))]),
        Node("apppromotionbtn", "Sprite", image="selection/moreApps.png", pos=(900, 590), z=9, scale=0,
             visible=False),
    ])


# ---- the story ----
def _opening(t):
    first, _ = ANIMATIONS["btnIn"]
    for i, tool in enumerate(("scessor", "jell", "comb", "dryer")):
        t.key(tool, "scale", 0, 0)
        pop_in(t, tool, first + 20 + 14 * i, RACKS[tool])
    for tool in ("jug", "bottle1", "bottle2", "bottle3", "brush", "spray", "bowl"):
        t.key(tool, "scale", 0, 0)


def _scissors_work(t):
    first, last = ANIMATIONS["scessorMove"]
    route = [(0, (690, 560)), (30, (660, 585)), (60, (615, 600)), (90, (565, 598)), (120, (520, 575)),
             (150, (560, 595)), (175, (640, 585))]
    path(t, "scessor", [(first + f, p) for f, p in route])
    path(t, "scessor", [(last, RACKS["scessor"])])
    turn(t, "scessor", [(first, -20), (first + 90, 10), (first + 175, -20)])
    t.key("scessor", "rotation", last, 0, "inout")
    for i, frame in enumerate(range(first, first + 176, 8)):
        t.key("scessor", "image", frame, image("scessorShut" if i % 2 else "scessor"))
    t.key("scessor", "image", last, image("scessor"))
    # Cut locks drift down past the puppy's face.
    opacity(t, "snips", [(first + 40, 0), (first + 60, 255), (first + 170, 255), (first + 200, 0)])
    path(t, "snips", [(first + 40, (600, 560)), (first + 200, (585, 380))], "in")
    t.keys("snips", "rotation", [(first + 40, 0), (first + 200, 40)])


def _gel_work(t):
    first, last = ANIMATIONS["jelMove"]
    # Upside down above the head, the whole jar below the top edge (it is 96 x 92, turned 150 to 170 degrees).
    path(t, "jell", [(first, (650, 572)), (first + 20, (630, 574)), (first + 100, (570, 572)),
                      (first + 150, (610, 574)), (first + 165, (640, 530)), (last, RACKS["jell"])])
    turn(t, "jell", [(first, 150), (first + 150, 170)])
    t.key("jell", "rotation", last, 0, "inout")
    for i, frame in enumerate(range(first + 20, first + 150, 20)):
        t.key("jell", "scale", frame, 1 if i % 2 == 0 else 0.85, "inout")
    t.key("jell", "scale", first + 150, 1, "inout")
    for drop in range(3):
        start = first + 30 + 40 * drop
        x = 630 - 30 * drop
        opacity(t, "gelDrop", [(start, 0), (start + 4, 255), (start + 26, 255), (start + 34, 0)])
        t.key("gelDrop", "position", start, (x, 532), "step")
        t.key("gelDrop", "position", start + 30, (x, 500), "in")


def _items_out(t):
    first, _ = ANIMATIONS["itemsOut"]
    for i, tool in enumerate(("scessor", "jell", "comb", "dryer")):
        pop_out(t, tool, first + 4 * i)
    for i, tool in enumerate(("bowl", "jug", "bottle1", "bottle2", "bottle3", "brush")):
        pop_in(t, tool, first + 16 + 7 * i, BOWL_AT if tool == "bowl" else RACKS[tool])


def _jug_work(t):
    first, last = ANIMATIONS["jugMove"]
    path(t, "jug", [(first, (402, 262)), (first + 110, (402, 262)), (last, RACKS["jug"])])
    turn(t, "jug", [(first, 0), (first + 20, 62), (first + 100, 62), (first + 120, 0)])
    opacity(t, "waterStream", [(first + 20, 0), (first + 26, 255), (first + 96, 255), (first + 104, 0)])
    opacity(t, "bowl/water", [(first + 26, 0), (first + 96, 255)])


def _bottle_work(t, n):
    first, last = ANIMATIONS[f"bottleMove{n}"]
    node = f"bottle{n}"
    path(t, node, [(first, (500, 268)), (first + 90, (500, 268))])
    turn(t, node, [(first, 0), (first + 14, -118), (first + 80, -118), (first + 92, 0)])
    opacity(t, f"stream{n}", [(first + 14, 0), (first + 20, 255), (first + 78, 255), (first + 84, 0)])
    opacity(t, f"bowl/{('pink', 'yellow', 'blue')[n - 1]}", [(first + 20, 0), (first + 80, 255)])
    pop_out(t, node, last - 24)


def _brush_dip(t):
    first, last = ANIMATIONS["brushMove"]
    x = BOWL_AT[0]
    path(t, "brush", [(first, (x, 250)), (first + 25, (x, 205)), (first + 45, (x, 235)), (first + 65, (x, 200)),
                       (first + 85, (x, 235)), (first + 105, (x, 205)), (first + 130, (x + 10, 250)),
                       (last, RACKS["brush"])])
    turn(t, "brush", [(first, 90), (first + 130, 90)])
    t.key("brush", "rotation", last, 0, "inout")
    t.key("brush", "image", 0, image("brush"))
    t.key("brush", "image", first + 60, image("brushColor"))


def _bowl_out(t):
    first, _ = ANIMATIONS["bowlOut"]
    for i, tool in enumerate(("bowl", "jug", "brush")):
        pop_out(t, tool, first + 4 * i)
    t.key("dryer", "position", first, RACKS["dryerLast"], "step")
    t.key("comb", "position", first, RACKS["combStyle"], "step")
    for i, tool in enumerate(("comb", "spray", "dryer")):
        pop_in(t, tool, first + 18 + 8 * i, RACKS["spray"] if tool == "spray" else None)


def _spray_work(t):
    first, last = ANIMATIONS["sprayMove"]
    path(t, "spray", [(first, (730, 540)), (first + 40, (720, 570)), (first + 80, (735, 520)),
                       (first + 115, (725, 560)), (last, RACKS["spray"])])
    turn(t, "spray", [(first, -10), (first + 115, -10)])
    t.key("spray", "rotation", last, 0, "inout")
    puffs = [(first + 10, 0), (first + 16, 255), (first + 36, 60), (first + 46, 255), (first + 66, 60),
             (first + 76, 255), (first + 100, 200), (first + 112, 0)]
    opacity(t, "spray/mist", puffs)
    t.keys("spray/mist", "scale", [(first + 10, 0.6), (first + 40, 1.2), (first + 70, 0.8), (first + 112, 1.3)])
    opacity(t, f"Dog1/{HAIR_BONE}/hairShine", [(first + 30, 0), (first + 110, 255)])


def level_timeline():
    t = Timeline(fps=60)
    _opening(t)
    _scissors_work(t)
    _gel_work(t)
    _items_out(t)
    _jug_work(t)
    for n in (1, 2, 3):
        _bottle_work(t, n)
    _brush_dip(t)
    _bowl_out(t)
    _spray_work(t)
    # Finished tools are left where the game's finish chains put them.
    t.key("comb", "position", PICKUP["dryer"], COMB_DONE, "step")
    t.key("brush", "position", PICKUP["brushDone"], BRUSH_DONE, "step")
    t.key("comb", "position", PICKUP["spray"], COMB_STYLE_DONE, "step")
    blinks = {"scessorBlink": "scessor", "jelBlink": "jell", "combBlink": "comb", "dryerBlink": "dryer",
              "jugBlink": "jug", "bottle1": "bottle1", "bottle2": "bottle2", "bottle3": "bottle3", "brush": "brush",
              "brushBlink": "brush", "combBlink1": "comb", "sprayBlink": "spray", "dryerBlink2": "dryer"}
    for name, node in blinks.items():
        blink(t, node, *ANIMATIONS[name])
    for name, (first, last) in ANIMATIONS.items():
        t.animation(name, first, last)
    return t


def bg_timeline():
    """"fly": bubbles drift up from the floor and fade, and a glint sweeps the mirror, over four seconds;
    everything is clear and back in place at both ends of the loop."""
    t = Timeline(fps=60)
    loop = 240
    for i, ((x, y), _) in enumerate(BUBBLES):
        node = f"bubble{i + 1}"
        start = 20 + 45 * i
        t.keys(node, "opacity", [(0, 0), (start, 0), (start + 15, 200), (start + 110, 200), (start + 125, 0),
                                 (loop, 0)])
        t.keys(node, "position", [(0, (x, y)), (start, (x, y)), (start + 125, (x - 12, y + 150)),
                                  (start + 126, (x, y)), (loop, (x, y))])
    t.keys("glint", "opacity", [(0, 0), (150, 0), (165, 230), (200, 230), (215, 0), (loop, 0)])
    t.keys("glint", "position", [(0, (120, 380)), (150, (120, 380)), (215, (270, 380)), (216, (120, 380)),
                                 (loop, (120, 380))])
    t.animation("fly", 0, loop)
    return t



DOG1_PATHS = {"tail": "centerBone/tail", "body": "centerBone/body", "head": FACE, "earL": FACE + "/head/earL",
              "earR": FACE + "/head/earR", "eyes": FACE + "/head/eyes", "neck": "centerBone/bodyBone",
              "neckRest": (0, 140)}
DOG2_PATHS = {"tail": "tail", "body": "body", "head": "head", "earL": "head/earL", "earR": "head/earR",
              "eyes": "head/eyes", "neck": "head", "neckRest": (0, 140)}


# ---- particles ----
def comb_sparkle():
    return dict(texture="particles/sparkle.png", duration=-1, maxParticles=40, emissionRate=24,
                life=(0.7, 0.2), angle=(90, 60), speed=(40, 20), gravity=(0, -30), positionVariance=(110, 40),
                startSize=(26, 8), endSize=(6, 3), startSpin=(0, 45), endSpin=(140, 60),
                startColor=(1, 1, 0.85, 1), startColorVariance=(0, 0, 0.15, 0),
                endColor=(1, 0.85, 0.95, 0), blend="additive")


def dryer_air():
    return dict(duration=-1, maxParticles=50, emissionRate=40, life=(0.5, 0.1), angle=(70, 12),
                speed=(200, 40), positionVariance=(8, 4), startSize=(14, 4), endSize=(36, 8),
                startColor=(1, 1, 1, 0.7), endColor=(0.85, 0.95, 1, 0))


def dog_timeline(n):
    """The idle moves of puppy N (1 on the chair, 2 on the pouf, leaning the other way)."""
    return puppy.idle_timeline(DOG1_PATHS if n == 1 else DOG2_PATHS, 1 if n == 1 else -1)

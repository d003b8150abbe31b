"""The cleaning level's main scene file, Level3.csb: the room's node tree and the story its timeline
tells in step order, and the background, the swarm and the three bees with their own timelines."""
from scenefile import Node, Timeline

from . import layout as L
from . import stages, things
from .moves import glide, hold, pop_in, pop_out, ready_loop, settle
from .palette import image
from .room import YARD_FLOWERS
from .tools import SHELF, SHELF_BUTTON

# ---- the story's frames (60 a second) ----
PICKUP = {"vase": 250, "food": 360, "brush": 525, "wiper": 640, "mirror": 1080, "bone": 1190}
ANIMATIONS = {
    "gridIn": (0, 50), "binIn": (55, 100), "itemDrop": (105, 135), "binOut": (140, 190),
    "vaseBlink": (200, 245), "vaseMove": (255, 310), "foodBlink": (315, 355), "foodMove": (365, 420),
    "brushIn": (425, 470), "brushBlink": (478, 518), "wiperIn": (532, 575), "wiperBlink": (585, 630),
    "sprayIn": (646, 690), "sprayBlink": (695, 735), "sprayMove": (740, 1000), "gridOut": (1003, 1030),
    "spongeIn": (1033, 1049), "spongeBlink": (1050, 1078), "flowerFull": (1085, 1150), "bonBlink": (1155, 1185),
    "boneMove": (1195, 1250),
}
# Where the finished tools are left, keyed just after their step's pick-up frame so that later poses show
# them gone, as the game's exit chains leave them.
GONE_AFTER = {"brush": (528, L.FLOOR_TOOLS_GONE), "wiper": (643, L.FLOOR_TOOLS_GONE),
              "sponge": (1082, L.SPONGE_GONE)}

VASE_HOME = L.VASE_SPOT
FOOD_HOME = (L.FOOD_SPOT[0], L.FOOD_SPOT[1] + things.BOWL_OUTLINE_FOOT + things.BOWL[1] / 2)  # the bowl in its outline
GRID_AWAY = (0, -170)
BIN_AWAY = (-150, L.BIN_AT[1])
POT_ITEM_AT = (L.POT_ITEM[0], L.POT_ITEM[1] - (things.POT_ITEM_SIZE[1] - things.POT_IN_PICTURE)
               + things.POT_ITEM_SIZE[1] / 2)
BEES = [(-52, 6), (18, 44), (50, -30)]


def sprite(name, picture, pos, **more):
    return Node(name, "Sprite", image=image(picture), pos=pos, **more)


# ---- the node trees ----

def bg_tree():
    return Node("bg", children=[
        sprite("room", "room", (480, 320)),
        sprite("sun", "sun", (905, 578), scale=0.7),
        sprite("cloud1", "cloud", (800, 560), scale=0.6),
        sprite("cloud2", "cloud", (880, 515), scale=0.5),
    ])


def bee_tree(n):
    return Node(f"Bee{n}", pos=BEES[n - 1], children=[
        sprite("bee", "beeBody", (0, 0), children=[
            sprite("wingBack", "beeWing", (40, 46), anchor=(0.5, 0.1), z=-1, rotation=-20),
            sprite("wingFront", "beeWing", (28, 46), anchor=(0.5, 0.1), z=1, rotation=15)])])


def insect_tree():
    return Node("Insect", pos=INSECT_AWAY, z=3, children=[bee_tree(n) for n in (1, 2, 3)])


INSECT_AWAY = (1120, 600)


def _bin():
    w, h = things.BIN_SIZE
    return sprite("binBack", "binBack", BIN_AWAY, children=[
        Node("itemDrop", "Sprite", pos=things.BIN_MOUTH),
        sprite("binFront", "binFront", (w / 2, h / 2))])


def _grid():
    buttons = []
    for n, (x, (name, _, _)) in enumerate(zip(L.SHELF_X, SHELF), 1):
        c = (SHELF_BUTTON + 12) / 2
        buttons.append(sprite(f"btn{n}", f"shelf_{name}", (x, L.SHELF_Y), children=[
            sprite("item", f"icon_{name}", (c, c + 2))]))
    return Node("grid", pos=GRID_AWAY, z=2, children=[
        sprite("tray", "tray", ((L.SHELF_X[0] + L.SHELF_X[-1]) / 2, L.SHELF_Y - 6)), *buttons])


def _flower_full():
    flowers = [sprite(f"bloom{i + 1}", f"yardFlower{i % 5 + 1}", (dx, dy), anchor=(0.5, 0), scale=0)
               for i, (dx, dy, _, _) in enumerate(YARD_FLOWERS)]
    return Node("flowerFull", pos=L.YARD_BED, visible=False, children=flowers)


def level_tree(bg, insect, hut, garden):
    (zx, zy), (zw, zh) = L.FLOOR_ZONE
    return Node("Level3", size=(960, 640), children=[
        bg,
        sprite("crackHous", "crackHouse", L.DOG_HOUSE),
        sprite("house", "house", L.DOG_HOUSE, visible=False),
        _flower_full(),
        sprite("mirrorDust", "mirrorDust", L.MIRROR),
        sprite("potDust", "potDust", (L.PLANT_POT[0], L.PLANT_POT[1] - 2)),
        sprite("pic1", "pic1", L.PICTURE),
        sprite("pic2", "pic2", L.PICTURE, visible=False),
        sprite("florWater", "floorWater", (zx - 20, zy - 12)),
        sprite("floorDust", "floorDust", (zx, zy)),
        sprite("shadowVase", "vaseOutline", L.VASE_SPOT, visible=False),
        sprite("shadowFood", "bowlOutline", L.FOOD_SPOT, anchor=(0.5, 0), visible=False),
        sprite("boneShadow", "boneOutline", L.BONE_SPOT, visible=False),
        _bin(),
        sprite("potItem", "potItem", POT_ITEM_AT),
        sprite("bone", "bone", L.BONE_REST, visible=False),
        sprite("dogFood", "bowl", L.FOOD_START),
        sprite("flowerVase", "vase", L.VASE_START),
        *[sprite(f"item{n}", f"item{n}", pos) for n, pos in enumerate(L.THINGS, 1)],
        Node("dummy", pos=(zx, zy), anchor=(0.5, 0.5), size=(zw, zh)),
        Node("dustPart", "Particle", file="particles/cleanDust.plist", pos=(zx, zy - 20), z=1),
        Node("waterPart", "Particle", file="particles/cleanWater.plist", pos=(zx, zy - 20), z=1),
        Node("potPart", "Particle", file="particles/cleanPot.plist", pos=L.PLANT_POT, z=1),
        # The tools after the shelf, so that a tool dragged over it is drawn above its buttons.
        _grid(),
        sprite("brush", "brush", L.BRUSH_REST, z=2, scale=0),
        sprite("wiper", "wiper", L.WIPER_REST, z=2, scale=0),
        sprite("spray", "spray", L.SPRAY_REST, z=2, scale=0, children=[
            sprite("mist", "mist", (-60, 130), opacity=0)]),
        sprite("sponge", "sponge", L.SPONGE_POT_REST, z=2, visible=False),
        Node("bar", "Sprite", image=image("bar"), pos=L.BAR_AT, z=1, visible=False, children=[
            Node("inner", "Sprite", image=image("barFill"), pos=(14, 22), anchor=(0, 0.5), scale=(0, 1))]),
        insect,
        hut,
        garden,
        Node("apppromotionbtn", "Sprite", image="selection/moreApps.png", pos=(900, 590), z=9, scale=0,
             visible=False),
    ])


# ---- the story ----

def _shelf_and_bin(t):
    first, last = ANIMATIONS["gridIn"]
    glide(t, "grid", [(first, GRID_AWAY), (first + 38, (0, 8)), (last, (0, 0))], "out")
    first, last = ANIMATIONS["binIn"]
    glide(t, "binBack", [(first, BIN_AWAY), (first + 30, (L.BIN_AT[0] + 14, L.BIN_AT[1])), (last, L.BIN_AT)], "out")
    first, last = ANIMATIONS["itemDrop"]
    mx, my = things.BIN_MOUTH
    glide(t, "binBack/itemDrop", [(first, (mx, my + 90)), (first + 15, (mx, my)), (first + 22, (mx, my + 6)),
                                  (last, (mx, my))], "in")
    t.keys("binBack/itemDrop", "scale", [(first, 0.7), (first + 15, 1)])
    t.keys("binBack", "rotation", [(first, 0), (first + 15, -6), (first + 22, 4), (last, 0)], "inout")
    first, last = ANIMATIONS["binOut"]
    glide(t, "binBack", [(first, L.BIN_AT), (first + 12, (L.BIN_AT[0] + 18, L.BIN_AT[1])), (last, BIN_AWAY)], "in")
    first, last = ANIMATIONS["gridOut"]
    glide(t, "grid", [(first, (0, 0)), (first + 8, (0, 10)), (last, GRID_AWAY)], "in")


def _vase_and_food(t):
    t.key("flowerVase", "position", 0, L.VASE_START)
    t.key("dogFood", "position", 0, L.FOOD_START)
    ready_loop(t, "flowerVase", *ANIMATIONS["vaseBlink"])
    settle(t, "flowerVase", ANIMATIONS["vaseMove"][0], VASE_HOME)
    ready_loop(t, "dogFood", *ANIMATIONS["foodBlink"])
    settle(t, "dogFood", ANIMATIONS["foodMove"][0], FOOD_HOME)


def _floor_tools(t):
    for tool, rest, come, loop in (("brush", L.BRUSH_REST, "brushIn", "brushBlink"),
                                   ("wiper", L.WIPER_REST, "wiperIn", "wiperBlink")):
        x, y = rest
        first, last = ANIMATIONS[come]
        t.key(tool, "scale", 0, 0)
        hold(t, tool, "scale", first, 1)
        t.key(tool, "position", 0, (x, -70))
        glide(t, tool, [(first, (x, -70)), (first + 28, (x, y + 12)), (last - 6, rest)], "out")
        ready_loop(t, tool, *ANIMATIONS[loop])


def _spray(t):
    first, last = ANIMATIONS["sprayIn"]
    t.key("spray", "scale", 0, 0)
    pop_in(t, "spray", first, L.SPRAY_REST)
    t.key("spray", "position", 0, L.SPRAY_REST)
    ready_loop(t, "spray", *ANIMATIONS["sprayBlink"])
    first, last = ANIMATIONS["sprayMove"]
    aim = (560, 350)
    glide(t, "spray", [(first, L.SPRAY_REST), (first + 30, aim), (first + 90, (570, 360)), (first + 150, (555, 345)),
                       (first + 210, (567, 358)), (last - 16, aim)])
    t.keys("spray", "rotation", [(first, 0), (first + 30, 28), (last - 16, 28)], "inout")
    pop_out(t, "spray", last - 16)
    puffs = [(first + 30, 0)]
    for k in range(first + 36, last - 30, 40):
        puffs += [(k, 255), (k + 24, 140)]
    puffs += [(last - 22, 200), (last - 10, 0)]
    t.keys("spray/mist", "opacity", puffs)
    t.keys("spray/mist", "scale", [(first + 30, 0.6), (first + 70, 1.6), (first + 130, 1.3), (first + 190, 1.8),
                                   (last - 10, 2.0)])


def _sponge(t):
    t.key("sponge", "position", 0, L.SPONGE_POT_REST)
    t.key("sponge", "scale", 0, 1)
    pop_in(t, "sponge", ANIMATIONS["spongeIn"][0], L.SPONGE_MIRROR_REST)
    ready_loop(t, "sponge", *ANIMATIONS["spongeBlink"])


def _finished_tools(t):
    for tool, (frame, where) in GONE_AFTER.items():
        hold(t, tool, "position", frame, where)


def _garden_and_bone(t):
    first, _ = ANIMATIONS["flowerFull"]
    for i in range(len(YARD_FLOWERS)):
        pop_in(t, f"flowerFull/bloom{i + 1}", first + 4 + 9 * i)
    ready_loop(t, "potItem", *ANIMATIONS["bonBlink"], turn=10)
    t.key("bone", "position", 0, L.BONE_REST)
    first, last = ANIMATIONS["boneMove"]
    settle(t, "bone", first, L.BONE_SPOT, drop=36)
    t.key("bone", "rotation", 0, 0)
    hold(t, "bone", "rotation", first, -20)
    t.keys("bone", "rotation", [(first + 14, 0), (first + 30, 0), (first + 40, 8), (last, 0)], "inout")


def level_timeline():
    t = Timeline(fps=60)
    _shelf_and_bin(t)
    _vase_and_food(t)
    _floor_tools(t)
    _spray(t)
    _sponge(t)
    _finished_tools(t)
    _garden_and_bone(t)
    for name, (first, last) in ANIMATIONS.items():
        t.animation(name, first, last)
    return t


def bg_timeline():
    """"fly": the clouds drift to and fro in the yard and the sun glows, over four seconds."""
    t = Timeline(fps=60)
    loop = 240
    t.keys("cloud1", "position", [(0, (800, 560)), (120, (814, 563)), (loop, (800, 560))], "inout")
    t.keys("cloud2", "position", [(0, (880, 515)), (120, (868, 512)), (loop, (880, 515))], "inout")
    t.keys("sun", "scale", [(0, 0.7), (60, 0.76), (120, 0.7), (180, 0.76), (loop, 0.7)], "inout")
    t.animation("fly", 0, loop)
    return t


def insect_timeline():
    """"beeIn": the swarm flies in from the yard; "fly": it circles above the plant, ending where it
    starts; "beeOut": it flies away out of the screen and stays there."""
    t = Timeline(fps=60)
    hover = L.BEES_HOVER
    hx, hy = hover
    glide(t, "", [(0, INSECT_AWAY), (60, (900, 560)), (120, (700, 470)), (180, (540, 560)), (240, hover)])
    glide(t, "", [(250, hover), (280, (hx + 28, hy + 12)), (310, (hx, hy + 22)), (340, (hx - 28, hy + 10)),
                  (370, hover)])
    glide(t, "", [(380, hover), (410, (hx + 80, hy + 50)), (440, (760, 610)), (470, (1160, 720))], "in")
    t.animation("beeIn", 0, 240)
    t.animation("fly", 250, 370)
    t.animation("beeOut", 380, 470)
    return t


def bee_timeline(n):
    """"fly": wings buzzing and a little bob; each bee bobs at its own pace, every loop ends as it starts."""
    t = Timeline(fps=60)
    loop = 60
    for frame in range(0, loop + 1, 3):
        up = (frame // 3) % 2 == 0
        t.key("bee/wingBack", "rotation", frame, -34 if up else -4)
        t.key("bee/wingFront", "rotation", frame, 30 if up else 2)
    bob = 4 + 2 * n
    halves = n % 2 + 1  # bees 1 and 3 bob twice a loop, bee 2 once
    for k in range(2 * halves + 1):
        t.key("bee", "position", loop * k // (2 * halves), (0, bob if k % 2 else 0), "inout")
    t.animation("fly", 0, loop)
    return t


def build(ctx):
    bg, insect = bg_tree(), insect_tree()
    hut, garden = stages.hut_tree(), stages.garden_tree()
    ctx.scene("Level3.csb", level_tree(bg, insect, hut, garden), level_timeline())
    ctx.scene("Level3Bg.csb", bg, bg_timeline())
    ctx.scene("Level3Insect.csb", insect, insect_timeline())
    for n in (1, 2, 3):
        ctx.scene(f"Level3Bee{n}.csb", insect.find(f"Bee{n}"), bee_timeline(n))
    ctx.scene("Level3_Working1.csb", hut, stages.hut_timeline())
    ctx.scene("Level3_Working2.csb", garden, Timeline(fps=60))

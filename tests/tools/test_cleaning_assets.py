"""The cleaning level's committed assets keep the contract GamePlaySceneCleaning relies on: the named nodes
under their parents, the animations on the files the game plays them from, stories whose pose at every
pick-up frame has the tool to pick at the rest place the game moves it back to, hint spots that point at
their targets, timelines that leave alone what the game animates, the hammer's knocks on its strikes, and
a layout that keeps the frame's buttons and the screen's edges clear.

Run by CTest with PUPPY_ROOT set to the repository; exits non-zero on a failure."""
import copy
import os
import subprocess
import sys
import unittest
from pathlib import Path

ROOT = Path(os.environ.get("PUPPY_ROOT", Path(__file__).resolve().parents[2]))
ASSETS = ROOT / "assets"
sys.path.insert(0, str(ROOT / "tools" / "assets"))

from preview import find, load_scene, node_box, node_scale, overlap, pose, value_at  # noqa: E402

MAIN = "Level3.csb"
HUT = "Level3_Working1.csb"
# Node path -> type, for every node the game looks up.
NODES = {
    "working1": "Node", "working2": "Node", "Insect": "Node", "Insect/Bee1": "Node", "Insect/Bee2": "Node",
    "Insect/Bee3": "Node", "grid": "Node", "binBack": "Sprite", "binBack/itemDrop": "Sprite", "brush": "Sprite",
    "florWater": "Sprite", "potDust": "Sprite", "floorDust": "Sprite", "mirrorDust": "Sprite",
    "pic1": "Sprite", "pic2": "Sprite", "shadowFood": "Sprite", "dogFood": "Sprite", "shadowVase": "Sprite",
    "flowerVase": "Sprite", "wiper": "Sprite", "dummy": "Node", "spray": "Sprite", "crackHous": "Sprite",
    "house": "Sprite", "sponge": "Sprite", "potItem": "Sprite", "bone": "Sprite", "boneShadow": "Sprite",
    "working1/hutShadow": "Sprite", "working1/nail1": "Sprite", "working1/nail2": "Sprite",
    "working1/hammer": "Sprite", "working2/flowerShadow": "Sprite", "working2/flowerUpper": "Sprite",
    "flowerFull": "Node", "apppromotionbtn": "Sprite", "bar": "Sprite", "bar/inner": "Sprite", "bg": "Node",
    "dustPart": "Particle", "waterPart": "Particle", "potPart": "Particle",
    **{f"item{n}": "Sprite" for n in range(1, 7)},
    **{f"grid/btn{n}": "Sprite" for n in range(1, 6)},
    **{f"grid/btn{n}/item": "Sprite" for n in range(1, 6)},
    **{f"working1/hutBtn{n}": "Sprite" for n in range(1, 5)},
    **{f"working2/flowerBtn{n}": "Sprite" for n in range(1, 4)},
    **{f"working2/flower{n}": "Sprite" for n in range(1, 4)},
}
# The file each timeline is loaded from, the node it runs on, and the animations the game plays.
TIMELINES = {
    MAIN: ("", {"gridIn", "binIn", "itemDrop", "binOut", "vaseBlink", "vaseMove", "foodBlink", "foodMove", "brushIn",
                "brushBlink", "wiperIn", "wiperBlink", "sprayIn", "sprayBlink", "sprayMove", "gridOut", "spongeIn",
                "spongeBlink", "flowerFull", "bonBlink", "boneMove"}),
    HUT: ("working1", {f"{stem}{n}" for stem in ("btn", "btnBlink", "btnMove") for n in range(1, 5)}
          | {"nailIn", "hammerIn", "hammerBlink1", "hammerMove1", "hammerBlink2", "hammerMove2"}),
    "Level3_Working2.csb": ("working2", set()),
    "Level3Bg.csb": ("bg", {"fly"}),
    "Level3Insect.csb": ("Insect", {"beeIn", "fly", "beeOut"}),
    **{f"Level3Bee{n}.csb": (f"Insect/Bee{n}", {"fly"}) for n in (1, 2, 3)},
}
# Ready loops: file, animation, the node they wiggle.
LOOPS = [(MAIN, "vaseBlink", "flowerVase"), (MAIN, "foodBlink", "dogFood"), (MAIN, "brushBlink", "brush"),
         (MAIN, "wiperBlink", "wiper"), (MAIN, "sprayBlink", "spray"), (MAIN, "spongeBlink", "sponge"),
         (MAIN, "bonBlink", "potItem"), (HUT, "hammerBlink1", "hammer"), (HUT, "hammerBlink2", "hammer"),
         *[(HUT, f"btnBlink{n}", f"hutBtn{n}") for n in range(1, 5)]]
# Step: (file, pick-up frame, tool, its rest position or None for its place in the scene file, target).
PICKUPS = {
    "vase": (MAIN, 250, "flowerVase", None, "shadowVase"),
    "food bowl": (MAIN, 360, "dogFood", None, "shadowFood"),
    "brush": (MAIN, 525, "brush", (410, 115), "dummy"),
    "wiper": (MAIN, 640, "wiper", (320, 115), "dummy"),
    "mirror sponge": (MAIN, 1080, "sponge", (290, 368), "mirrorDust"),
    "bone": (MAIN, 1190, "bone", (168, 195), "boneShadow"),
    "piece 1": (HUT, 75, "hutBtn1", (282, 164), "hutShadow"),
    "piece 2": (HUT, 230, "hutBtn2", (223, 194), "hutShadow"),
    "piece 3": (HUT, 370, "hutBtn3", (264, 144), "hutShadow"),
    "piece 4": (HUT, 520, "hutBtn4", (245, 184), "hutShadow"),
    "hammer, nail 1": (HUT, 735, "hammer", (723, 168), "nail1"),
    "hammer, nail 2": (HUT, 950, "hammer", (523, 191), "nail2"),
}
POT_SPONGE = (905, 98)
# Where the finished tools are when later steps are picked up: (file, frame, node, position).
GONE = [(MAIN, 640, "brush", (415, -384)), (MAIN, 1080, "wiper", (415, -384)), (MAIN, 1190, "sponge", (-192, 398))]
# The hint hand's centre at each step (its finger is the picture's top-left corner, 80 x 92) and what it
# must point at: (file, frame the pose is seen at, target; None: the hint sits at the target's position).
HAND = (80, 92)
HINTS = [
    ((225, 185), MAIN, 101, "binBack"), ((None, "shadowVase"), MAIN, 250, "shadowVase"),
    ((None, "shadowFood"), MAIN, 360, "shadowFood"), ((None, "dummy"), MAIN, 525, "dummy"),
    ((267, 135), MAIN, 640, "dummy"), ((430, 285), MAIN, 1000, "potDust"), ((260, 480), MAIN, 1080, "mirrorDust"),
    ((845, 365), MAIN, 1080, "crackHous"), ((650, 480), MAIN, 1080, "pic1"),
    ((510, 345), HUT, 75, "hutShadow"), ((628, 395), HUT, 735, "nail1"), ((407, 399), HUT, 950, "nail2"),
    ((405, 295), "Level3_Working2.csb", 0, "flowerShadow"), ((415, 408), "Level3_Working2.csb", 0, "flowerShadow"),
    ((342, 409), "Level3_Working2.csb", 0, "flowerShadow"),
]
FLOWER_HINTS = [(405, 295), (415, 408), (342, 409)]
# What the game moves or fades itself: no timeline may key these (node path in Level3.csb, property or None
# for any).
GAME_OWNED = ([(f"item{n}", None) for n in range(1, 7)] + [(f"grid/btn{n}", None) for n in range(1, 6)]
              + [(f"working2/flowerBtn{n}", None) for n in range(1, 4)]
              + [(n, None) for n in ("shadowVase", "shadowFood", "boneShadow", "working1/hutShadow", "bar",
                                     "bar/inner", "dummy", "apppromotionbtn")]
              + [(n, "opacity") for n in ("floorDust", "florWater", "potDust", "mirrorDust")]
              + [("working1", "opacity"), ("working1", "scale"), ("working2", "opacity"), ("working2", "scale")])
# The game plays "sounds/tool/wrench.mp3" looping from the start of each hammer animation for this long.
HAMMER_SOUND = ("sounds/tool/wrench.mp3", 5.0)
# How late a knock may be heard after its strike: the encoder's delay and a little more.
KNOCK_LAG = 0.07
BUTTONS = [(36, 176), (36, 106), (36, 36)]  # home, next, sound, as the table of levels places them
BUTTON_REACH = 40  # half a frame button across, with a little room
SOUNDS = (["sounds/tool/startClean.mp3", "sounds/tool/bin.mp3", "sounds/tool/drag.mp3", "sounds/tool/dust-clean.mp3",
           "sounds/tool/water-clean.mp3", "sounds/tool/deco.mp3", "sounds/tool/wrench.mp3", "sounds/tool/spray.mp3",
           "sounds/selection.mp3", "sounds/completion.mp3", "sounds/star-particles-2.mp3", "sounds/congratulation.mp3"]
          + [f"sounds/expressions/{n}.mp3" for n in range(9)] + [f"sounds/tool/expressions/{n}.mp3" for n in range(9)])


def load(name):
    return load_scene(ASSETS, name)



def posed(file, frame):
    doc = copy.deepcopy(load(file))
    pose(doc, frame)
    return doc["root"]


def animations(file):
    return {a["name"]: (a["from"], a["to"]) for a in load(file)["timeline"]["animations"]}


def tracks(file):
    return load(file)["timeline"]["tracks"]


def box(node):
    return node_box(node, ASSETS)


def contains(b, point):
    return b[0] <= point[0] <= b[2] and b[1] <= point[1] <= b[3]


def finger(hint):
    return hint[0] - HAND[0] / 2, hint[1] + HAND[1] / 2


def stage_of(file):
    """The path of FILE's root in Level3.csb."""
    return TIMELINES[file][0]


class Nodes(unittest.TestCase):
    def test_every_named_node_is_under_its_parent_with_its_type(self):
        root = load(MAIN)["root"]
        for path, kind in NODES.items():
            with self.subTest(node=path):
                node = find(root, path)
                self.assertIsNotNone(node)
                self.assertEqual(node.get("type", "Node"), kind)
        for name in ("dustPart", "waterPart", "potPart"):
            self.assertTrue((ASSETS / find(root, name)["file"]).is_file())

    def test_the_root_and_both_stages_sit_at_the_origin_unturned(self):
        root = load(MAIN)["root"]
        for node in (root, find(root, "working1"), find(root, "working2")):
            with self.subTest(node=node["name"]):
                self.assertEqual(node.get("pos", [0, 0]), [0, 0])
                self.assertEqual(node.get("anchor", [0, 0]), [0, 0])
                self.assertEqual(node.get("rotation", 0), 0)
                self.assertEqual(node_scale(node), (1, 1))

    def test_the_bar_fills_from_the_left_and_the_more_apps_button_is_away(self):
        root = load(MAIN)["root"]
        inner = find(root, "bar/inner")
        self.assertEqual(node_scale(inner)[0], 0)
        self.assertEqual(inner["anchor"][0], 0)
        promo = find(root, "apppromotionbtn")
        self.assertEqual(node_scale(promo), (0, 0))
        self.assertFalse(promo.get("visible", True))

    def test_each_sub_file_is_the_subtree_it_runs_on(self):
        root = load(MAIN)["root"]
        for file, (path, _) in TIMELINES.items():
            if file != MAIN:
                with self.subTest(file=file):
                    self.assertEqual(load(file)["root"], find(root, path))

    def test_pictures_particles_and_sounds_exist(self):
        names = ([f"binItem/{n}.png" for n in range(1, 7)] + ["particles/DressUpEnd.plist",
                                                               "particles/moveParticle.plist", *SOUNDS])
        for name in names:
            with self.subTest(file=name):
                self.assertTrue((ASSETS / name).is_file())


class Timelines(unittest.TestCase):
    def test_every_file_has_its_animations_apart_from_each_other_and_the_pick_up_frames(self):
        for file, (_, wanted) in TIMELINES.items():
            ranges = animations(file)
            with self.subTest(file=file):
                self.assertLessEqual(wanted, set(ranges))
                spans = sorted(ranges.values())
                for (a0, a1), (b0, b1) in zip(spans, spans[1:]):
                    self.assertLess(a1, b0, f"{(a0, a1)} overlaps {(b0, b1)}")
            for step, (f, frame, *_rest) in PICKUPS.items():
                if f == file:
                    for name, (first, last) in ranges.items():
                        self.assertFalse(first <= frame <= last, f"{step}: frame {frame} inside {name}")

    def test_ready_loops_leave_the_position_to_the_game_and_end_as_they_start(self):
        for file, loop, node in LOOPS:
            first, last = animations(file)[loop]
            keyed = [t for t in tracks(file) if any(first <= k["frame"] <= last for k in t["keys"])]
            with self.subTest(loop=loop):
                self.assertIn(node, {t["node"] for t in keyed})
            for track in keyed:
                with self.subTest(loop=loop, node=track["node"], prop=track["property"]):
                    self.assertNotEqual(track["property"], "position")
                    self.assertEqual(value_at(track["keys"], first), value_at(track["keys"], last))

    def test_looping_animations_end_as_they_start(self):
        for file, loop in [("Level3Bg.csb", "fly"), ("Level3Insect.csb", "fly"),
                           *[(f"Level3Bee{n}.csb", "fly") for n in (1, 2, 3)]]:
            first, last = animations(file)[loop]
            for track in tracks(file):
                with self.subTest(file=file, node=track["node"], prop=track["property"]):
                    self.assertEqual(value_at(track["keys"], first), value_at(track["keys"], last))

    def test_no_timeline_keys_what_the_game_or_another_timeline_animates(self):
        for file in TIMELINES:
            prefix = f"{stage_of(file)}/" if stage_of(file) else ""
            for track in tracks(file):
                path = (prefix + track["node"]).rstrip("/")
                with self.subTest(file=file, node=path, prop=track["property"]):
                    self.assertNotEqual(track["property"], "visible")
                    for node, prop in GAME_OWNED:
                        self.assertFalse(path == node and prop in (None, track["property"]))
                    if file == MAIN:
                        # The room's timeline leaves the stages, the swarm and the background to their own.
                        self.assertFalse(path.split("/")[0] in ("working1", "working2", "Insect", "bg"))
        for n in (1, 2, 3):
            self.assertFalse(any(t["node"] == "" for t in tracks(f"Level3Bee{n}.csb")),
                             "the swarm's timeline moves the bees; theirs only flaps and bobs")


class Story(unittest.TestCase):
    def test_at_each_pick_up_frame_the_tool_waits_at_its_rest_place_clear_of_its_target(self):
        for step, (file, frame, node, rest, target) in PICKUPS.items():
            with self.subTest(step=step, frame=frame):
                root = posed(file, frame)
                tool, aim = find(root, node), find(root, target)
                where = rest or find(load(file)["root"], node)["pos"]
                self.assertAlmostEqual(tool["pos"][0], where[0], delta=0.5)
                self.assertAlmostEqual(tool["pos"][1], where[1], delta=0.5)
                self.assertEqual(tool.get("rotation", 0), 0)
                self.assertGreater(min(node_scale(tool)), 0.5)
                self.assertFalse(overlap(box(tool), box(aim)))

    def test_the_pot_sponge_waits_on_its_shelf_button_until_the_mirror(self):
        first = animations(MAIN)["spongeIn"][0]
        for frame in (0, 640, first - 1):
            sponge = find(posed(MAIN, frame), "sponge")
            with self.subTest(frame=frame):
                self.assertEqual(sponge["pos"], list(POT_SPONGE))
                self.assertEqual(node_scale(sponge), (1, 1))
        shelf = posed(MAIN, 1000)
        self.assertEqual(find(shelf, "grid")["pos"], [0, 0])
        self.assertEqual(find(shelf, "grid/btn5")["pos"], list(POT_SPONGE))

    def test_finished_tools_are_gone_at_later_steps(self):
        for file, frame, node, where in GONE:
            with self.subTest(node=node, frame=frame):
                self.assertEqual(find(posed(file, frame), node)["pos"], list(where))
        later = posed(MAIN, 1080)
        self.assertEqual(node_scale(find(later, "spray"))[0], 0)
        self.assertLess(box(find(later, "grid/btn1"))[3] + find(later, "grid")["pos"][1], 0)
        self.assertLess(box(find(posed(MAIN, 250), "binBack"))[2], 0)

    def test_the_hint_hand_points_at_each_target(self):
        for hint, file, frame, target in HINTS:
            root = posed(file, frame)
            aim = find(root, target)
            at = find(root, hint[1])["pos"] if hint[0] is None else hint
            with self.subTest(target=target, hint=at):
                self.assertTrue(contains(box(aim), finger(at)), f"{finger(at)} is not on {box(aim)}")

    def test_each_flower_hint_points_at_its_own_planting_spot(self):
        garden = load("Level3_Working2.csb")["root"]
        for n, hint in enumerate(FLOWER_HINTS, 1):
            spot = find(garden, f"flower{n}")["pos"]
            with self.subTest(flower=n):
                self.assertLess(abs(finger(hint)[0] - spot[0]) + abs(finger(hint)[1] - spot[1]), 20)

    def test_the_house_is_built_piece_by_piece_and_nailed(self):
        for n, frame in enumerate((75, 230, 370, 520), 1):
            root = posed(HUT, frame)
            with self.subTest(piece=n):
                for later in range(n + 1, 5):
                    self.assertEqual(node_scale(find(root, f"hutBtn{later}"))[0], 0)
                for earlier in range(1, n):
                    self.assertEqual(node_scale(find(root, f"hutBtn{earlier}")), (1, 1))
                    self.assertTrue(overlap(box(find(root, f"hutBtn{earlier}")), box(find(root, "hutShadow"))))
        first_nail = posed(HUT, 950)
        self.assertNotEqual(find(first_nail, "nail1")["image"], find(first_nail, "nail2")["image"])
        ranges = animations(HUT)
        self.assertEqual(find(posed(HUT, ranges["hammerMove2"][1]), "nail2")["image"], find(first_nail, "nail1")["image"])

    def test_the_bees_fly_in_and_out_of_the_screen(self):
        ranges = animations("Level3Insect.csb")
        for frame, on_screen in ((0, False), (ranges["beeIn"][1], True), (ranges["beeOut"][1], False)):
            swarm = posed("Level3Insect.csb", frame)
            x, y = swarm["pos"]
            for bee in swarm["children"]:
                bx, by = x + bee["pos"][0], y + bee["pos"][1]
                with self.subTest(frame=frame, bee=bee["name"]):
                    self.assertEqual(0 < bx < 960 and 0 < by < 640, on_screen)

    def test_the_garden_blooms_and_the_bone_lands_on_its_place(self):
        ranges = animations(MAIN)
        bare, full = posed(MAIN, ranges["flowerFull"][0]), posed(MAIN, ranges["flowerFull"][1])
        for bloom in find(full, "flowerFull")["children"]:
            with self.subTest(bloom=bloom["name"]):
                self.assertEqual(node_scale(find(bare, "flowerFull/" + bloom["name"]))[0], 0)
                self.assertEqual(node_scale(bloom), (1, 1))
        end = posed(MAIN, ranges["boneMove"][1])
        self.assertEqual(find(end, "bone")["pos"], find(end, "boneShadow")["pos"])


def strikes(file, animation):
    """Seconds from the start of ANIMATION at which the hammer comes down: a rotation key back at 0 after
    one lifted to 30."""
    first, last = animations(file)[animation]
    fps = load(file)["timeline"].get("fps", 60)
    keys = next(t["keys"] for t in tracks(file) if t["node"] == "hammer" and t["property"] == "rotation")
    return [(b["frame"] - first) / fps for a, b in zip(keys, keys[1:])
            if first <= b["frame"] <= last and a["value"] == 30 and b["value"] == 0]


def onsets(path, threshold=0.02, apart=0.1):
    """Seconds at which sounds start in PATH: the first samples above THRESHOLD after APART of quiet."""
    samples = subprocess.run(["sox", str(path), "-t", "dat", "-"], capture_output=True, text=True, check=True).stdout
    found, last = [], None
    for line in samples.splitlines():
        if line.startswith(";"):
            continue
        t, *values = map(float, line.split())
        if max(abs(v) for v in values) > threshold:
            if last is None or t - last > apart:
                found.append(t)
            last = t
    return found


class Sounds(unittest.TestCase):
    def test_the_hammers_knocks_fall_on_its_strikes_and_never_come_again_while_it_rests(self):
        sound, played = HAMMER_SOUND
        length = float(subprocess.run(["sox", "--i", "-D", str(ASSETS / sound)], capture_output=True, text=True,
                                      check=True).stdout)
        self.assertGreater(length, played, "the loop would start over while the hammer rests")
        knocks = onsets(ASSETS / sound)
        for animation in ("hammerMove1", "hammerMove2"):
            hits = strikes(HUT, animation)
            with self.subTest(animation=animation):
                self.assertEqual(len(knocks), len(hits))
                for hit, knock in zip(hits, knocks):
                    self.assertTrue(0 <= knock - hit <= KNOCK_LAG, f"strike at {hit:.3f} s, knock at {knock:.3f} s")


class Layout(unittest.TestCase):
    def used(self):
        """(label, box in layer space) of everything a child touches, each at the pose it is used in."""
        out = []
        for step, (file, frame, node, _, target) in PICKUPS.items():
            root = posed(file, frame)
            out += [(step, box(find(root, node))), (f"{step} target", box(find(root, target)))]
        start = posed(MAIN, 101)
        out += [(f"item{n}", box(find(start, f"item{n}"))) for n in range(1, 7)]
        out += [("bin", box(find(start, "binBack")))]
        shelf = posed(MAIN, 1000)
        out += [(f"btn{n}", box(find(shelf, f"grid/btn{n}"))) for n in range(1, 6)]
        out += [(n, box(find(shelf, n))) for n in ("potDust", "crackHous", "pic1", "potItem")]
        out += [("spray", box(find(posed(MAIN, animations(MAIN)["sprayBlink"][0]), "spray")))]
        garden = load("Level3_Working2.csb")["root"]
        out += [(f"flowerBtn{n}", box(find(garden, f"flowerBtn{n}"))) for n in range(1, 4)]
        return out

    def test_nothing_a_child_uses_is_cut_by_the_edge_or_under_a_frame_button(self):
        for label, (x0, y0, x1, y1) in self.used():
            with self.subTest(node=label):
                self.assertTrue(0 <= x0 and x1 <= 960 and 0 <= y0 and y1 <= 640, (x0, y0, x1, y1))
                for bx, by in BUTTONS:
                    self.assertFalse(overlap((x0, y0, x1, y1), (bx - BUTTON_REACH, by - BUTTON_REACH,
                                                                bx + BUTTON_REACH, by + BUTTON_REACH)))

    def test_tools_and_things_are_big_enough_to_grab(self):
        for label, (x0, y0, x1, y1) in self.used():
            with self.subTest(node=label):
                self.assertGreaterEqual(max(x1 - x0, y1 - y0), 78)

    def test_no_thing_starts_on_the_bin(self):
        start = posed(MAIN, animations(MAIN)["binIn"][1])
        bin_box = box(find(start, "binBack"))
        for n in range(1, 7):
            with self.subTest(thing=n):
                self.assertFalse(overlap(box(find(start, f"item{n}")), bin_box))


if __name__ == "__main__":
    unittest.main()

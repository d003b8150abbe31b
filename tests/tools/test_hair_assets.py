"""The hair-salon level's committed assets keep the contract GamePlaySceneHairSpa relies on: the named
nodes and animations, the puppy's bone chain with its six hair layers, a story whose pose at every
pick-up frame has the tool to pick on its rack, timelines that leave alone what the game moves, and hair
pictures that look different at every step.

Run by CTest with PUPPY_ROOT set to the repository; exits non-zero on a failure."""
import copy
import os
import sys
import unittest
from pathlib import Path

ROOT = Path(os.environ.get("PUPPY_ROOT", Path(__file__).resolve().parents[2]))
ASSETS = ROOT / "assets"
sys.path.insert(0, str(ROOT / "tools" / "assets"))

from preview import alpha_rows, find, load_scene, node_box, node_scale, overlap, pose, resolve, value_at  # noqa: E402

CHAIN = ["Dog1", "centerBone", "bodyBone", "faceBone", "hairBone"]
HAIR_START = {"hairBefore": 255, "roughHairBone": 255, "hairAfter": 0, "hairJel": 0, "hairColor": 0,
              "hairStyle": 0}
ROOT_CHILDREN = {"bg", "Dog1", "Dog2", "apppromotionbtn", "bar", "jell", "dryer", "dryer1", "scessor", "comb",
                 "spray", "bowl", "jug", "brush", "dummy", "bottle1", "bottle2", "bottle3", "combPart"}
ANIMATIONS = {"btnIn", "scessorBlink", "scessorMove", "jelBlink", "jelMove", "combBlink", "dryerBlink", "itemsOut",
              "jugBlink", "jugMove", "bottle1", "bottle2", "bottle3", "bottleMove1", "bottleMove2", "bottleMove3",
              "brush", "brushMove", "brushBlink", "bowlOut", "combBlink1", "sprayBlink", "sprayMove", "dryerBlink2",
              "dryerBlink1"}
# Step: (pick-up frame, node resting on its rack then, rack, target, ready loop).
STEPS = {
    "scissors": (115, "scessor", (315, 134), "dummy", "scessorBlink"),
    "gel": (365, "jell", (470, 174), "dummy", "jelBlink"),
    "comb": (605, "comb", (570, 84), "dummy", "combBlink"),
    "dryer": (660, "dryer", (415, 84), "dummy", "dryerBlink"),
    "jug": (780, "jug", (285, 154), "bowl", "jugBlink"),
    "bottle 1": (990, "bottle1", (585, 125), "bowl", "bottle1"),
    "bottle 2": (1160, "bottle2", (626, 125), "bowl", "bottle2"),
    "bottle 3": (1365, "bottle3", (668, 125), "bowl", "bottle3"),
    "brush dip": (1575, "brush", (621, 88), "bowl", "brush"),
    "colour brush": (1810, "brush", (621, 88), "dummy", "brushBlink"),
    "styling comb": (1955, "comb", (441, 78), "dummy", "combBlink1"),
    "spray": (2005, "spray", (548, 125), "dummy", "sprayBlink"),
    "last dryer": (2210, "dryer", (340, 130), "dummy", "dryerBlink1"),
}
# Where the finish chains leave a tool, as the later pick-up poses must show it.
FINISHED = [(660, "comb", (547, 84)), (1850, "brush", (621, 84)), (2005, "comb", (441, 76)),
            (2210, "comb", (441, 76))]
# Work animation -> the tool it brings back to its rack.
WORK = {"scessorMove": ("scessor", (315, 134)), "jelMove": ("jell", (470, 174)), "jugMove": ("jug", (285, 154)),
        "brushMove": ("brush", (621, 88)), "sprayMove": ("spray", (548, 125))}
# Seconds an animation may run before the game plays the next one over it.
LONGEST = {"btnIn": 2, "itemsOut": 2.5, "bowlOut": 2.5, "bottleMove1": 4, "bottleMove2": 4, "bottleMove3": 4,
           "scessorMove": 6.8, "jelMove": 6.8, "jugMove": 6.8, "brushMove": 6.8, "sprayMove": 6.8}
# The hair after each step that changes it, as the game's fades and finishes leave the layers.
LOOKS = [
    ("rough", {}),
    ("cut", {"roughHairBone": 0}),
    ("gelled", {"hairJel": 255}),
    ("combed", {"hairBefore": 0, "hairAfter": 255}),
    ("dried", {"hairJel": 0}),
    ("coloured", {"hairAfter": 0, "hairColor": 255}),
    ("styled", {"hairColor": 0, "hairStyle": 255}),
]
SOUNDS = (["sounds/tool/startHair.mp3", "sounds/selection.mp3", "sounds/tool/scessor.mp3", "sounds/tool/drop.mp3",
           "sounds/tool/pouring-liquid.mp3", "sounds/tool/spray.mp3", "sounds/tool/combing.mp3",
           "sounds/tool/dryer.mp3", "sounds/tool/towel.mp3", "sounds/completion.mp3", "sounds/star-particles-2.mp3",
           "sounds/congratulation.mp3"]
          + [f"sounds/tool/expressions/{n}.mp3" for n in range(9)] + [f"sounds/expressions/{n}.mp3" for n in range(9)])


def load(name):
    return load_scene(ASSETS, name)



def posed(frame):
    doc = copy.deepcopy(load("Level1.csb"))
    pose(doc, frame)
    return doc["root"]


def animations(doc):
    return {a["name"]: (a["from"], a["to"]) for a in doc["timeline"]["animations"]}


def box(node):
    """The node's box in its parent's space (rotation left out: its bounding box only grows, which
    makes the no-contact checks stricter)."""
    return node_box(node, ASSETS)


class Nodes(unittest.TestCase):
    def test_root_is_the_design_area_with_every_named_child(self):
        root = load("Level1.csb")["root"]
        self.assertEqual(root["size"], [960, 640])
        self.assertLessEqual(ROOT_CHILDREN, {c["name"] for c in root["children"]})
        self.assertEqual(find(root, ["combPart"])["type"], "Particle")
        self.assertEqual(find(root, ["dryer1", "dryerPart"])["type"], "Particle")
        for particle in (find(root, ["combPart"]), find(root, ["dryer1", "dryerPart"])):
            self.assertTrue((ASSETS / particle["file"]).is_file())
        self.assertEqual(node_scale(find(root, ["bar", "inner"]))[0], 0)

    def test_the_head_zone_is_generous_and_under_the_hint_hand(self):
        x0, y0, x1, y1 = box(find(load("Level1.csb")["root"], ["dummy"]))
        self.assertGreaterEqual(x1 - x0, 200)
        self.assertGreaterEqual(y1 - y0, 200)
        self.assertTrue(x0 < 590 < x1 and y0 < 510 < y1)

    def test_the_hair_layers_hang_on_the_bone_chain_with_their_starting_opacity(self):
        bone = find(load("Level1.csb")["root"], CHAIN)
        self.assertIsNotNone(bone)
        layers = {c["name"]: c for c in bone["children"]}
        for name, opacity in HAIR_START.items():
            with self.subTest(layer=name):
                self.assertEqual(layers[name]["type"], "Sprite")
                self.assertEqual(layers[name].get("opacity", 255), opacity)
        pictures = [layers[name]["image"] for name in HAIR_START]
        self.assertEqual(len(set(pictures)), len(pictures))

    def test_each_sub_file_is_the_subtree_it_runs_on(self):
        root = load("Level1.csb")["root"]
        for file, child, wanted in (("Level1Dog1.csb", "Dog1", {"ani1", "Breathing", "ani2"}),
                                    ("Level1Dog2.csb", "Dog2", {"ani1", "Breathing", "ani2"}),
                                    ("Level1Bg.csb", "bg", {"fly"})):
            with self.subTest(file=file):
                doc = load(file)
                self.assertEqual(doc["root"], find(root, [child]))
                self.assertLessEqual(wanted, set(animations(doc)))
        self.assertIsNotNone(find(load("Level1Dog1.csb")["root"], CHAIN[1:]))

    def test_particles_and_sounds_exist(self):
        for name in ["particles/tinyExp.plist", "particles/DressUpEnd.plist", *SOUNDS]:
            with self.subTest(file=name):
                self.assertTrue((ASSETS / name).is_file())


class Story(unittest.TestCase):
    def test_every_animation_exists_and_none_overlaps_another_or_a_pick_up_frame(self):
        ranges = animations(load("Level1.csb"))
        self.assertLessEqual(ANIMATIONS, set(ranges))
        spans = sorted({r for r in ranges.values()})  # the two last-dryer loops may share one range
        for (a0, a1), (b0, b1) in zip(spans, spans[1:]):
            self.assertLess(a1, b0, f"{(a0, a1)} overlaps {(b0, b1)}")
        for frame in [s[0] for s in STEPS.values()] + [f for f, _, _ in FINISHED]:
            for name, (first, last) in ranges.items():
                self.assertFalse(first <= frame <= last, f"pick-up frame {frame} inside {name}")

    def test_at_each_pick_up_frame_the_tool_rests_on_its_rack_clear_of_its_target(self):
        for step, (frame, node, rack, target, _) in STEPS.items():
            with self.subTest(step=step, frame=frame):
                root = posed(frame)
                tool = find(root, [node])
                self.assertAlmostEqual(tool["pos"][0], rack[0], delta=0.5)
                self.assertAlmostEqual(tool["pos"][1], rack[1], delta=0.5)
                self.assertEqual(node_scale(tool), (1, 1))
                self.assertEqual(tool.get("rotation", 0), 0)
                self.assertTrue(tool.get("visible", True))
                self.assertFalse(overlap(box(tool), box(find(root, [target]))))

    def test_finished_tools_wait_where_their_finish_left_them(self):
        for frame, node, where in FINISHED:
            with self.subTest(frame=frame, node=node):
                self.assertEqual(find(posed(frame), [node])["pos"], list(where))

    def test_bowl_and_poured_bottles(self):
        jug = posed(STEPS["jug"][0])
        self.assertEqual(node_scale(find(jug, ["bowl"])), (1, 1))
        for n in (1, 2, 3):
            after = posed(STEPS["brush dip"][0])
            with self.subTest(bottle=n):
                self.assertEqual(node_scale(find(after, [f"bottle{n}"]))[0], 0)
        self.assertEqual(node_scale(find(posed(STEPS["styling comb"][0]), ["bowl"]))[0], 0)

    def test_ready_loops_leave_the_position_to_the_game_and_end_as_they_start(self):
        doc = load("Level1.csb")
        ranges = animations(doc)
        for step, (_, node, _, _, loop) in STEPS.items():
            first, last = ranges[loop]
            for track in doc["timeline"]["tracks"]:
                if not any(first <= k["frame"] <= last for k in track["keys"]):
                    continue
                with self.subTest(loop=loop, node=track["node"], prop=track["property"]):
                    self.assertFalse(track["property"] == "position")
                    self.assertEqual(value_at(track["keys"], first), value_at(track["keys"], last))

    def test_work_animations_bring_their_tool_home_in_time(self):
        ranges = animations(load("Level1.csb"))
        for name, (node, rack) in WORK.items():
            with self.subTest(animation=name):
                self.assertEqual(find(posed(ranges[name][1]), [node])["pos"], list(rack))
        for name, seconds in LONGEST.items():
            first, last = ranges[name]
            with self.subTest(animation=name):
                self.assertLessEqual((last - first) / 60, seconds)

    def test_no_timeline_keys_what_the_game_sets(self):
        owned = {"/".join(CHAIN + [layer]) for layer in HAIR_START} | {"dryer1", "dryer1/dryerPart", "bar",
                                                                       "bar/inner", "apppromotionbtn", "dummy"}
        for file, prefix in (("Level1.csb", ""), ("Level1Dog1.csb", "Dog1/")):
            for track in load(file)["timeline"]["tracks"]:
                with self.subTest(file=file, node=track["node"], prop=track["property"]):
                    self.assertNotIn(prefix + track["node"], owned)
                    self.assertNotEqual(track["property"], "visible")

    def test_the_spray_leaves_the_hair_glittering(self):
        shine = CHAIN + ["hairShine"]
        self.assertEqual(find(posed(STEPS["spray"][0]), shine).get("opacity", 255), 0)
        self.assertEqual(find(posed(STEPS["last dryer"][0]), shine).get("opacity", 255), 255)


class Hair(unittest.TestCase):
    def test_every_step_changes_which_hair_shows(self):
        layers = {c["name"]: c for c in find(load("Level1.csb")["root"], CHAIN)["children"]}
        coverage = {name: sum(sum(1 for a in row if a > 64)
                              for row in alpha_rows(resolve(ASSETS, layers[name]["image"])))
                    for name in HAIR_START}
        opacity, shown = dict(HAIR_START), []
        for look, change in LOOKS:
            opacity.update(change)
            shown.append((look, frozenset(n for n, o in opacity.items() if o == 255)))
        for (a, before), (b, after) in zip(shown, shown[1:]):
            with self.subTest(step=f"{a} -> {b}"):
                self.assertNotEqual(before, after)
        for name, pixels in coverage.items():
            with self.subTest(layer=name):
                self.assertGreater(pixels, 3000, "the layer is too small to notice")

    def test_the_styled_hair_stands_taller_than_the_combed_hair(self):
        layers = {c["name"]: c for c in find(load("Level1.csb")["root"], CHAIN)["children"]}

        def top(name):
            rows = alpha_rows(resolve(ASSETS, layers[name]["image"]))
            return next(y for y, row in enumerate(rows) if max(row) > 128)
        self.assertLess(top("hairStyle") + 30, top("hairAfter"))


class Puppies(unittest.TestCase):
    def test_idles_fit_the_idle_loop_and_end_in_their_rest_pose(self):
        longest = {"ani1": 3.5, "Breathing": 3.5, "ani2": 3}
        for file in ("Level1Dog1.csb", "Level1Dog2.csb"):
            doc = load(file)
            ranges = animations(doc)
            for name, seconds in longest.items():
                first, last = ranges[name]
                with self.subTest(file=file, animation=name):
                    self.assertLessEqual((last - first) / doc["fps"], seconds)
                for track in doc["timeline"]["tracks"]:
                    if any(first <= k["frame"] <= last for k in track["keys"]):
                        with self.subTest(file=file, animation=name, node=track["node"], prop=track["property"]):
                            self.assertEqual(value_at(track["keys"], first), value_at(track["keys"], last))
                            self.assertEqual(value_at(track["keys"], first), value_at(track["keys"], 0))


if __name__ == "__main__":
    unittest.main()

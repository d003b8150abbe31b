"""The spa level's committed assets keep the contract GamePlaySceneSpa relies on: the named nodes and
animations, the puppy's bone chain with its six overlays, a story whose pose at every pick-up frame has
each tool on its rack at the scale the game gives it there, ready loops that leave the position to the
game, hint-hand spots whose finger points at what the child must touch, nothing under the frame buttons,
and overlays a child can see.

Run by CTest with PUPPY_ROOT set to the repository; exits non-zero on a failure."""
import copy
import json
import os
import sys
import unittest
from pathlib import Path

ROOT = Path(os.environ.get("PUPPY_ROOT", Path(__file__).resolve().parents[2]))
ASSETS = ROOT / "assets"
sys.path.insert(0, str(ROOT / "tools" / "assets"))

from preview import alpha_rows, find, load_scene, node_box, node_scale, overlap, pose, resolve, value_at  # noqa: E402

CHAIN = ["centerBone", "faceBone", "hairBone"]
OVERLAYS = {"foam": 0, "waterDrops": 0, "hair": 255, "hairCut1": 255, "hairCut2": 255, "hairComb": 0}
ROOT_CHILDREN = {"shampoo", "dummyShower", "steamer", "scissor", "dryerrr", "dryer", "comb", "spray", "dummyHead",
                 "bar", "showerParticle", "shampooBubbles", "paintStar", "hairFall", "apppromotionbtn", "dog"}
PARTICLES = [["showerParticle"], ["shampooBubbles"], ["paintStar"], ["hairFall"], ["shampoo", "drop"],
             ["steamer", "steam"], ["spray", "spray"]]
ANIMATIONS = {"toolsCome", "shampooAni", "steamerAni", "scissorAni", "scissorMove", "dryerCome", "dryerOn", "comAni",
              "sprayAni", "conditionerAni", "btnGo"}
# Tool: (pick-up frame, rack, the scale the game sets after a return, its ready loops).
TOOLS = {
    "shampoo": (100, (60.96, 439.28), 1, ["shampooAni"]),
    "steamer": (120, (96.21, 313.37), 0.8759, ["steamerAni"]),
    "scissor": (170, (79.25, 214.45), 0.8994, ["scissorAni"]),
    "comb": (570, (43.88, 126.55), 0.8, ["comAni"]),
    "spray": (620, (131.77, 64.39), 0.5233, ["sprayAni", "conditionerAni"]),
}
PICKUPS = sorted(frame for frame, *_ in TOOLS.values())
# The hint hand's centre where the game shows it, the node its finger must touch, and a frame that shows it.
HAND_SIZE = (80, 92)  # "hand-XS.png", its finger tip at the picture's top-left
HINTS = [((601, 443), "dummyHead", 100), ((480, 317), "dummyHead", 170), ((631, 509), "dummyShower", 100),
         ((908, 474), "dryerrr", 170), ((597, 416), "dryer", "dryerCome")]
# The frame buttons on the right edge (home, camera, next, sound), as the table of levels places them, and
# the strip they need clear.
BUTTON_STRIP = (891, 61, 960, 337)
TARGETS = ["shampoo", "steamer", "scissor", "comb", "spray", "dummyShower", "dryerrr", "dryer", "bar"]
# Seconds each animation runs: the game's chains wait for these.
LENGTHS = {"toolsCome": (1.3, 1.3), "dryerCome": (1, 1), "btnGo": (1, 1), "scissorMove": (4.4, 5.5),
           "dryerOn": (6, 7)}
DOG_REACTIONS = ["ani1", "ani2", "steamerAni"]
DRYER_POSE = 300
SOUNDS = (["sounds/spa/speaking/start1.mp3", "sounds/spa/speaking/shampoo.mp3", "sounds/spa/speaking/scissor.mp3",
           "sounds/spa/drop.mp3", "sounds/spa/steamer.mp3", "sounds/spa/scissor.mp3", "sounds/spa/combing.mp3",
           "sounds/spa/spray.mp3", "sounds/spa/shower.mp3", "sounds/spa/dryer.mp3", "sounds/makeup/1.mp3",
           "sounds/completion.mp3", "sounds/selection.mp3", "sounds/camera.mp3", "sounds/star-particles-2.mp3",
           "sounds/congratulation.mp3"] + [f"sounds/expressions/{n}.mp3" for n in range(9)])


def load(name):
    return load_scene(ASSETS, name)



def animations(doc):
    return {a["name"]: (a["from"], a["to"]) for a in doc["timeline"]["animations"]}


def posed(frame, file="level2.csb"):
    doc = copy.deepcopy(load(file))
    if isinstance(frame, str):
        frame = animations(doc)[frame][1]
    pose(doc, frame)
    return doc["root"]


def box(node):
    """The node's box in the level's (design) space: every node tested is a child of the root at the origin.
    Rotation is left out, which for these centred pictures only makes the box smaller."""
    return node_box(node, ASSETS)


def tracks_in(doc, first, last):
    """The tracks with a key in FIRST..LAST, which playing that range applies."""
    return [t for t in doc["timeline"]["tracks"] if any(first <= k["frame"] <= last for k in t["keys"])]


def inside(point, b):
    return b[0] <= point[0] <= b[2] and b[1] <= point[1] <= b[3]


class Nodes(unittest.TestCase):
    def test_root_is_the_design_area_at_the_origin_with_every_named_child(self):
        doc = load("level2.csb")
        root = doc["root"]
        self.assertEqual((root["size"], root.get("pos", [0, 0]), root.get("anchor", [0, 0])), ([960, 640], [0, 0], [0, 0]))
        self.assertEqual(doc["fps"], 60)
        self.assertLessEqual(ROOT_CHILDREN, {c["name"] for c in root["children"]})
        for path in PARTICLES:
            with self.subTest(particles="/".join(path)):
                node = find(root, path)
                self.assertEqual(node["type"], "Particle")
                self.assertTrue((ASSETS / node["file"]).is_file())

    def test_the_fill_starts_empty_and_grows_from_the_left_and_the_promotion_button_is_hidden(self):
        root = load("level2.csb")["root"]
        fill = find(root, ["bar", "bar1"])
        self.assertEqual(node_scale(fill)[0], 0)
        self.assertEqual(fill["anchor"][0], 0)
        button = find(root, ["apppromotionbtn"])
        self.assertEqual((node_scale(button), button.get("visible", True)), ((0, 0), False))

    def test_the_head_zone_is_generous(self):
        x0, y0, x1, y1 = box(find(load("level2.csb")["root"], ["dummyHead"]))
        self.assertGreaterEqual((x1 - x0, y1 - y0), (300, 250))


class Puppy(unittest.TestCase):
    def test_the_puppy_file_is_the_dog_of_the_level(self):
        self.assertEqual(load("Level2Dog.csb")["root"], find(load("level2.csb")["root"], ["dog"]))

    def test_the_overlays_hang_on_the_bone_chain_with_their_starting_opacity(self):
        dog = load("Level2Dog.csb")["root"]
        bone = find(dog, CHAIN)
        self.assertIsNotNone(bone)
        self.assertNotIn("bodyBone", json.dumps(dog))
        layers = {c["name"]: c for c in bone["children"]}
        for name, opacity in OVERLAYS.items():
            with self.subTest(overlay=name):
                self.assertEqual(layers[name]["type"], "Sprite")
                self.assertEqual(layers[name].get("opacity", 255), opacity)
                self.assertTrue(layers[name].get("visible", True))
        pictures = [layers[name]["image"] for name in OVERLAYS]
        self.assertEqual(len(set(pictures)), len(pictures))

    def test_reactions_loop_from_the_rest_pose_and_breathing_keys_only_its_own_tracks(self):
        doc = load("Level2Dog.csb")
        ranges = animations(doc)
        self.assertLessEqual(set(DOG_REACTIONS + ["Breathing"]), set(ranges))
        spans = sorted(ranges.values())
        for (a0, a1), (b0, b1) in zip(spans, spans[1:]):
            self.assertLess(a1, b0, f"{(a0, a1)} overlaps {(b0, b1)}")
        self.assertFalse(any(a <= DRYER_POSE <= b for a, b in spans), "the dryer pose lies inside an animation")
        for name, (first, last) in ranges.items():
            for track in tracks_in(doc, first, last):
                with self.subTest(animation=name, node=track["node"], prop=track["property"]):
                    self.assertEqual(value_at(track["keys"], first), value_at(track["keys"], last))
                    self.assertEqual(value_at(track["keys"], first), value_at(track["keys"], 0))
        breathing = {(t["node"], t["property"]) for t in tracks_in(doc, *ranges["Breathing"])}
        others = {(t["node"], t["property"]) for name in DOG_REACTIONS for t in tracks_in(doc, *ranges[name])}
        others |= {(t["node"], t["property"]) for t in tracks_in(doc, DRYER_POSE, DRYER_POSE)}
        self.assertTrue(breathing)
        self.assertEqual(breathing & others, set())
        # "ani1" follows a looping reaction or the dryer pose without a reset, so it must bring all back.
        happy = {(t["node"], t["property"]) for t in tracks_in(doc, *ranges["ani1"])}
        self.assertEqual(others - happy, set())

    def test_the_dryer_pose_has_the_eyes_shut_and_the_rest_pose_open(self):
        head = CHAIN[:2] + ["head"]
        for frame, eyes, shut in ((0, 255, 0), (DRYER_POSE, 0, 255)):
            with self.subTest(frame=frame):
                dog = posed(frame, "Level2Dog.csb")
                self.assertEqual(find(dog, head + ["eyes"]).get("opacity", 255), eyes)
                self.assertEqual(find(dog, head + ["eyesShut"]).get("opacity", 255), shut)

    def test_no_timeline_keys_what_the_game_sets(self):
        owned = {"/".join(CHAIN + [name]) for name in OVERLAYS}
        game = {"dog/" + path for path in owned} | {"bar", "bar/bar1", "apppromotionbtn", "dummyHead"}
        for file, names in (("level2.csb", game), ("Level2Dog.csb", owned)):
            for track in load(file)["timeline"]["tracks"]:
                with self.subTest(file=file, node=track["node"], prop=track["property"]):
                    self.assertNotIn(track["node"], names)
                    self.assertNotEqual(track["property"], "visible")

    def test_every_overlay_is_big_enough_to_see_and_the_foam_hides_the_hair(self):
        bone = find(load("Level2Dog.csb")["root"], CHAIN)
        masks = {c["name"]: alpha_rows(resolve(ASSETS, c["image"])) for c in bone["children"] if c["name"] in OVERLAYS}
        for name, rows in masks.items():
            with self.subTest(overlay=name):
                least = 1500 if name.startswith("hairCut") else 6000
                self.assertGreater(sum(1 for row in rows for a in row if a > 64), least)
        hair = [(y, x) for y, row in enumerate(masks["hair"]) for x, a in enumerate(row) if a > 128]
        covered = sum(1 for y, x in hair if masks["foam"][y][x] > 200)
        self.assertGreater(covered / len(hair), 0.85)


class Story(unittest.TestCase):
    def test_every_animation_exists_and_none_overlaps_another_or_a_pick_up_frame(self):
        ranges = animations(load("level2.csb"))
        self.assertLessEqual(ANIMATIONS, set(ranges))
        spans = sorted(ranges.values())
        for (a0, a1), (b0, b1) in zip(spans, spans[1:]):
            self.assertLess(a1, b0, f"{(a0, a1)} overlaps {(b0, b1)}")
        for frame in PICKUPS:
            for name, (first, last) in ranges.items():
                self.assertFalse(first <= frame <= last, f"pick-up frame {frame} inside {name}")

    def test_at_each_pick_up_frame_every_tool_rests_on_its_rack_at_its_rest_scale(self):
        for frame in PICKUPS:
            root = posed(frame)
            for tool, (_, rack, scale, _) in TOOLS.items():
                with self.subTest(frame=frame, tool=tool):
                    node = find(root, [tool])
                    self.assertEqual(node["pos"], list(rack))
                    self.assertEqual(node_scale(node), (scale, scale))
                    self.assertEqual(node.get("rotation", 0), 0)
                    self.assertTrue(node.get("visible", True))
                    self.assertFalse(overlap(box(node), box(find(root, ["dummyHead"]))))
            with self.subTest(frame=frame, tool="dryer"):
                self.assertTrue(inside(find(root, ["dryer"])["pos"], box(find(root, ["dryerrr"]))))

    def test_ready_loops_start_at_the_rest_pose_never_key_the_position_and_end_as_they_start(self):
        doc = load("level2.csb")
        ranges = animations(doc)
        for tool, (frame, _, _, loops) in TOOLS.items():
            rest = find(posed(frame), [tool])
            for loop in loops:
                first, last = ranges[loop]
                for track in tracks_in(doc, first, last):
                    with self.subTest(loop=loop, node=track["node"], prop=track["property"]):
                        self.assertEqual(track["node"], tool)
                        self.assertNotEqual(track["property"], "position")
                        self.assertEqual(value_at(track["keys"], first), value_at(track["keys"], last))
                        if track["property"] == "scale":
                            self.assertEqual(node_scale({"scale": value_at(track["keys"], first)}), node_scale(rest))
                        else:
                            self.assertEqual(value_at(track["keys"], first), rest.get(track["property"], 0))

    def test_ready_loops_keep_their_tool_on_screen(self):
        ranges = animations(load("level2.csb"))
        for tool, (_, _, _, loops) in TOOLS.items():
            for loop in loops:
                first, last = ranges[loop]
                for frame in range(first, last + 1, 2):
                    x0, y0, x1, y1 = box(find(posed(frame), [tool]))
                    with self.subTest(loop=loop, frame=frame):
                        self.assertTrue(0 <= x0 and x1 <= 960 and 0 <= y0 and y1 <= 640)

    def test_work_animations_last_what_the_game_waits_and_end_where_they_should(self):
        ranges = animations(load("level2.csb"))
        for name, (shortest, longest) in LENGTHS.items():
            first, last = ranges[name]
            with self.subTest(animation=name):
                self.assertTrue(shortest <= (last - first) / 60 <= longest, (last - first) / 60)
        _, rack, scale, _ = TOOLS["scissor"]
        scissor = find(posed("scissorMove"), ["scissor"])
        self.assertEqual((scissor["pos"], node_scale(scissor)), (list(rack), (scale, scale)))
        home = find(posed(PICKUPS[-1]), ["dryer"])
        after_call = find(posed("dryerCome"), ["dryer"])
        self.assertEqual(find(posed(ranges["dryerOn"][0]), ["dryer"])["pos"], after_call["pos"])
        self.assertEqual(find(posed("dryerOn"), ["dryer"]), home)

    def test_the_hint_hand_points_at_what_the_child_must_touch(self):
        for centre, target, frame in HINTS:
            finger = (centre[0] - HAND_SIZE[0] / 2, centre[1] + HAND_SIZE[1] / 2)
            with self.subTest(hand=centre, target=target):
                self.assertTrue(inside(finger, box(find(posed(frame), [target]))))

    def test_what_a_child_touches_is_on_screen_clear_of_the_frame_buttons_and_of_each_other(self):
        for frame in PICKUPS + ["dryerCome"]:
            root = posed(frame)
            boxes = {name: box(find(root, [name])) for name in TARGETS}
            for name, b in boxes.items():
                with self.subTest(frame=frame, node=name):
                    self.assertTrue(0 <= b[0] and b[2] <= 960 and 0 <= b[1] and b[3] <= 640, b)
                    self.assertFalse(overlap(b, BUTTON_STRIP))
            for a in TARGETS:
                for b in TARGETS:
                    if a < b and {a, b} != {"dryer", "dryerrr"}:  # the dryer rests in its holder
                        with self.subTest(frame=frame, nodes=(a, b)):
                            self.assertFalse(overlap(boxes[a], boxes[b]))

    def test_particles_and_sounds_exist(self):
        for name in ["particles/explosion.plist", "particles/moveParticle.plist", "particles/DressUpEnd.plist",
                     *SOUNDS]:
            with self.subTest(file=name):
                self.assertTrue((ASSETS / name).is_file())


if __name__ == "__main__":
    unittest.main()

"""The dress-up level's committed assets keep the contract GamePlaySceneDressUp relies on: the named nodes
and animations, the puppy's bone chains with their part nodes, twelve distinct items of every category
with their thumbnails (and left shoes), each worn picture sitting on the body part it dresses, zones
and pointers where the parts are, and timelines that leave alone what the game moves.

Run by CTest with PUPPY_ROOT set to the repository; exits non-zero on a failure."""
import copy
import os
import sys
import unittest
from pathlib import Path

ROOT = Path(os.environ.get("PUPPY_ROOT", Path(__file__).resolve().parents[2]))
ASSETS = ROOT / "assets"
sys.path.insert(0, str(ROOT / "tools" / "assets"))

from preview import (alpha_rows, find, invert, load_scene, node_box, png_size, pose, resolve, transform,  # noqa: E402
                     value_at, world_matrix)

CATEGORIES, ITEMS = 5, 12
ROOT_CHILDREN = ({"bg", "Dog", "grid", "selecItem", "btnGrid", "dogPot", "apppromotionbtn"}
                 | {f"btn{c + 1}" for c in range(CATEGORIES)} | {f"rect{c + 1}" for c in range(CATEGORIES)}
                 | {f"handP{c}" for c in range(CATEGORIES)})
BODY = "Dog/centerBone/bodyBone"
# The part node each category dresses, as a path in Level4.csb (the shoes dress "leftShoe" too).
PARTS = [BODY + "/dressBone/dress", BODY + "/beltBone/belt", BODY + "/rightLegBone/rightLeg1Bone/rightShoe",
         BODY + "/faceBone/glassesBone/glasses", "dogPot"]
LEFT_SHOE = BODY + "/leftLegBone/leftLeg1Bone/leftShoe"
# The puppy's own pictures the parts sit on.
TORSO, RIGHT_PAW, LEFT_PAW = BODY + "/body", BODY + "/rightLegBone/rightLeg1Bone/pawR", BODY + "/leftLegBone/leftLeg1Bone/pawL"
EYES = BODY + "/faceBone/head/eyes"
EYE_CENTRES = [(35, 32), (95, 32)]  # on the eyes' picture, pixels from its top-left corner
WAIST = 104  # the body picture's waist row
SOLID = 160  # alpha from which a pixel counts as covered
# What the game moves, shows or changes itself; no timeline may key these.
GAME_OWNED = {"grid", "selecItem", "dogPot", "apppromotionbtn", *(f"rect{c + 1}" for c in range(CATEGORIES)),
              *(f"handP{c}" for c in range(CATEGORIES)), *PARTS[:4], LEFT_SHOE}

_alpha = {}


def load(name):
    return load_scene(ASSETS, name)


def level():
    return load("Level4.csb")["root"]



def worn(c, n):
    return f"DressUp1/item_{c}/{n}.png"


def alpha(picture):
    if picture not in _alpha:
        _alpha[picture] = alpha_rows(resolve(ASSETS, picture))
    return _alpha[picture]


def animations(doc):
    return {a["name"]: (a["from"], a["to"]) for a in doc["timeline"]["animations"]}


class Placed:
    """A picture as it stands in the level at rest: PICTURE drawn by the node at PATH of Level4.csb."""

    def __init__(self, path, picture=None):
        node = find(level(), path)
        self.picture = picture or node["image"]
        self.rows = alpha(self.picture)
        self.height = len(self.rows)
        self.to_world = world_matrix(level(), path, ASSETS)
        self.from_world = invert(self.to_world)

    def world(self, px, py):
        """The design point of pixel (PX, PY), counted from the picture's top-left corner."""
        return transform(self.to_world, (px + 0.5, self.height - py - 0.5))

    def solid_at(self, point):
        x, y = transform(self.from_world, point)
        px, py = int(x), int(self.height - y)
        return 0 <= py < self.height and 0 <= px < len(self.rows[0]) and self.rows[py][px] >= SOLID

    def solid_pixels(self, rows=None, step=2):
        rows = rows or (0, self.height)
        return [(px, py) for py in range(rows[0], rows[1], step) for px in range(0, len(self.rows[0]), step)
                if self.rows[py][px] >= SOLID]


def covered(under, over, rows=None):
    """The share of UNDER's solid pixels (within ROWS of its picture) that OVER covers."""
    pixels = under.solid_pixels(rows)
    return sum(over.solid_at(under.world(px, py)) for px, py in pixels) / len(pixels)


class Nodes(unittest.TestCase):
    def test_the_root_is_the_design_area_with_every_named_child(self):
        root = level()
        self.assertEqual(root["size"], [960, 640])
        self.assertLessEqual(ROOT_CHILDREN, {c["name"] for c in root["children"]})
        self.assertIsNotNone(find(root, "grid/up"))
        self.assertIsNotNone(find(root, "grid/down"))
        self.assertEqual(find(root, "apppromotionbtn").get("scale"), 0)
        for name in ("selecItem", "dogPot", "grid", *PARTS[:4], LEFT_SHOE):
            with self.subTest(node=name):
                self.assertEqual(find(root, name)["type"], "Sprite")

    def test_every_sub_file_is_the_subtree_it_runs_on_with_its_animations(self):
        for file, child, wanted in (("Level4Dog.csb", "Dog", {"ani1", "Breathing", "ani2"}),
                                    ("Level4Bg.csb", "bg", {"fly"}), ("Level4.csb", None, {"gridIn", "blink"})):
            with self.subTest(file=file):
                doc = load(file)
                if child:
                    self.assertEqual(doc["root"], find(level(), child))
                self.assertLessEqual(wanted, set(animations(doc)))

    def test_the_bone_chains_carry_the_parts(self):
        dog = load("Level4Dog.csb")["root"]
        for path in [*PARTS[:4], LEFT_SHOE]:
            with self.subTest(part=path):
                self.assertIsNotNone(find(dog, path.removeprefix("Dog/")))

    def test_the_left_edge_stays_clear_for_home_camera_and_sound(self):
        for child in level()["children"]:
            if child["name"] in ("bg", "apppromotionbtn") or child["name"].startswith("rect"):
                continue
            x0, y0, x1, y1 = node_box(child, ASSETS)
            with self.subTest(node=child["name"]):
                self.assertFalse(x0 < 66 and y0 < 192 and x1 > 0, (x0, y0, x1, y1))


class Items(unittest.TestCase):
    def test_every_item_has_its_pictures_and_the_twelve_of_a_category_differ(self):
        for c in range(CATEGORIES):
            folders = ["", "small/"] + (["shoe/"] if c == 2 else [])
            for folder in folders:
                names = [f"DressUp1/item_{c}/{folder}{n}.png" for n in range(1, ITEMS + 1)]
                with self.subTest(category=c, folder=folder):
                    self.assertTrue(all(resolve(ASSETS, name) for name in names))
                    self.assertEqual(len({(ASSETS / name).read_bytes() for name in names}), ITEMS)
                    self.assertEqual(len({png_size(ASSETS / name) for name in names}), 1,
                                     "one canvas a category, so that an item replaces the last in place")

    def test_the_left_shoe_is_the_right_one_mirrored(self):
        for n in range(1, ITEMS + 1):
            right, left = alpha(worn(2, n)), alpha(f"DressUp1/item_2/shoe/{n}.png")
            # Edges are smoothed a little differently either way round.
            differing = sum(abs(a - b) > 32 for r, l in zip(right, left) for a, b in zip(reversed(r), l))
            with self.subTest(item=n):
                self.assertLess(differing, len(right) * len(right[0]) * 0.005)

    def test_thumbnails_fill_their_square(self):
        for c in range(CATEGORIES):
            for n in range(1, ITEMS + 1):
                rows = alpha(f"DressUp1/item_{c}/small/{n}.png")
                solid = [(x, y) for y, row in enumerate(rows) for x, a in enumerate(row) if a >= SOLID]
                xs, ys = [x for x, _ in solid], [y for _, y in solid]
                with self.subTest(category=c, item=n):
                    self.assertGreaterEqual(max(max(xs) - min(xs), max(ys) - min(ys)), 56, "too small to see in the grid")


class OnTheBody(unittest.TestCase):
    """Each item at rest in the level, against the puppy's own pictures."""

    def items(self, c):
        return [Placed(PARTS[c], worn(c, n)) for n in range(1, ITEMS + 1)]

    def test_a_dress_covers_the_tummy_between_the_chin_and_the_paws(self):
        torso = Placed(TORSO)
        for n, dress in enumerate(self.items(0), 1):
            with self.subTest(dress=n):
                self.assertGreater(covered(torso, dress, (60, 130)), 0.9)

    def test_a_belt_goes_round_the_whole_waist(self):
        torso = Placed(TORSO)
        waist = [px for px in range(len(torso.rows[0])) if torso.rows[WAIST][px] >= SOLID]
        for n, belt in enumerate(self.items(1), 1):
            bare = [px for px in waist
                    if not any(belt.solid_at(torso.world(px, py)) for py in range(WAIST - 8, WAIST + 20))]
            with self.subTest(belt=n):
                self.assertEqual(bare, [], "columns of the waist the belt leaves bare")

    def test_shoes_sit_under_both_front_paws(self):
        paws = [(Placed(RIGHT_PAW), PARTS[2], ""), (Placed(LEFT_PAW), LEFT_SHOE, "shoe/")]
        for n in range(1, ITEMS + 1):
            for paw, path, folder in paws:
                shoe = Placed(path, f"DressUp1/item_2/{folder}{n}.png")
                with self.subTest(shoe=n, foot=path):
                    self.assertGreater(covered(paw, shoe, (34, 40)), 0.9, "the sole under the toes")

    def test_glasses_frame_each_eye_and_leave_it_to_be_seen(self):
        eyes = Placed(EYES)
        for n, pair in enumerate(self.items(3), 1):
            for side, (ex, ey) in enumerate(EYE_CENTRES):
                centre = eyes.world(ex, ey)
                with self.subTest(glasses=n, eye=side):
                    self.assertFalse(pair.solid_at(centre), "an opaque frame over the eye")
                    outward = -1 if side == 0 else 1
                    for dx, dy in ((0, 1), (0, -1), (outward, 0)):
                        self.assertTrue(any(pair.solid_at((centre[0] + dx * r, centre[1] + dy * r))
                                            for r in range(18, 50)), f"no frame towards {(dx, dy)}")

    def test_every_pot_stands_where_the_first_one_does_level_with_the_puppys_feet(self):
        def foot(picture):
            rows = alpha(picture)
            return max(y for y, row in enumerate(rows) if max(row) >= SOLID)
        first = foot(find(level(), "dogPot")["image"])
        for n in range(1, ITEMS + 1):
            with self.subTest(pot=n):
                self.assertEqual(foot(worn(4, n)), first)
        pot, paw = Placed("dogPot"), Placed(RIGHT_PAW)
        pot_foot = pot.world(0, first)[1]
        paw_foot = paw.world(0, max(y for y, row in enumerate(paw.rows) if max(row) >= SOLID))[1]
        self.assertLess(abs(pot_foot - paw_foot), 16)


class Zones(unittest.TestCase):
    def test_each_zone_is_generous_and_holds_its_part_and_its_pointers_fingertip(self):
        for c in range(CATEGORIES):
            zone = node_box(find(level(), f"rect{c + 1}"), ASSETS)
            part = Placed(PARTS[c], worn(c, 1))
            w = len(part.rows[0])
            centre = part.world(w / 2, part.height / 2)
            pointer = find(level(), f"handP{c}")
            px, py = pointer["pos"]
            tip = (px - 26, py + 34)  # the glove's fingertip, up and left of the picture's centre
            with self.subTest(category=c):
                self.assertGreaterEqual(zone[2] - zone[0], 120)
                self.assertGreaterEqual(zone[3] - zone[1], 70)
                for x, y in (centre, tip):
                    self.assertTrue(zone[0] < x < zone[2] and zone[1] < y < zone[3], (x, y, zone))


class Story(unittest.TestCase):
    def test_grid_in_brings_the_bar_on_screen_and_blink_ends_as_it_starts(self):
        doc = load("Level4.csb")
        ranges = animations(doc)
        first, last = ranges["gridIn"]
        posed = copy.deepcopy(doc)
        pose(posed, last)
        for name in ["btnGrid", *(f"btn{c + 1}" for c in range(CATEGORIES))]:
            with self.subTest(node=name):
                x0, y0, x1, y1 = node_box(find(doc["root"], name), ASSETS)
                self.assertGreater(x0, 960, "waits off screen until gridIn")
                x0, y0, x1, y1 = node_box(find(posed["root"], name), ASSETS)
                self.assertTrue(0 <= x0 and x1 <= 960 and 0 <= y0 and y1 <= 640)
        first, last = ranges["blink"]
        for track in doc["timeline"]["tracks"]:
            if any(first <= k["frame"] <= last for k in track["keys"]):
                with self.subTest(node=track["node"], prop=track["property"]):
                    self.assertNotEqual(track["property"], "position")
                    self.assertEqual(value_at(track["keys"], first), value_at(track["keys"], last))

    def test_no_timeline_keys_what_the_game_sets(self):
        for file, prefix in (("Level4.csb", ""), ("Level4Dog.csb", "Dog/"), ("Level4Bg.csb", "bg/")):
            for track in load(file)["timeline"]["tracks"]:
                with self.subTest(file=file, node=track["node"], prop=track["property"]):
                    self.assertNotIn(prefix + track["node"], GAME_OWNED)
                    self.assertNotEqual(track["property"], "visible")

    def test_the_idles_fit_the_idle_loop_and_end_in_their_rest_pose(self):
        doc = load("Level4Dog.csb")
        ranges = animations(doc)
        for name, seconds in {"ani1": 3.5, "Breathing": 3.5, "ani2": 3}.items():
            first, last = ranges[name]
            with self.subTest(animation=name):
                self.assertLessEqual((last - first) / doc["fps"], seconds)
            for track in doc["timeline"]["tracks"]:
                if any(first <= k["frame"] <= last for k in track["keys"]):
                    with self.subTest(animation=name, node=track["node"], prop=track["property"]):
                        self.assertEqual(value_at(track["keys"], first), value_at(track["keys"], last))
                        self.assertEqual(value_at(track["keys"], first), value_at(track["keys"], 0))

    def test_ani2_taps_both_feet(self):
        doc = load("Level4Dog.csb")
        first, last = animations(doc)["ani2"]
        legs = {t["node"] for t in doc["timeline"]["tracks"] if t["property"] == "position"
                and any(first < k["frame"] < last for k in t["keys"])}
        self.assertLessEqual({"centerBone/bodyBone/rightLegBone", "centerBone/bodyBone/leftLegBone"}, legs)


class Sounds(unittest.TestCase):
    def test_every_sound_the_level_plays_exists(self):
        names = (["sounds/tool/startDress.mp3", "sounds/tool/apply.mp3", "sounds/completion.mp3", "sounds/camera.mp3",
                  "sounds/selection.mp3", "particles/moveParticle.plist", "particles/DressUpEnd.plist"]
                 + [f"sounds/expressions/speaking/{n}.mp3" for n in range(1, 6)]
                 + [f"sounds/expressions/{n}.mp3" for n in range(9)])
        for name in names:
            with self.subTest(file=name):
                self.assertTrue((ASSETS / name).is_file())


if __name__ == "__main__":
    unittest.main()

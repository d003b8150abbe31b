"""The title screen's committed scene files keep the contract the MainMenu code relies on: the named
children, a hidden pose at frame 0, buttons that cannot be hit before they appear, the more-fun and
privacy buttons brought in by their animations, buttons that never overlap another button, and idle
loops that end where they start.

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

from preview import node_box, overlap, pose, value_at  # noqa: E402

# Child of the mainMenu.csb root -> (the file of its timeline, the animations the game plays on it).
CHILD_TIMELINES = {
    "playBtn": ("MainplayBtn.csb", {"inComing", "ani", "outGoing"}),
    "moreFun": ("MainmoreFun.csb", {"inComing", "ani"}),
    "title": ("Maintitle.csb", {"inComing", "ani", "touchani"}),
    "rateUs": ("Mainrateus.csb", {"inComing", "ani"}),
    "Dog1": ("MainDog1.csb", {"Breathing", "ani1", "ani2"}),
    "Dog2": ("MainDog2.csb", {"Breathing", "ani1", "ani2"}),
}
LOOPS = {"mainMenu.csb": ["ani"], "MainplayBtn.csb": ["ani"], "MainmoreFun.csb": ["ani"], "Maintitle.csb": ["ani"],
         "Mainrateus.csb": ["ani"], "MainDog1.csb": ["Breathing", "ani1", "ani2"],
         "MainDog2.csb": ["Breathing", "ani1", "ani2"]}
# Where the game itself puts these children, whatever the file says.
GAME_POSITIONS = {"rateUs": (530, 5), "moreFun": (615, 5)}


def load(name):
    return json.loads((ASSETS / name).read_text(encoding="utf-8"))


def child(doc, name):
    return next(c for c in doc["root"]["children"] if c.get("name") == name)


def animations(doc):
    return {a["name"]: (a["from"], a["to"]) for a in doc["timeline"]["animations"]}


def loop_start(doc, name):
    """The frame a loop of animation NAME starts again at."""
    animation = next(a for a in doc["timeline"]["animations"] if a["name"] == name)
    return animation.get("loopFrom", animation["from"])


def posed(name, frame, placed_at=None):
    """The root of scene file NAME as pauseAt(FRAME) leaves it, after the game has moved it."""
    doc = copy.deepcopy(load(name))
    if placed_at:
        doc["root"]["pos"] = list(placed_at)
    pose(doc, frame)
    return doc["root"]


def box(node):
    return node_box(node, ASSETS)


def empty(b):
    return b[0] == b[2] or b[1] == b[3]


class TheTree(unittest.TestCase):
    def test_root_covers_the_design_area_and_holds_every_named_child(self):
        doc = load("mainMenu.csb")
        self.assertEqual(doc["root"]["size"], [960, 640])
        self.assertEqual(doc["root"].get("pos", [0, 0]), [0, 0])
        names = {c["name"] for c in doc["root"]["children"]}
        self.assertLessEqual(set(CHILD_TIMELINES) | {"privacybtn"}, names)
        play = next(c for c in child(doc, "playBtn")["children"] if c["name"] == "play")
        burst = next(c for c in play["children"] if c["name"] == "playexp")
        self.assertEqual(burst["type"], "Particle")
        self.assertTrue((ASSETS / burst["file"]).is_file())
        self.assertIn("ani", animations(doc))

    def test_each_child_file_is_that_child_with_the_animations_the_game_plays(self):
        main = load("mainMenu.csb")
        for name, (file, wanted) in CHILD_TIMELINES.items():
            with self.subTest(child=name):
                doc = load(file)
                self.assertEqual(doc["root"], child(main, name))
                self.assertLessEqual(wanted, set(animations(doc)))

    def test_timelines_leave_alone_where_the_game_puts_its_buttons(self):
        for file in ("Mainrateus.csb", "MainmoreFun.csb"):
            for track in load(file)["timeline"]["tracks"]:
                with self.subTest(file=file):
                    self.assertFalse(track["node"] == "" and track["property"] == "position")


class Poses(unittest.TestCase):
    def test_before_the_slide_in_nothing_can_be_touched_and_the_title_is_off_screen(self):
        for name in ("MainplayBtn.csb", "Mainrateus.csb"):
            with self.subTest(file=name):
                self.assertTrue(empty(box(posed(name, 0, GAME_POSITIONS.get("rateUs")))))
        self.assertGreaterEqual(box(posed("Maintitle.csb", 0))[1], 640)
        popup = posed("rateusland.csb", 0)
        for node in popup["children"]:
            if node["name"] in ("panel", "yes", "no"):
                with self.subTest(node=node["name"]):
                    self.assertTrue(empty(box(node)))

    def test_after_the_slide_in_the_buttons_sit_on_the_screen(self):
        for name, file, placed in (("playBtn", "MainplayBtn.csb", None), ("title", "Maintitle.csb", None),
                                   ("rateUs", "Mainrateus.csb", GAME_POSITIONS["rateUs"])):
            first, last = animations(load(file))["inComing"]
            b = box(posed(file, last, placed))
            with self.subTest(child=name):
                self.assertFalse(empty(b))
                self.assertTrue(0 <= b[0] and b[2] <= 960 and 0 <= b[1] and b[3] <= 640, b)

    def test_the_popup_buttons_never_overlap_a_button_of_the_title(self):
        # A touch is tested against the play button first: an overlap would leave the screen instead.
        show_end = animations(load("rateusland.csb"))["rateusShow"][1]
        picks = [box(n) for n in posed("rateusland.csb", show_end)["children"] if n["name"] in ("yes", "no")]
        play = load("MainplayBtn.csb")
        first, last = animations(play)["ani"]
        biggest = max((box(posed("MainplayBtn.csb", f)) for f in range(first, last + 1)), key=lambda b: b[2] - b[0])
        others = [biggest, box(posed("Mainrateus.csb", 36, GAME_POSITIONS["rateUs"])), box(posed("Maintitle.csb", 60))]
        for pick in picks:
            for other in others:
                with self.subTest(pick=pick, other=other):
                    self.assertFalse(overlap(pick, other))

    def test_loops_and_idles_end_in_the_pose_they_start_from(self):
        for file, names in LOOPS.items():
            doc = load(file)
            ranges = animations(doc)
            for name in names:
                first, last = loop_start(doc, name), ranges[name][1]
                for track in doc["timeline"]["tracks"]:
                    if any(first <= k["frame"] <= last for k in track["keys"]):
                        with self.subTest(file=file, animation=name, node=track["node"], prop=track["property"]):
                            self.assertEqual(value_at(track["keys"], first), value_at(track["keys"], last))


class PromotionButtons(unittest.TestCase):
    """The game builds "moreFun" and "privacybtn" at scale 0 and invisible; only their animations show
    them: "inComing" of MainmoreFun.csb, and the frames of the screen's "ani" before its loop."""

    def shown(self, node):
        b = box(node)
        self.assertTrue(node.get("visible", True))
        self.assertFalse(empty(b))
        self.assertTrue(0 <= b[0] and b[2] <= 960 and 0 <= b[1] and b[3] <= 640, b)
        return b

    def more_fun_at(self, frame):
        return posed("MainmoreFun.csb", frame, GAME_POSITIONS["moreFun"])

    def privacy_at(self, frame):
        return child({"root": posed("mainMenu.csb", frame)}, "privacybtn")

    def test_more_fun_is_hidden_until_it_comes_in_where_the_game_puts_it(self):
        hidden = self.more_fun_at(0)
        self.assertTrue(not hidden.get("visible", True) or empty(box(hidden)))
        first, last = animations(load("MainmoreFun.csb"))["inComing"]
        self.shown(self.more_fun_at(last))

    def test_privacy_pops_in_once_and_the_loop_leaves_it_shown(self):
        doc = load("mainMenu.csb")
        start = loop_start(doc, "ani")
        self.assertGreater(start, animations(doc)["ani"][0])
        self.assertTrue(empty(box(self.privacy_at(0))))
        self.shown(self.privacy_at(start))
        for track in doc["timeline"]["tracks"]:
            if track["node"] == "privacybtn":
                with self.subTest(prop=track["property"]):
                    self.assertLessEqual(max(k["frame"] for k in track["keys"]), start)

    def test_shown_they_overlap_no_other_button(self):
        more_fun = self.shown(self.more_fun_at(animations(load("MainmoreFun.csb"))["inComing"][1]))
        privacy = self.shown(self.privacy_at(loop_start(load("mainMenu.csb"), "ani")))
        play = load("MainplayBtn.csb")
        first, last = animations(play)["ani"]
        others = [max((box(posed("MainplayBtn.csb", f)) for f in range(first, last + 1)), key=lambda b: b[2] - b[0]),
                  box(posed("Mainrateus.csb", 36, GAME_POSITIONS["rateUs"])), box(posed("Maintitle.csb", 60))]
        for button in (more_fun, privacy):
            for other in others:
                with self.subTest(button=button, other=other):
                    self.assertFalse(overlap(button, other))
        self.assertFalse(overlap(more_fun, privacy))


if __name__ == "__main__":
    unittest.main()

"""The committed assets are exactly what tools/assets/build.py makes, and they are usable: scene files
parse and name pictures that exist, sounds are MP3s of sensible length that never reach full scale.

Run by CTest with PUPPY_ROOT set to the repository; exits non-zero on a failure."""
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(os.environ.get("PUPPY_ROOT", Path(__file__).resolve().parents[2]))
ASSETS = ROOT / "assets"
sys.path.insert(0, str(ROOT / "tools" / "assets"))

import build  # noqa: E402
from preview import find, resolve  # noqa: E402

UNGENERATED = {"README.md"}
# Seconds each sound may last: the music loop is long, button sounds are short.
SOUND_LENGTHS = {"bg.mp3": (15, 30), "sounds/selection.mp3": (0.08, 0.4)}
DEFAULT_LENGTH = (0.05, 30)

made = None
scratch = None


def setUpModule():
    global made, scratch
    scratch = tempfile.TemporaryDirectory()
    made = build.build(Path(scratch.name) / "assets", Path(scratch.name) / "art")


def tearDownModule():
    scratch.cleanup()


def files_under(folder):
    return {p.relative_to(folder).as_posix() for p in Path(folder).rglob("*") if p.is_file()}


def sound_length(path):
    return float(subprocess.run(["sox", "--i", "-D", str(path)], capture_output=True, text=True,
                                check=True).stdout)


def sound_peak_db(path):
    stats = subprocess.run(["sox", str(path), "-n", "stats"], capture_output=True, text=True, check=True).stderr
    return float(re.search(r"^Pk lev dB\s+(\S+)", stats, re.M).group(1))


class CommittedAssetsAreGenerated(unittest.TestCase):
    def compare(self, committed, generated, names, ignore=()):
        present = files_under(committed) - set(ignore)
        self.assertEqual(sorted(set(names) - present), [], f"generated but missing from {committed}")
        self.assertEqual(sorted(present - set(names)), [], f"in {committed} but not generated")
        differing = [n for n in names if (committed / n).read_bytes() != (generated / n).read_bytes()]
        self.assertEqual(differing, [], "committed files differ from what the tools make; run tools/assets/build.py")

    def test_assets_match_a_fresh_build(self):
        self.compare(ASSETS, made.out, made.outputs, UNGENERATED)

    def test_a_second_build_is_byte_identical(self):
        with tempfile.TemporaryDirectory() as again:
            second = build.build(Path(again) / "assets", Path(again) / "art")
            self.assertEqual(second.outputs, made.outputs)
            for name in second.outputs:
                with self.subTest(name=name):
                    self.assertEqual((second.out / name).read_bytes(), (made.out / name).read_bytes())


class SceneFiles(unittest.TestCase):
    def scenes(self):
        return [n for n in made.outputs if n.endswith(".csb")]

    def test_every_scene_parses_and_names_pictures_that_exist(self):
        for name in self.scenes():
            with self.subTest(scene=name):
                doc = json.loads((ASSETS / name).read_text(encoding="utf-8"))
                self.assertEqual(doc["format"], "puppy-scene")
                missing = [i for i in scene_images(doc) if resolve(ASSETS, i) is None]
                self.assertEqual(missing, [], "pictures not found through the search paths")

    def test_every_track_binds_to_a_node(self):
        for name in self.scenes():
            doc = json.loads((ASSETS / name).read_text(encoding="utf-8"))
            for track in doc.get("timeline", {}).get("tracks", []):
                with self.subTest(scene=name, node=track["node"]):
                    self.assertIsNotNone(find(doc["root"], track["node"]))

    def test_loading_scene_covers_the_design_area_and_has_both_animations(self):
        doc = json.loads((ASSETS / "promotion/loadingSc.csb").read_text(encoding="utf-8"))
        self.assertEqual(doc["root"]["size"], [960, 640])
        self.assertEqual(doc["root"].get("pos", [0, 0]), [0, 0])
        self.assertEqual(doc["root"].get("anchor", [0, 0]), [0, 0])
        self.assertEqual(doc["fps"], 60)
        animations = {a["name"]: (a["from"], a["to"]) for a in doc["timeline"]["animations"]}
        self.assertEqual(set(animations), {"loadingAni", "Empty"})
        # Each animation drives the puppy itself: a range with no keys for a node leaves it frozen.
        for name, (first, last) in animations.items():
            driven = {t["node"] for t in doc["timeline"]["tracks"]
                      if any(first <= k["frame"] <= last for k in t["keys"])}
            with self.subTest(animation=name):
                self.assertTrue({"puppy", "puppy/tail", "puppy/head"} <= driven, sorted(driven))


class Sounds(unittest.TestCase):
    def test_every_sound_is_an_mp3_of_sensible_length_below_full_scale(self):
        for name in (n for n in made.outputs if n.endswith(".mp3")):
            with self.subTest(sound=name):
                path = ASSETS / name
                head = path.read_bytes()[:3]
                self.assertTrue(head == b"ID3" or head[:2] in (b"\xff\xfb", b"\xff\xf3"), "not an MP3")
                low, high = SOUND_LENGTHS.get(name, DEFAULT_LENGTH)
                self.assertTrue(low <= sound_length(path) <= high, f"{sound_length(path)} s")
                self.assertLess(sound_peak_db(path), 0)


class Pictures(unittest.TestCase):
    def test_sound_buttons_are_about_64_points_across(self):
        for name in ("soundOn.png", "soundOff.png"):
            with self.subTest(picture=name):
                data = (ASSETS / name).read_bytes()
                self.assertEqual(data[:8], b"\x89PNG\r\n\x1a\n")
                width, height = int.from_bytes(data[16:20], "big"), int.from_bytes(data[20:24], "big")
                self.assertTrue(64 <= width <= 80 and 64 <= height <= 80, (width, height))


def scene_images(doc):
    images = []

    def walk(node):
        if "image" in node:
            images.append(node["image"])
        for child in node.get("children", []):
            walk(child)
    walk(doc["root"])
    for track in doc.get("timeline", {}).get("tracks", []):
        if track["property"] == "image":
            images.extend(k["value"] for k in track["keys"])
    return images



if __name__ == "__main__":
    unittest.main()

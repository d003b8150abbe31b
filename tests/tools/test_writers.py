"""The scene-file and particle-file writers of tools/assets produce what the engine's readers expect
(docs/scene-format.md, docs/particle-format.md), the same text whatever order things were added in,
and refuse the mistakes the readers would reject."""
import json
import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

ROOT = Path(os.environ.get("PUPPY_ROOT", Path(__file__).resolve().parents[2]))
sys.path.insert(0, str(ROOT / "tools" / "assets"))

import particles  # noqa: E402
import sounds  # noqa: E402
from scenefile import Node, Timeline, dumps  # noqa: E402


def tree():
    return Node("root", size=(960, 640), children=[
        Node("dog", children=[Node("head", "Sprite", image="head.png", anchor=(0.5, 0.5), pos=(1 / 3, 2))]),
        Node("pivot", anchor=(0.5, 0.5), scale=0.8759),
    ])


class SceneFileWriter(unittest.TestCase):
    def test_defaults_are_left_out_and_the_rest_is_written(self):
        doc = json.loads(dumps(tree()))
        self.assertEqual((doc["format"], doc["version"], doc["fps"]), ("puppy-scene", 1, 60))
        head = doc["root"]["children"][0]["children"][0]
        # A sprite's default anchor is its centre, a plain node's its corner. Numbers keep three decimals,
        # or four when they were given with four (a scale the game also sets in code).
        self.assertEqual(head, {"name": "head", "type": "Sprite", "pos": [0.333, 2], "image": "head.png"})
        self.assertEqual(doc["root"]["children"][1], {"name": "pivot", "anchor": [0.5, 0.5], "scale": 0.8759})
        self.assertNotIn("timeline", doc)

    def test_timeline_text_does_not_depend_on_the_order_keys_were_added(self):
        forward, backward = Timeline(), Timeline()
        keys = [("dog/head", "rotation", 0, -5, "linear"), ("dog/head", "rotation", 30, 5, "inout"),
                ("dog", "position", 10, (1, 2), "out"), ("dog", "opacity", 5, 0, "step")]
        for t, order in ((forward, keys), (backward, keys[::-1])):
            for key in order:
                t.key(*key)
            t.animation("Empty", 40, 50)
            t.animation("loadingAni", 0, 30, loop_from=10)
        text = dumps(tree(), forward)
        self.assertEqual(text, dumps(tree(), backward))
        timeline = json.loads(text)["timeline"]
        self.assertEqual([(t["node"], t["property"]) for t in timeline["tracks"]],
                         [("dog", "opacity"), ("dog", "position"), ("dog/head", "rotation")])
        self.assertEqual(timeline["tracks"][2]["keys"],
                         [{"frame": 0, "value": -5}, {"frame": 30, "value": 5, "ease": "inout"}])
        self.assertEqual(timeline["duration"], 50)
        self.assertEqual(timeline["animations"], [{"name": "loadingAni", "from": 0, "to": 30, "loopFrom": 10},
                                                  {"name": "Empty", "from": 40, "to": 50}])

    def test_mistakes_are_refused(self):
        cases = [
            ("unknown property", lambda t: t.key("dog", "alpha", 0, 1)),
            ("unknown ease", lambda t: t.key("dog", "rotation", 0, 1, "bounce")),
            ("fractional frame", lambda t: t.key("dog", "rotation", 1.5, 1)),
            ("wrong value", lambda t: t.key("dog", "position", 0, 3)),
            ("opacity out of range", lambda t: t.key("dog", "opacity", 0, 300)),
            ("track on a missing node", lambda t: (t.key("dog/tail", "rotation", 0, 1), dumps(tree(), t))),
            ("backwards animation", lambda t: t.animation("Empty", 10, 5)),
            ("loop outside its animation", lambda t: t.animation("ani", 10, 50, loop_from=60)),
        ]
        for name, mistake in cases:
            with self.subTest(name):
                with self.assertRaises((ValueError, KeyError)):
                    mistake(Timeline())
        for name, node in [("unknown type", lambda: Node("x", "Label")),
                           ("slash in a name", lambda: Node("a/b")),
                           ("image on a plain node", lambda: Node("x", image="a.png")),
                           ("mirrored progress bar", lambda: Node("x", "ProgressBar", image="a.png", flipX=True))]:
            with self.subTest(name):
                with self.assertRaises(ValueError):
                    node()


class ParticleWriter(unittest.TestCase):
    def test_elements_follow_the_format_order_whatever_the_argument_order(self):
        text = particles.dumps(blend="additive", life=(0.9, 0.3), texture="particles/spark.png", gravity=(0, -120),
                               startColor=(1, 0.9, 0.5, 1), duration=-1)
        root = ET.fromstring(text)
        self.assertEqual(root.attrib, {"version": "1"})
        self.assertEqual([e.tag for e in root], ["texture", "duration", "life", "gravity", "startColor", "blend"])
        self.assertEqual(root.find("life").attrib, {"value": "0.9", "variance": "0.3"})
        self.assertEqual(root.find("gravity").attrib, {"x": "0", "y": "-120"})
        self.assertEqual(root.find("duration").text, "-1")

    def test_mistakes_are_refused(self):
        for name, settings in [("unknown element", {"colour": (1, 1, 1, 1)}),
                               ("colour above 1", {"endColor": (1, 2, 1, 1)}),
                               ("unknown blend", {"blend": "multiply"})]:
            with self.subTest(name):
                with self.assertRaises(ValueError):
                    particles.dumps(**settings)


class SpokenLines(unittest.TestCase):
    def test_a_line_is_the_same_whatever_the_callers_home_and_locale(self):
        # festival reads ~/.festivalrc; a user's own voice settings must not reach the assets.
        line = "Let's give the puppy a new hairdo!"
        with tempfile.TemporaryDirectory() as home:
            plain = Path(home) / "plain.wav"
            sounds.say(plain, line)
            # A personal lexicon entry, as a user of festival might have: "puppy" said as "cat".
            Path(home, ".festivalrc").write_text("(lex.select \"cmu\")\n"
                                                 "(lex.add.entry '(\"puppy\" n (((k ae t) 1))))\n")
            odd = {"HOME": home, "LANG": "de_DE.UTF-8", "LC_ALL": "de_DE.UTF-8"}
            saved = {k: os.environ.get(k) for k in odd}
            os.environ.update(odd)
            try:
                again = Path(home) / "again.wav"
                sounds.say(again, line)
            finally:
                for k, v in saved.items():
                    if v is None:
                        os.environ.pop(k)
                    else:
                        os.environ[k] = v
            self.assertGreater(plain.stat().st_size, 50000)
            self.assertEqual(plain.read_bytes(), again.read_bytes())


if __name__ == "__main__":
    unittest.main()

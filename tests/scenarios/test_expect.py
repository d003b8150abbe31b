#!/usr/bin/env python3
"""The expectation library must fail when it should: a checker that always passes hides every fault."""
import json
import os
import struct
import sys
import tempfile
import unittest
import zlib

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import expect  # noqa: E402


def ev(t, name, **fields):
    return {"t": t, "ev": name, "_line": 0, **fields}


class Matching(unittest.TestCase):
    def test_fields_and_times(self):
        event = ev(3.5, "set", key="touchState", type="bool", value=True)
        table = [
            ({"ev": "set", "key": "touchState"}, True),
            ({"ev": "set", "value": True}, True),
            ({"ev": "set", "value": 1}, False),  # a bool matches only a bool
            ({"ev": "set", "value": False}, False),
            ({"ev": "set", "missing": 1}, False),
            ({"t": 3.5}, True),
            ({"t": 3.4}, False),
            ({"t": [3.466, 3.534]}, True),
            ({"t": [0, 3.4]}, False),
            ({"key": {"re": "^touch"}}, True),
            ({"key": {"re": "^sound"}}, False),
        ]
        for matcher, want in table:
            with self.subTest(matcher=matcher):
                self.assertEqual(expect.matches(matcher, event), want)

    def test_sequence_is_ordered(self):
        events = [ev(0, "a"), ev(0, "x"), ev(0, "b")]
        self.assertEqual(expect.check_sequence(events, [{"ev": "a"}, {"ev": "b"}]), [])
        self.assertEqual(len(expect.check_sequence(events, [{"ev": "b"}, {"ev": "a"}])), 1)
        # One event cannot stand for two items.
        self.assertEqual(len(expect.check_sequence(events, [{"ev": "a"}, {"ev": "a"}])), 1)

    def test_count_is_exact(self):
        events = [ev(0, "log", tag="Store"), ev(0, "log", tag="Store"), ev(0, "log", tag="main")]
        self.assertEqual(expect.check_count(events, {"ev": "log", "tag": "Store"}, 2), [])
        self.assertEqual(len(expect.check_count(events, {"ev": "log", "tag": "Store"}, 1)), 1)
        self.assertEqual(len(expect.check_count(events, {"ev": "log", "tag": "Store"}, 0)), 1)


class Files(unittest.TestCase):
    def write(self, name, text):
        path = os.path.join(self.dir.name, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def test_trace_format_faults_are_reported(self):
        path = self.write("trace.jsonl", "\n".join([
            '{"t":0.0,"ev":"scene","name":"Splash"}',
            'not json',
            '{"t":1.23456,"ev":"log"}',
            '{"t":0.5,"ev":"log"}',
            '{"ev":"log"}',
        ]) + "\n")
        events, failures = expect.load_trace(path)
        self.assertEqual(len(events), 3)
        self.assertEqual(len(failures), 4, failures)

    def test_dump_needs_every_field(self):
        node = {"name": "", "type": "Scene", "visible": True, "opacity": 255, "pos": [0, 0], "scale": [1, 1],
                "rotation": 0, "z": 0, "box": [0, 0, 960, 640], "children": []}
        sprite = dict(node, type="Sprite", name="puppy")
        good = self.write("good.json", json.dumps({"t": 1.0, "scene": "Splash",
                                                   "root": dict(node, children=[dict(sprite, image="a.png")])}))
        self.assertEqual(expect.check_dump(good, {"scene": "Splash", "has_node": [{"name": "puppy"}]}), [])
        self.assertEqual(len(expect.check_dump(good, {"scene": "MainMenu"})), 1)
        self.assertEqual(len(expect.check_dump(good, {"has_node": [{"name": "kitten"}]})), 1)
        bad = self.write("bad.json", json.dumps({"t": 1.0, "scene": "Splash", "root": dict(node, children=[sprite])}))
        self.assertEqual(len(expect.check_dump(bad, {})), 1)  # the sprite without "image"

    def png(self, name, rows, channels):
        """A PNG of ROWS (top to bottom) of pixels of CHANNELS bytes; row n filtered by "Up" when n is odd."""
        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
        raw, previous = b"", bytes(len(rows[0]) * channels)
        for n, row in enumerate(rows):
            line = bytes(v for pixel in row for v in pixel)
            if n % 2:
                raw += b"\x02" + bytes((a - b) & 255 for a, b in zip(line, previous))
            else:
                raw += b"\x00" + line
            previous = line
        header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 2 if channels == 3 else 6, 0, 0, 0)
        path = os.path.join(self.dir.name, name)
        with open(path, "wb") as f:
            f.write(expect.PNG_SIGNATURE + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) +
                    chunk(b"IEND", b""))
        return path

    def test_pixels_are_read_from_the_bottom_left(self):
        blue, white = (0x4F, 0xB3, 0xE8), (255, 255, 255)
        for channels in (3, 4):
            with self.subTest(channels=channels):
                top, bottom = [white, white], [blue, white]
                path = self.png("p.png", [[p + (255,) * (channels - 3) for p in r] for r in (top, bottom)], channels)
                table = [
                    ({"at": [0, 0], "like": "#4FB3E8"}, 0),
                    ({"at": [0, 0], "like": "#4FB3FF"}, 0),  # within the tolerance
                    ({"at": [0, 1], "like": "#4FB3E8"}, 1),
                    ({"at": [1, 0], "unlike": "#4FB3E8"}, 0),
                    ({"at": [0, 0], "unlike": "#4FB3E8"}, 1),
                ]
                for pixel, failures in table:
                    found = expect.check_file(path, {"png": True, "pixels": [pixel]}, "")
                    self.assertEqual(len(found), failures, pixel)

    def test_unreadable_pixels_are_a_failure(self):
        path = self.write("grey.png", "")
        header = struct.pack(">IIBBBBB", 1, 1, 8, 0, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(expect.PNG_SIGNATURE + struct.pack(">I4s", len(header), b"IHDR") + header)
        self.assertEqual(len(expect.check_file(path, {"pixels": [{"at": [0, 0], "like": "#FFFFFF"}]}, "")), 1)


if __name__ == "__main__":
    unittest.main()

"""tools/include_graph.py finds folders that include each other, directly or round a loop, and the
source tree has none."""
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(os.environ.get("PUPPY_ROOT", Path(__file__).resolve().parents[2]))
SCRIPT = ROOT / "tools" / "include_graph.py"


def run(root, *folders):
    return subprocess.run([sys.executable, str(SCRIPT), "--root", str(root), *folders],
                          capture_output=True, text=True)


class Fixture:
    """A tree of sources: {path: [included names]}."""

    def __init__(self, files):
        self.dir = tempfile.TemporaryDirectory()
        for path, includes in files.items():
            full = Path(self.dir.name) / path
            full.parent.mkdir(parents=True, exist_ok=True)
            full.write_text("".join(f'#include "{name}"\n' for name in includes) + "int x;\n")

    def __enter__(self):
        return self.dir.name

    def __exit__(self, *exc):
        self.dir.cleanup()


class IncludeGraph(unittest.TestCase):
    def test_cycles_are_found_and_fail(self):
        cases = {
            "direct": ({"engine/a/A.h": ["engine/b/B.h"], "engine/b/B.h": ["engine/a/A.h"]},
                       "engine/a <-> engine/b"),
            "round a loop through the game's include root": (
                {"engine/a/A.h": ["engine/b/B.h"], "engine/b/B.h": ["app/App.h"],
                 "game/app/App.h": ["engine/a/A.h"]},
                "engine/a <-> engine/b <-> game/app"),
            "a backend including its interface and the interface its backend": (
                {"engine/a/A.h": ["sdl/S.h"], "engine/a/sdl/S.h": ["engine/a/A.h"]},
                "engine/a <-> engine/a/sdl"),
        }
        for name, (files, cycle) in cases.items():
            with self.subTest(name), Fixture(files) as root:
                out = run(root)
                self.assertEqual(out.returncode, 1, out.stdout)
                self.assertIn("cycle: " + cycle, out.stderr)

    def test_a_tree_without_cycles_passes_and_prints_every_folder(self):
        files = {
            "engine/base/B.h": ["vector", "SDL.h"],
            "engine/core/C.h": ["engine/base/B.h", "C2.h"],
            "engine/core/C2.h": [],
            "engine/core/sdl/S.cpp": ["engine/core/C.h", "engine/base/B.h"],
            "game/app/App.cpp": ["engine/core/C.h", "app/App.h"],
            "game/app/App.h": [],
            "platform/desktop/Main.cpp": ["app/App.h", "engine/core/sdl/S.cpp"],
        }
        with Fixture(files) as root:
            out = run(root)
        self.assertEqual(out.returncode, 0, out.stderr)
        self.assertEqual(out.stdout.splitlines(), [
            "engine/base -> (nothing)",
            "engine/core -> engine/base",
            "engine/core/sdl -> engine/base, engine/core",
            "game/app -> engine/core",
            "platform/desktop -> engine/core/sdl, game/app",
        ])

    def test_the_source_tree_has_no_cycle(self):
        out = run(ROOT)
        self.assertEqual(out.returncode, 0, out.stderr)


if __name__ == "__main__":
    unittest.main()

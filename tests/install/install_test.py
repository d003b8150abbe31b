#!/usr/bin/env python3
"""What cmake --install puts on a desktop is right: the menu entry starts the program at the prefix it
went to, the AppStream metadata and the entry pass their validators, the icon theme has every size,
the manual page reads without a warning, and the installed program plays from its installed assets.

    python3 tests/install/install_test.py BUILD_DIR [unittest options]

The build is installed once into a temporary prefix (the Debian package is the same install under
/usr; scripts/fresh-install.sh puts that on a bare Debian).
"""
import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
from pathlib import Path

BUILD = None
APP_ID = "com.puppysalon.game"
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
prefix = None
scratch = None


def setUpModule():
    global prefix, scratch
    scratch = tempfile.TemporaryDirectory()
    prefix = Path(scratch.name) / "prefix"
    subprocess.run(["cmake", "--install", str(BUILD), "--prefix", str(prefix)], check=True, stdout=subprocess.DEVNULL)


def tearDownModule():
    scratch.cleanup()


def desktop_entry():
    text = (prefix / "share" / "applications" / f"{APP_ID}.desktop").read_text()
    return dict(line.split("=", 1) for line in text.splitlines() if "=" in line)


def png_size(path):
    header = Path(path).read_bytes()[:24]
    return struct.unpack(">II", header[16:24])


class MenuEntry(unittest.TestCase):
    def test_it_passes_desktop_file_validate(self):
        run = subprocess.run(["desktop-file-validate", str(prefix / "share" / "applications" / f"{APP_ID}.desktop")],
                             capture_output=True, text=True)
        self.assertEqual((run.returncode, run.stdout), (0, ""))

    def test_its_exec_is_the_program_at_the_prefix_installed_to(self):
        entry = desktop_entry()
        program = prefix / "bin" / "puppy-salon"
        self.assertEqual(entry["Exec"], str(program))
        self.assertEqual(entry["TryExec"], str(program))
        self.assertTrue(os.access(program, os.X_OK))

    def test_its_icon_is_in_the_theme_at_every_size(self):
        theme = prefix / "share" / "icons" / "hicolor"
        icon = desktop_entry()["Icon"]
        for size in SIZES:
            with self.subTest(size=size):
                self.assertEqual(png_size(theme / f"{size}x{size}" / "apps" / f"{icon}.png"), (size, size))
        ET.parse(theme / "scalable" / "apps" / f"{icon}.svg")


class AppStream(unittest.TestCase):
    def setUp(self):
        self.path = prefix / "share" / "metainfo" / f"{APP_ID}.metainfo.xml"
        self.doc = ET.parse(self.path).getroot()

    def test_it_passes_appstreamcli_validate(self):
        run = subprocess.run(["appstreamcli", "validate", "--no-net", "--pedantic", str(self.path)],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)

    def test_it_names_the_entry_the_icon_a_screenshot_and_a_rating_for_children(self):
        self.assertEqual(self.doc.findtext("launchable"), f"{APP_ID}.desktop")
        self.assertEqual(self.doc.findtext("icon"), desktop_entry()["Icon"])
        self.assertTrue(self.doc.findtext("screenshots/screenshot/image").startswith("https://"))
        rating = self.doc.find("content_rating")
        self.assertEqual(rating.get("type"), "oars-1.1")
        # Anything beyond "none" but the more-apps page's advertising would not suit small children.
        rated = {a.get("id"): a.text for a in rating.findall("content_attribute")}
        self.assertEqual(rated, {"money-advertising": "moderate"})
        version = self.doc.find("releases/release").get("version")
        self.assertRegex(version, r"^\d+\.\d+\.\d+$")

    def test_the_screenshot_it_points_at_is_installed(self):
        shot = prefix / "share" / "puppy-salon" / "screenshots" / "selection.png"
        self.assertEqual(png_size(shot), (960, 640))


class ManualPage(unittest.TestCase):
    def test_it_reads_without_warnings_and_tells_the_keys_and_options(self):
        page = prefix / "share" / "man" / "man6" / "puppy-salon.6.gz"
        run = subprocess.run(["man", "--warnings", "-l", str(page)], capture_output=True, text=True,
                             env=dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING="0"))
        self.assertEqual((run.returncode, run.stderr), (0, ""))
        text = re.sub(r".\x08", "", run.stdout)
        for word in ("F11", "Escape", "--fullscreen", "XDG_PICTURES_DIR"):
            self.assertIn(word, text)
        self.assertNotIn("@", gzip.decompress(page.read_bytes()).decode(), "a placeholder left unfilled")


class InstalledProgram(unittest.TestCase):
    def run_program(self):
        with tempfile.TemporaryDirectory() as data:
            return subprocess.run([str(prefix / "bin" / "puppy-salon"), "--headless", "--seconds", "5", "--data-dir",
                                   data], capture_output=True, text=True, timeout=60)

    def test_it_plays_from_the_installed_assets(self):
        run = self.run_program()
        self.assertEqual(run.returncode, 0, run.stderr)
        # The title's scene taken from the installed copy stops it (the build's own assets are whole):
        # that copy is the one read.
        installed = prefix / "share" / "puppy-salon" / "assets" / "mainMenu.csb"
        moved = Path(scratch.name) / "mainMenu.csb"
        shutil.move(installed, moved)
        try:
            run = self.run_program()
            self.assertEqual(run.returncode, 4, run.stderr)
            self.assertIn("mainMenu.csb", run.stderr)
        finally:
            shutil.move(moved, installed)


if __name__ == "__main__":
    BUILD = Path(sys.argv.pop(1))
    unittest.main()

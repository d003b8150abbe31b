#!/usr/bin/env python3
"""The game in a real window, as a player meets it: Xvfb with a window manager (openbox), the mouse
and keys through xdotool, the window read back with xprop and xwd.

    python3 tests/window/window_test.py PROGRAM [unittest options]

Each test starts the program on a fresh data folder and home with a trace, and waits on the trace (or
the window) for what it expects, each wait bounded. xdg-open is a stand-in that writes down what it
was asked to open. Sound goes to SDL's "disk" driver, a file, so that a pause can be heard as silence.
"""
import json
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

PROGRAM = None
DESIGN_W, DESIGN_H = 960, 640
CREAM = (0xFF, 0xF6, 0xE6)  # the letterbox
TIMEOUT = 20
# A start waits on a machine that the rest of the test run keeps busy.
START_TIMEOUT = 60
STORE = "market://details?id=com.puppysalon.game"
# A point of the title where nothing reacts to a tap but the sparkle.
NOWHERE = (340, 40)
# Bytes of a quarter second of the disk driver's sound (44.1 kHz, 16-bit stereo).
QUARTER_SECOND = 44100
# From the title's greeting to its buttons in and armed (the slide-in wait and the idle wait).
TITLE_READY_AFTER_GREETING = 2.4


def wait_for_quietly(check, timeout, step=0.05):
    """CHECK's first true value within TIMEOUT seconds, or None."""
    end = time.monotonic() + timeout
    while True:
        value = check()
        if value or time.monotonic() >= end:
            return value
        time.sleep(step)


def own_environment(**values):
    """The caller's environment less what steers the game or its display (the XDG folders, SDL's
    drivers, the display), with VALUES set: a run depends on nothing the caller happens to have set."""
    steering = ("XDG_", "SDL_", "DISPLAY", "WAYLAND_DISPLAY")
    env = {k: v for k, v in os.environ.items() if not k.startswith(steering)}
    env.update(values)
    return env


def wait_for(what, check, timeout=TIMEOUT, step=0.05):
    """Polls CHECK until it gives something true; fails the test naming WHAT after TIMEOUT seconds."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = check()
        if value:
            return value
        time.sleep(step)
    raise AssertionError(f"timed out waiting for {what}")


class Display:
    """Xvfb on a free display number with openbox running on it."""

    def __init__(self):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x800x24", "-nolisten",
                                      "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        os.close(write)
        self.wm = None
        try:
            with os.fdopen(read) as pipe:
                self.name = ":" + pipe.readline().strip()
            self.env = dict(os.environ, DISPLAY=self.name)
            self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            wait_for("the window manager", lambda: "window id" in self.run(
                "xprop", "-root", "_NET_SUPPORTING_WM_CHECK"))
            self.await_managing()
        except BaseException:
            self.close()
            raise

    def await_managing(self, tries=3):
        """Waits until the window manager maps a new window. It names itself before it takes windows in,
        and a window mapped in between (on a fresh machine its first start is slow) is never shown: SDL
        then waits for it for ever."""
        for _ in range(tries):
            probe = subprocess.Popen(["xlogo"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                wait_for("the window manager to show a window", lambda: self.run(
                    "xdotool", "search", "--onlyvisible", "--classname", "xlogo").split(), timeout=10)
                return
            except AssertionError:
                continue
            finally:
                probe.terminate()
                probe.wait()
        raise AssertionError("the window manager shows no window")

    @classmethod
    def start(cls, tries=3):
        """A display whose window manager came up; a busy machine sometimes starts one that never does."""
        for attempt in range(tries):
            try:
                return cls()
            except AssertionError:
                if attempt == tries - 1:
                    raise

    def run(self, *command):
        """COMMAND's output; a tool that hangs (xdotool's --sync waits for what may never come) fails the
        test rather than outlasting the test run's bound."""
        return subprocess.run(command, env=self.env, capture_output=True, text=True, timeout=TIMEOUT).stdout

    def close(self):
        for process in (self.wm, self.xvfb):
            if process:
                process.terminate()
                process.wait(5)


class Game:
    """One run of the program in a window, on a fresh home and data folder of its own."""

    def __init__(self, display, folder, *args, data=None, audio="disk"):
        self.display = display
        self.folder = Path(folder)
        self.trace = self.folder / "trace.jsonl"
        self.opened = self.folder / "opened.txt"
        self.audio = self.folder / "audio.raw"
        self.data = Path(data) if data else self.folder / "data"
        tools = self.folder / "bin"
        tools.mkdir(exist_ok=True)
        opener = tools / "xdg-open"
        opener.write_text(f'#!/bin/sh\necho "$@" >> "{self.opened}"\n')
        opener.chmod(0o755)
        env = own_environment(DISPLAY=display.name, HOME=str(self.folder / "home"),
                              PATH=f"{tools}:{os.environ['PATH']}", SDL_AUDIODRIVER=audio,
                              SDL_DISKAUDIOFILE=str(self.audio), XDG_RUNTIME_DIR=str(self.folder))
        closed = "http://127.0.0.1:9"
        self.process = subprocess.Popen([str(PROGRAM), "--data-dir", str(self.data), "--trace", str(self.trace),
                                         "--set", f"bannerFeedUrl={closed}/a.xml", "--set",
                                         f"moreAppsFeedUrl={closed}/b.xml", *args], env=env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.window = None

    def events(self):
        if not self.trace.exists():
            return []
        return [json.loads(line) for line in self.trace.read_text().splitlines() if line.endswith("}")]

    def seen(self, **fields):
        """The first trace event with FIELDS, or None."""
        return next((e for e in self.events() if all(e.get(k) == v for k, v in fields.items())), None)

    def count(self, **fields):
        return sum(all(e.get(k) == v for k, v in fields.items()) for e in self.events())

    def await_event(self, **fields):
        return wait_for(f"trace event {fields}", lambda: self.seen(**fields))

    def await_count(self, n, **fields):
        """Waits until the trace holds N events with FIELDS."""
        return wait_for(f"{n} trace events {fields}", lambda: self.count(**fields) >= n)

    def tap_until(self, what, x, y, done, every=0.5):
        """Taps design point (X, Y) until DONE() is true: for a button that reacts once it has come in."""
        def tapped():
            if done():
                return True
            self.tap(x, y)
            return wait_for_quietly(done, every)
        return wait_for(what, tapped, step=0)

    def logs(self, tag, text):
        return [e for e in self.events() if e.get("ev") == "log" and e.get("tag") == tag and text in e.get("text", "")]

    def await_log(self, tag, text):
        return wait_for(f'log "{tag}: {text}"', lambda: next(iter(self.logs(tag, text)), None))

    def find_window(self):
        def shown():
            if self.process.poll() is not None:
                raise AssertionError(f"the game ended with status {self.process.returncode} before its window "
                                     f"showed: {self.process.stderr.read()[-500:]}")
            return self.display.run("xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)).split()
        try:
            ids = wait_for("the game's window", shown, timeout=START_TIMEOUT)
        except AssertionError as missing:
            raise AssertionError(f"{missing}; the game's trace ends with {self.events()[-3:]}") from None
        self.window = ids[0]
        return self.window

    def geometry(self):
        """(x, y, width, height) of the window on the screen."""
        out = self.display.run("xwininfo", "-id", self.window)
        value = {k.strip(): v.strip() for k, _, v in (line.partition(":") for line in out.splitlines())}
        return (int(value["Absolute upper-left X"]), int(value["Absolute upper-left Y"]), int(value["Width"]),
                int(value["Height"]))

    def tap(self, x, y):
        """A click at design point (X, Y) of a window that is 3:2."""
        _, _, w, h = self.geometry()
        self.display.run("xdotool", "mousemove", "--window", self.window, str(round(x * w / DESIGN_W)),
                         str(round((DESIGN_H - y) * h / DESIGN_H)), "click", "1")

    def keys(self, *names):
        self.display.run("xdotool", "windowactivate", "--sync", self.window)
        self.display.run("xdotool", "key", "--clearmodifiers", *names)

    def close_button(self):
        """What the title bar's close button does: the window manager asks the window to close. Asked of
        the window manager as a taskbar asks it, not by its Alt+F4, which on a busy machine was now and
        then lost just after a click (about 1 run in 50 of the gate's close beside 23 copies of itself)."""
        asked = len(self.logs("Window", "asked to close"))
        self.display.run("wmctrl", "-i", "-c", self.window)
        wait_for("the close passed on to the game", lambda: len(self.logs("Window", "asked to close")) > asked)

    def pixel(self, x, y):
        """The colour at window pixel (X, Y), read back through xwd."""
        dump = subprocess.run(["xwd", "-silent", "-id", self.window], env=self.display.env, capture_output=True).stdout
        fields = struct.unpack(">25I", dump[:100])
        header, width, bpp, line, order, colours = fields[0], fields[4], fields[11], fields[12], fields[7], fields[19]
        start = header + 12 * colours + y * line + x * (bpp // 8)
        raw = dump[start:start + 4]
        b, g, r = (raw[0], raw[1], raw[2]) if order == 0 else (raw[3], raw[2], raw[1])
        assert x < width
        return r, g, b

    def title_clock(self):
        """The game's clock, read off the title: it logs every touch it gets, so a tap where nothing
        reacts gives the time of a log line."""
        def touch_logs():
            return [e for e in self.events() if e.get("ev") == "log" and e.get("tag") == "MainMenu"]
        before = len(touch_logs())
        self.tap(*NOWHERE)
        return wait_for("the title's touch log", lambda: touch_logs()[before:])[0]["t"]

    def await_title_time(self, t):
        """Waits until the game's clock has passed T (on the title)."""
        wait_for(f"the game's clock at {t} s", lambda: self.title_clock() >= t, step=0.1)

    def title_ready(self):
        """Waits until the title takes touches (its greeting plays then) and its buttons have slid in."""
        greeting = self.await_event(ev="effect", file="sounds/welcome.mp3")
        self.await_title_time(greeting["t"] + TITLE_READY_AFTER_GREETING)

    def rate_us_yes(self):
        """Rate us on the title, then its popup's yes once the popup is open."""
        self.tap(530, 51)
        self.await_title_time(self.title_clock() + 0.6)
        self.tap(340, 200)

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def exit_code(self, timeout=TIMEOUT):
        return self.process.wait(timeout)


class WindowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.display = Display.start()

    @classmethod
    def tearDownClass(cls):
        cls.display.close()

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="puppy-window-")
        self.games = []

    def tearDown(self):
        for game in self.games:
            game.stop()
            game.process.stdout.close()
            game.process.stderr.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def start(self, *args, name="run", data=None, audio="disk"):
        folder = Path(self.folder) / name
        folder.mkdir()
        game = Game(self.display, folder, *args, data=data, audio=audio)
        self.games.append(game)
        game.find_window()
        return game

    def test_the_sound_systems_start_up_chatter_becomes_one_calm_line(self):
        game = self.start(audio="alsa")  # no sound card here: ALSA has much to say
        game.await_event(ev="scene", name="MainMenu")
        game.stop()
        lines = [line for line in game.process.stderr.read().splitlines() if line.strip()]
        self.assertEqual(lines, ["puppy-salon: no sound device found, playing without sound"])
        self.assertIsNotNone(game.seen(ev="log", tag="Startup"), "the libraries' own words are in the log")

    def test_the_window_has_its_title_and_icon(self):
        game = self.start()
        self.assertEqual(self.display.run("xdotool", "getwindowname", game.window).strip(), "Puppy Salon")
        icon = self.display.run("xprop", "-id", game.window, "-notype", "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON")
        self.assertTrue(icon.startswith("_NET_WM_ICON = 256, 256, "), icon[:80])
        self.assertTrue(any(v.strip() not in ("0", "") for v in icon.split(",")[2:]), "the icon has pixels")

    def test_a_resized_window_keeps_the_design_3_2_between_cream_bars(self):
        game = self.start()
        game.await_event(ev="scene", name="MainMenu")
        self.display.run("xdotool", "windowsize", "--sync", game.window, "1200", "600")
        game.await_log("Window", "window 1200x600, game 900x600 at (150,0)")
        wait_for("the bars drawn", lambda: game.pixel(60, 300) == CREAM and game.pixel(1140, 300) == CREAM)
        self.assertNotEqual(game.pixel(600, 300), CREAM, "the game itself")
        self.display.run("xdotool", "windowsize", "--sync", game.window, "900", "900")
        game.await_log("Window", "window 900x900, game 900x600 at (0,150)")

    def test_f11_toggles_full_screen(self):
        game = self.start()
        game.keys("F11")
        game.await_log("Window", "full screen on")
        wait_for("a full-screen window", lambda: game.geometry()[2:] == (1280, 800))
        self.assertIn("_NET_WM_STATE_FULLSCREEN", self.display.run("xprop", "-id", game.window, "_NET_WM_STATE"))
        game.await_log("Window", "window 1280x800, game 1200x800 at (40,0)")
        game.keys("F11")
        game.await_log("Window", "full screen off")
        wait_for("the window back to its size", lambda: game.geometry()[2:] == (960, 640))

    def test_fullscreen_starts_covering_the_screen_and_f11_leaves_it(self):
        game = self.start("--fullscreen")
        wait_for("a full-screen window", lambda: game.geometry()[2:] == (1280, 800) and "_NET_WM_STATE_FULLSCREEN" in
                 self.display.run("xprop", "-id", game.window, "_NET_WM_STATE"))
        game.keys("F11")
        game.await_log("Window", "full screen off")
        wait_for("the window at its own size", lambda: game.geometry()[2:] == (960, 640))

    def test_closing_the_window_raises_the_exit_dialog_once_and_a_second_close_ends_the_game(self):
        game = self.start()
        # The title has its exit dialog once it greets.
        game.await_event(ev="effect", file="sounds/welcome.mp3")
        game.close_button()
        game.await_event(ev="set", key="exitVisible", value=True)
        game.keys("Escape")
        wait_for("the dialog closed", lambda: game.count(ev="set", key="exitVisible", value=False) >= 2)
        self.assertIsNone(game.process.poll(), "one close only asks")
        game.close_button()
        wait_for("the dialog open again", lambda: game.count(ev="set", key="exitVisible", value=True) == 2)
        self.assertIsNone(game.process.poll(), "after the dialog was closed, a close asks again")
        game.close_button()
        self.assertEqual(game.exit_code(), 0)

    def test_minimising_pauses_the_music_and_restoring_resumes_it(self):
        game = self.start()
        game.await_event(ev="music", file="bg.mp3")
        wait_for("the music playing", lambda: any(game.audio.read_bytes()[-QUARTER_SECOND:]))
        self.display.run("xdotool", "windowminimize", "--sync", game.window)
        game.await_log("Window", "minimised: sound paused")
        # What the mixer had already handed on plays out first.
        wait_for("silence", lambda: game.audio.stat().st_size > QUARTER_SECOND and
                 not any(game.audio.read_bytes()[-QUARTER_SECOND:]))
        paused_at = game.audio.stat().st_size
        wait_for("the device running on", lambda: game.audio.stat().st_size >= paused_at + 4 * QUARTER_SECOND)
        self.assertFalse(any(game.audio.read_bytes()[paused_at:]), "nothing but silence while minimised")
        self.display.run("xdotool", "windowactivate", "--sync", game.window)
        game.await_log("Window", "restored: sound resumed")
        resumed_at = game.audio.stat().st_size
        wait_for("the music playing on", lambda: any(game.audio.read_bytes()[resumed_at:]))

    def test_a_second_start_on_the_same_data_folder_is_refused_and_brings_the_first_forward(self):
        first = self.start(name="first")
        first.await_event(ev="scene", name="Splash")
        self.display.run("xdotool", "windowminimize", "--sync", first.window)
        first.await_log("Window", "minimised")
        second = Game(self.display, Path(self.folder), data=first.data)
        self.games.append(second)
        self.assertEqual(second.exit_code(), 1)
        self.assertIn("already running", second.process.stderr.read())
        first.await_log("Window", "brought to the front by a second start")
        wait_for("the first window shown again", lambda: first.window in self.display.run(
            "xdotool", "search", "--onlyvisible", "--pid", str(first.process.pid)).split())
        self.assertIsNone(first.process.poll())

    def test_the_parents_gate_stands_before_the_store_and_leaving_it_opens_nothing(self):
        game = self.start()
        game.title_ready()
        game.rate_us_yes()
        game.await_event(ev="gate", url=STORE, step="shown")
        wait_for("the gate's cream panel over the title", lambda: game.pixel(480, 640 - 120) == CREAM)
        game.tap(756, 506)  # the gate's cross
        game.await_event(ev="gate", step="left")
        game.stop()
        self.assertIsNone(game.seen(ev="gate", step="passed"))
        self.assertIsNone(game.seen(ev="open_url"), "nothing is handed on")
        self.assertFalse(game.opened.exists(), "nothing reached the system's opener")

    def test_a_close_while_the_gate_is_up_closes_the_gate_and_the_next_raises_the_exit_dialog(self):
        game = self.start()
        game.title_ready()
        game.rate_us_yes()
        game.await_event(ev="gate", step="shown")
        game.close_button()
        game.await_event(ev="gate", step="left")
        game.close_button()
        # Two closes used to quit here, the first spent on the gate.
        game.await_event(ev="set", key="exitVisible", value=True)
        self.assertIsNone(game.process.poll(), "the second close asks, as a first one would")

    def test_in_kiosk_mode_closing_needs_the_parents_gate(self):
        game = self.start("--kiosk")
        game.await_event(ev="effect", file="sounds/welcome.mp3")
        game.close_button()
        game.await_event(ev="set", key="exitVisible", value=True)
        game.close_button()
        game.await_event(ev="gate", step="shown", **{"for": "quit"})
        game.close_button()
        game.await_event(ev="gate", step="left")
        self.assertIsNone(game.process.poll(), "no close quits without the gate")

    def test_the_first_click_after_another_window_had_focus_counts(self):
        game = self.start()
        game.title_ready()
        other = subprocess.Popen(["xlogo", "-geometry", "200x200+1000+20"], env=self.display.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            logo = wait_for("another window", lambda: self.display.run(
                "xdotool", "search", "--onlyvisible", "--classname", "xlogo").split())[0]
            self.display.run("xdotool", "mousemove", "--window", logo, "100", "100", "click", "1")
            wait_for("the other window focused", lambda: self.display.run(
                "xdotool", "getwindowfocus").strip() == logo)
            game.tap(480, 250)  # play: one click, on a window without the focus
            game.await_event(ev="scene", name="GamePlaySceneSelection")
        finally:
            other.terminate()
            other.wait()

    def test_the_spa_camera_keeps_each_photo_in_the_album_under_a_name_of_its_own(self):
        game = self.start()
        game.await_event(ev="scene", name="MainMenu")
        game.tap_until("play pressed", 480, 250, lambda: game.seen(ev="set", key="firstLoad", value=False))
        game.await_event(ev="scene", name="GamePlaySceneSelection")
        game.await_event(ev="effect", file="sounds/game-mode-choose.mp3")  # the boards armed, then coming in
        game.tap_until("board 2, the spa", 367, 335, lambda: game.seen(ev="scene", name="GamePlaySceneSpa"))
        game.await_event(ev="effect", file="sounds/spa/speaking/shampoo.mp3")  # the level takes touches
        album = game.folder / "home" / "Pictures"
        for shots in (1, 2):
            opened = game.count(ev="set", key="touchState", value=True)
            game.tap(924, 234)  # the camera
            wait_for(f"photo {shots} in the album", lambda: len(list(album.glob("Puppy Salon *.png"))) == shots)
            # The touch gate opens again a tick after each photo.
            game.await_count(opened + 1, ev="set", key="touchState", value=True)
        self.assertEqual(game.count(ev="capture", file="GalleryImageName.png", ok=True), 2)
        self.assertTrue((game.data / "GalleryImageName.png").exists(), "the game's own file is still written")
        game.await_log("Platform", "kept a copy of the photo in the album: " + str(album))

    def test_with_the_gate_off_the_store_page_opens_at_once(self):
        game = self.start("--set", "parentsGate=off")
        game.title_ready()
        game.rate_us_yes()
        game.await_event(ev="open_url", url=STORE)
        wait_for("the opener called with the store's web page", lambda: game.opened.exists() and
                 game.opened.read_text().strip() == "https://play.google.com/store/apps/details?id=com.puppysalon.game")
        self.assertIsNone(game.seen(ev="gate"))


class NoDisplayTest(unittest.TestCase):
    def test_without_a_display_it_runs_headless_into_a_temporary_folder_it_names(self):
        with tempfile.TemporaryDirectory() as tmp:
            tmp = Path(tmp)
            env = own_environment(TMPDIR=str(tmp / "scratch"), HOME=str(tmp / "home"))
            (tmp / "scratch").mkdir()
            data = tmp / "player"
            run = subprocess.run([str(PROGRAM), "--data-dir", str(data)], env=env, capture_output=True, text=True,
                                 timeout=60)
            self.assertEqual(run.returncode, 0, run.stderr)
            lines = [line for line in run.stderr.splitlines() if "no display found" in line]
            self.assertEqual(len(lines), 1, run.stderr)
            folder = Path(lines[0].rsplit(" ", 1)[1])
            self.assertEqual(folder.parent, tmp / "scratch")
            self.assertEqual(sorted(p.name for p in folder.glob("*.png")), ["at-1.0s.png", "at-2.5s.png", "at-5.0s.png"])
            self.assertFalse((data / "snapshots").exists())
            self.assertFalse((data / "settings.xml").exists(), "the player's settings are left alone")


if __name__ == "__main__":
    PROGRAM = Path(sys.argv.pop(1)).resolve()
    unittest.main()

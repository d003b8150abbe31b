"""One game a data folder: the lock, how a second start asks the first to come forward, and the folder's
mode. Usage: instance_test.py PROGRAM"""
import fcntl
import os
import signal
import socket
import stat
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM = None
NO_FEEDS = ["--set", "bannerFeedUrl=off:", "--set", "moreAppsFeedUrl=off:"]


def start(data, seconds):
    return subprocess.Popen([PROGRAM, "--headless", "--seconds", str(seconds), "--data-dir", data] + NO_FEEDS,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)


def second_start(data):
    return subprocess.run([PROGRAM, "--headless", "--seconds", "0", "--data-dir", data] + NO_FEEDS,
                          capture_output=True, text=True, timeout=30)


def wait_for(check, what, timeout=20):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if check():
            return
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


class InstanceTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="puppy-instance-")
        self.data = os.path.join(self.folder.name, "data")
        self.processes = []

    def tearDown(self):
        for p in self.processes:
            if p.poll() is None:
                p.kill()
            p.wait()
            if p.stderr:
                p.stderr.close()
        self.folder.cleanup()

    def test_a_linked_lock_file_is_refused_and_what_it_names_is_not_made(self):
        os.makedirs(self.data)
        target = os.path.join(self.folder.name, "elsewhere")
        os.symlink(target, os.path.join(self.data, "puppy-salon.lock"))
        done = second_start(self.data)
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertIn("puppy-salon.lock", done.stderr)
        self.assertFalse(os.path.lexists(target))

    def test_a_stranger_holding_the_lock_gets_no_signal_and_nothing_to_read(self):
        # A process that is not the game, with the default handling of every signal.
        os.makedirs(self.data)
        holder = subprocess.Popen([sys.executable, "-c", (
            "import fcntl, sys, time\n"
            "f = open(sys.argv[1], 'w'); fcntl.lockf(f, fcntl.LOCK_EX)\n"
            "print('held', flush=True); time.sleep(60)\n"), os.path.join(self.data, "puppy-salon.lock")],
            stdout=subprocess.PIPE, text=True)
        self.processes.append(holder)
        self.assertEqual(holder.stdout.readline().strip(), "held")
        done = second_start(self.data)
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertIn("already running", done.stderr)
        self.assertIn("could not be asked", done.stderr)
        time.sleep(0.2)
        self.assertIsNone(holder.poll(), "the holder was not ended")
        holder.stdout.close()

    def first_game_held(self):
        """A first game on the data folder, stopped once its socket is up (a headless run is over fast),
        so that it holds the lock and cannot answer yet."""
        first = start(self.data, 86400)
        self.processes.append(first)
        sock = os.path.join(self.data, "puppy-salon.sock")
        wait_for(lambda: os.path.exists(sock), "the first game's socket", timeout=20)
        os.kill(first.pid, signal.SIGSTOP)
        return first, sock

    def test_a_second_start_knocks_only_on_the_first_games_socket_even_while_it_is_held(self):
        first, sock = self.first_game_held()
        self.assertTrue(stat.S_ISSOCK(os.lstat(sock).st_mode))
        self.assertEqual(stat.S_IMODE(os.stat(sock).st_mode) & 0o077, 0)
        self.assertEqual(stat.S_IMODE(os.stat(self.data).st_mode), 0o700)
        done = second_start(self.data)
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertIn("already running", done.stderr)
        self.assertNotIn("could not be asked", done.stderr)
        os.kill(first.pid, signal.SIGCONT)
        time.sleep(0.2)
        self.assertIn(first.poll(), (None, 0), "the first game plays on")

    def test_a_socket_in_place_of_the_first_games_is_not_asked(self):
        # Something else listening where the game's socket belongs, while the game holds the lock.
        _, sock = self.first_game_held()
        os.unlink(sock)
        stranger = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        stranger.bind(sock)
        stranger.listen(1)
        stranger.settimeout(5)
        try:
            done = second_start(self.data)
            self.assertEqual(done.returncode, 1, done.stderr)
            self.assertIn("could not be asked", done.stderr)
            peer, _ = stranger.accept()
            peer.settimeout(5)
            self.assertEqual(peer.recv(16), b"", "nothing is sent to a process that does not hold the lock")
            peer.close()
        finally:
            stranger.close()


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main()

#!/usr/bin/env python3
"""Runs one scenario case through the real program and checks what it did.

usage: run_case.py PROGRAM CASE_DIR OUT_DIR

CASE_DIR holds case.json and the scripts it names (see README.md). OUT_DIR is emptied first; it gets
data/ (the fresh data folder every run of the case shares) and run<N>/ per run (its working folder,
holding trace.jsonl, stdout.txt, stderr.txt and whatever the script writes by relative path).
A run with a "server" (its own, or the case's) gets tests/support/feed_server.py on loopback for its
duration; "{PORT}" and "{CLOSED_PORT}" in the run's fields become that server's port and a port
nothing listens on, and run<N>/server-requests.txt lists the paths the server was asked for.
Exits 0 when every expectation holds, 1 otherwise (listing each failure).
"""
import json
import os
import shutil
import socket
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ folder beside the cases
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import expect  # noqa: E402

RUN_TIMEOUT_SECONDS = 120
SERVER_STOP_SECONDS = 10
FEED_SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "feed_server.py")


class FeedServer:
    """feed_server.py with the routes of CONFIG ({"routes": {...}, "root": folder in the case})."""

    def __init__(self, config, case_dir, run_dir):
        routes = os.path.join(run_dir, "server-routes.json")
        with open(routes, "w", encoding="utf-8") as f:
            json.dump(config["routes"], f)
        self.process = subprocess.Popen(
            [sys.executable, FEED_SERVER, "--routes", routes, "--root", os.path.join(case_dir, config.get("root", ".")),
             "--log", os.path.join(run_dir, "server-requests.txt")],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.port = int(self.process.stdout.readline())

    def stop(self):
        self.process.stdin.close()
        try:
            self.process.wait(timeout=SERVER_STOP_SECONDS)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


# No case reaches past this machine: the feeds point at a loopback port nothing listens on unless the
# run's own --set says otherwise (a later --set wins).
DEFAULT_FEEDS = {"bannerFeedUrl": "/mobileGameAd.xml", "moreAppsFeedUrl": "/mobileGameAd2.xml"}


def closed_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def substituted(value, ports):
    """VALUE with every "{NAME}" of PORTS replaced in its strings, however deep."""
    if isinstance(value, str):
        for name, port in ports.items():
            value = value.replace("{" + name + "}", str(port))
        return value
    if isinstance(value, list):
        return [substituted(v, ports) for v in value]
    if isinstance(value, dict):
        return {k: substituted(v, ports) for k, v in value.items()}
    return value


def prepare(case_dir, out_dir, case):
    shutil.rmtree(out_dir, ignore_errors=True)
    data_dir = os.path.join(out_dir, "data")
    os.makedirs(data_dir)
    for name, source in case.get("data_files", {}).items():
        shutil.copyfile(os.path.join(case_dir, source), os.path.join(data_dir, name))
    return data_dir


def join_scripts(case_dir, parts, run_dir):
    """The scripts PARTS (relative to CASE_DIR) one after the other, as run_dir/script.txt, whose line
    numbers the program's messages then refer to."""
    joined = os.path.join(run_dir, "script.txt")
    with open(joined, "w", encoding="utf-8") as out:
        for part in parts:
            out.write(f"# --- {part}\n")
            with open(os.path.join(case_dir, part), encoding="utf-8") as f:
                out.write(f.read().rstrip("\n") + "\n")
    return joined


def run_program(program, case_dir, run_dir, data_dir, run):
    trace = os.path.join(run_dir, "trace.jsonl")
    command = [program, "--headless", "--data-dir", data_dir, "--trace", trace]
    script = run.get("script", "script.txt")
    if isinstance(script, list):
        script = join_scripts(case_dir, script, run_dir)
    if script:
        command += ["--script", os.path.join(case_dir, script)]
    port = closed_port()
    for name, path in DEFAULT_FEEDS.items():
        command += ["--set", f"{name}=http://127.0.0.1:{port}{path}"]
    command += run.get("args", [])
    try:
        done = subprocess.run(command, cwd=run_dir, capture_output=True, text=True, timeout=RUN_TIMEOUT_SECONDS)
    except subprocess.TimeoutExpired:
        return None, trace, "", "", f"timed out after {RUN_TIMEOUT_SECONDS} s"
    for name, text in (("stdout.txt", done.stdout), ("stderr.txt", done.stderr)):
        with open(os.path.join(run_dir, name), "w", encoding="utf-8") as f:
            f.write(text)
    return done.returncode, trace, done.stdout, done.stderr, None


def check_run(case_dir, out_dir, run, status, trace, stdout, stderr):
    failures = []
    want_exit = run.get("exit", 0)
    if status != want_exit:
        failures.append(f"exit status {status}, expected {want_exit}")
    for stream, text in (("stdout", stdout), ("stderr", stderr)):
        failures += [f"{stream} does not contain {want!r}" for want in run.get(stream, []) if want not in text]
    if "trace" in run:
        if not os.path.exists(trace):
            failures.append(f"no trace file {trace}")
        else:
            events, format_failures = expect.load_trace(trace)
            failures += format_failures + expect.check_trace(events, run["trace"])
    for expected in run.get("dumps", []):
        failures += expect.check_dump(os.path.join(out_dir, expected["path"]), expected)
    for expected in run.get("files", []):
        failures += expect.check_file(os.path.join(out_dir, expected["path"]), expected, case_dir)
    return failures


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    program, case_dir, out_dir = (os.path.abspath(a) for a in argv[1:])
    with open(os.path.join(case_dir, "case.json"), encoding="utf-8") as f:
        case = json.load(f)
    data_dir = prepare(case_dir, out_dir, case)
    failed = False
    for number, run in enumerate(case["runs"], 1):
        run_dir = os.path.join(out_dir, f"run{number}")
        os.makedirs(run_dir)
        server_spec = run.get("server", case.get("server"))
        server = FeedServer(server_spec, case_dir, run_dir) if server_spec else None
        try:
            if server:
                run = substituted(run, {"PORT": server.port, "CLOSED_PORT": closed_port()})
            status, trace, stdout, stderr, error = run_program(program, case_dir, run_dir, data_dir, run)
        finally:
            if server:
                server.stop()
        failures = [error] if error else check_run(case_dir, out_dir, run, status, trace, stdout, stderr)
        script = run.get("script", "script.txt")
        label = run.get("name", " + ".join(script) if isinstance(script, list) else script)
        if failures:
            failed = True
            print(f"FAIL run {number} ({label}); output in {run_dir}")
            for failure in failures:
                print("  - " + failure.replace("\n", "\n    "))
            if stderr.strip():
                print("  stderr (last lines):\n    " + "\n    ".join(stderr.strip().splitlines()[-10:]))
        else:
            print(f"ok   run {number} ({label})")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

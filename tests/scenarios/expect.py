"""Expectations on a run of puppy-salon: its trace (JSON lines), its dumps and the files it leaves.

Each check returns a list of failure messages; an empty list means the expectation holds.

A matcher is a dict of fields an event must carry with equal values (a bool matches only a bool);
"t" may be a number (within half a millisecond) or [low, high]; a string field may be {"re": PATTERN}
(searched in the value).
"""
import json
import os
import re
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "assets"))

from pngread import png_pixels  # noqa: E402

T_TOLERANCE = 0.0005
DUMP_FIELDS = ["name", "type", "visible", "opacity", "pos", "scale", "rotation", "z", "box", "children"]


def load_trace(path):
    """The events of a trace file, and failures for lines that break the trace's format."""
    events, failures = [], []
    last_t = None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            try:
                event = json.loads(line)
            except json.JSONDecodeError as e:
                failures.append(f"trace line {number} is not JSON ({e}): {line.strip()}")
                continue
            t, ev = event.get("t"), event.get("ev")
            if not isinstance(t, (int, float)) or isinstance(t, bool) or not isinstance(ev, str):
                failures.append(f"trace line {number} lacks a numeric \"t\" or a string \"ev\": {line.strip()}")
                continue
            if round(t, 3) != t:
                failures.append(f"trace line {number}: \"t\" has more than three decimals: {t}")
            if last_t is not None and t < last_t:
                failures.append(f"trace line {number}: time goes back from {last_t} to {t}")
            last_t = t
            event["_line"] = number
            events.append(event)
    return events, failures


def value_matches(want, have):
    if isinstance(want, dict) and "re" in want:
        return isinstance(have, str) and re.search(want["re"], have) is not None
    if isinstance(want, bool) or isinstance(have, bool):
        return isinstance(want, bool) and isinstance(have, bool) and want == have
    return want == have


def time_matches(want, t):
    if isinstance(want, list):
        low, high = want
        return low - T_TOLERANCE <= t <= high + T_TOLERANCE
    return abs(want - t) <= T_TOLERANCE


def matches(matcher, event):
    for key, want in matcher.items():
        if key == "t":
            if not time_matches(want, event["t"]):
                return False
        elif key not in event or not value_matches(want, event[key]):
            return False
    return True


def show(event):
    return json.dumps({k: v for k, v in event.items() if k != "_line"})


def check_sequence(events, matchers):
    """The matchers match events in this order (other events may come between)."""
    position = 0
    for index, matcher in enumerate(matchers):
        found = next((i for i in range(position, len(events)) if matches(matcher, events[i])), None)
        if found is None:
            after = f"after trace line {events[position - 1]['_line']}" if position else "in the trace"
            message = [f"sequence item {index + 1} of {len(matchers)} not found {after}: {json.dumps(matcher)}"]
            same_kind = [e for e in events if e.get("ev") == matcher.get("ev")][:8]
            if same_kind:
                message.append("  events of that kind:")
                message += [f"    line {e['_line']}: {show(e)}" for e in same_kind]
            return ["\n".join(message)]
        position = found + 1
    return []


def check_count(events, matcher, n):
    """Exactly N events match."""
    hits = [e for e in events if matches(matcher, e)]
    if len(hits) == n:
        return []
    lines = "".join(f"\n    line {e['_line']}: {show(e)}" for e in hits[:8])
    return [f"expected {n} event(s) matching {json.dumps(matcher)}, found {len(hits)}{lines}"]


def check_trace(events, expected):
    failures = check_sequence(events, expected.get("sequence", []))
    for count in expected.get("count", []):
        failures += check_count(events, count["match"], count["n"])
    return failures


def dump_node_failures(node, where):
    failures = [f"{where}: node lacks \"{field}\"" for field in DUMP_FIELDS if field not in node]
    if node.get("type") == "Sprite" and "image" not in node:
        failures.append(f"{where}: sprite lacks \"image\"")
    for i, child in enumerate(node.get("children", [])):
        failures += dump_node_failures(child, f"{where}/{child.get('name') or i}")
    return failures


def walk(node):
    yield node
    for child in node.get("children", []):
        yield from walk(child)


def check_dump(path, expected):
    """A dump file: well formed, of scene EXPECTED["scene"], holding a node matching each of EXPECTED["has_node"]."""
    try:
        with open(path, encoding="utf-8") as f:
            dump = json.load(f)
    except (OSError, json.JSONDecodeError) as e:
        return [f"dump {path} cannot be read: {e}"]
    failures = [f"dump {path} lacks \"{k}\"" for k in ("t", "scene", "root") if k not in dump]
    if failures:
        return failures
    if "scene" in expected and dump["scene"] != expected["scene"]:
        failures.append(f"dump {path}: scene is {dump['scene']!r}, expected {expected['scene']!r}")
    if dump["root"] is None:
        return failures + [f"dump {path}: no scene was running"]
    failures += dump_node_failures(dump["root"], f"dump {path}: root")
    for matcher in expected.get("has_node", []):
        if not any(all(k in n and value_matches(v, n[k]) for k, v in matcher.items()) for n in walk(dump["root"])):
            failures.append(f"dump {path}: no node matches {json.dumps(matcher)}")
    return failures


PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
COLOUR_TOLERANCE = 40  # the largest difference of one channel that still counts as the same colour


def png_rows(content):
    """The rows, top to bottom, of (red, green, blue) of an 8-bit RGB or RGBA non-interlaced PNG."""
    channels, rows = png_pixels(content)
    return [[tuple(line[x:x + 3]) for x in range(0, len(line), channels)] for line in rows]


def colour(text):
    return tuple(int(text[i:i + 2], 16) for i in (1, 3, 5))


def check_pixels(path, content, pixels):
    """Each of PIXELS: the picture's pixel "at" [x, y] (from the bottom-left, as design points) is "like"
    or "unlike" a colour "#RRGGBB"."""
    try:
        rows = png_rows(content)
    except (ValueError, zlib.error, struct.error) as e:
        return [f"{path}: cannot read its pixels: {e}"]
    failures = []
    for pixel in pixels:
        x, y = pixel["at"]
        have = rows[len(rows) - 1 - y][x]
        for rule in ("like", "unlike"):
            if rule in pixel:
                same = max(abs(h - w) for h, w in zip(have, colour(pixel[rule]))) <= COLOUR_TOLERANCE
                if same != (rule == "like"):
                    shown = "#%02X%02X%02X" % have
                    failures.append(f"{path}: pixel {[x, y]} is {shown}, expected {rule} {pixel[rule]}")
    return failures


def check_file(path, expected, case_dir):
    """A file left by the run: exists (or is absent), is a PNG, contains a text, equals a case file, has
    pixels of some colours."""
    if expected.get("absent"):
        return [f"{path} exists but should not"] if os.path.exists(path) else []
    if not os.path.isfile(path):
        return [f"{path} does not exist"]
    with open(path, "rb") as f:
        content = f.read()
    failures = []
    if expected.get("png") and not content.startswith(PNG_SIGNATURE):
        failures.append(f"{path} is not a PNG")
    for text in expected.get("contains", []):
        if text.encode() not in content:
            failures.append(f"{path} does not contain {text!r}")
    if "pixels" in expected:
        failures += check_pixels(path, content, expected["pixels"])
    if "same_as" in expected:
        with open(os.path.join(case_dir, expected["same_as"]), "rb") as f:
            if f.read() != content:
                failures.append(f"{path} differs from {expected['same_as']}")
    return failures

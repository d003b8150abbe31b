"""Writing scene files: node trees and timelines in our JSON format (docs/scene-format.md).

Output is deterministic: fields in a fixed order, defaults left out, tracks sorted by node and
property, keys by frame, numbers printed with at most three decimals (four where a value has
exactly four).
"""
import json

NODE_TYPES = ("Node", "Sprite", "Particle", "ProgressBar")
EASES = ("linear", "step", "in", "out", "inout")
PROPERTIES = ("position", "scale", "rotation", "opacity", "color", "visible", "image")

# Field order in the file.
_NODE_FIELDS = ("name", "type", "pos", "anchor", "size", "scale", "rotation", "opacity", "visible", "z",
                "color", "image", "file", "flipX")


class Node:
    """One node of the tree. Positions are in the parent's space, design points, y up."""

    def __init__(self, name="", type="Node", pos=(0, 0), anchor=None, size=None, scale=1, rotation=0,
                 opacity=255, visible=True, z=0, color=(255, 255, 255), image=None, file=None,
                 flipX=False, children=()):
        if type not in NODE_TYPES:
            raise ValueError(f"node {name!r}: unknown type {type!r}")
        if image is not None and type not in ("Sprite", "ProgressBar"):
            raise ValueError(f"node {name!r}: only a Sprite or ProgressBar has an image")
        if image is None and type == "ProgressBar":
            raise ValueError(f"node {name!r}: a ProgressBar needs an image")
        if flipX and type != "Sprite":
            raise ValueError(f"node {name!r}: only a Sprite can be mirrored")
        if file is not None and type != "Particle":
            raise ValueError(f"node {name!r}: only a Particle has a file")
        if "/" in name:
            raise ValueError(f"node {name!r}: a name cannot hold '/', it separates track paths")
        # The loader takes opacity and colour channels as whole numbers only.
        if not _whole(opacity, 0, 255) or len(color) != 3 or not all(_whole(c, 0, 255) for c in color):
            raise ValueError(f"node {name!r}: opacity and colour channels are whole numbers 0..255")
        self.name, self.type, self.pos, self.anchor, self.size = name, type, pos, anchor, size
        self.scale, self.rotation, self.opacity, self.visible, self.z = scale, rotation, opacity, visible, z
        self.color, self.image, self.file, self.flipX = color, image, file, flipX
        self.children = list(children)

    def add(self, child):
        self.children.append(child)
        return child

    def find(self, path):
        """The node at PATH ("a/b", each name the first child of that name), as the loader binds it."""
        node = self
        for name in filter(None, path.split("/")):
            node = next((c for c in node.children if c.name == name), None)
            if node is None:
                raise KeyError(f"no node at {path!r}")
        return node

    def images(self):
        """Every picture named by this node and its descendants."""
        own = [self.image] if self.image else []
        return own + [i for c in self.children for i in c.images()]

    def to_json(self):
        default_anchor = (0.5, 0.5) if self.type in ("Sprite", "ProgressBar") else (0, 0)
        defaults = {"name": "", "type": "Node", "pos": (0, 0), "anchor": default_anchor, "size": None,
                    "scale": 1, "rotation": 0, "opacity": 255, "visible": True, "z": 0,
                    "color": (255, 255, 255), "image": None, "file": None, "flipX": False}
        out = {}
        for field in _NODE_FIELDS:
            value = getattr(self, field)
            if value is None or _same(value, defaults[field]):
                continue
            out[field] = list(value) if isinstance(value, tuple) else value
        if self.children:
            out["children"] = [c.to_json() for c in self.children]
        return out


def _same(a, b):
    if isinstance(a, (list, tuple)) and isinstance(b, (list, tuple)):
        return len(a) == len(b) and all(_same(x, y) for x, y in zip(a, b))
    if isinstance(a, bool) or isinstance(b, bool):
        return a is b
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        return float(a) == float(b)
    return a == b


def _numbers(value, count):
    return (isinstance(value, (list, tuple)) and len(value) == count
            and all(isinstance(v, (int, float)) and not isinstance(v, bool) for v in value))


def _whole(value, lo, hi):
    return isinstance(value, int) and not isinstance(value, bool) and lo <= value <= hi


def _is_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


_VALUE_CHECKS = {
    "position": lambda v: _numbers(v, 2),
    "scale": lambda v: _is_number(v) or _numbers(v, 2),
    "rotation": _is_number,
    "opacity": lambda v: _whole(v, 0, 255),
    "color": lambda v: _numbers(v, 3) and all(_whole(c, 0, 255) for c in v),
    "visible": lambda v: isinstance(v, bool),
    "image": lambda v: isinstance(v, str),
}


class Timeline:
    """Tracks of keyframes and named frame ranges, at FPS frames a second."""

    def __init__(self, fps=60):
        self.fps = fps
        self.tracks = {}  # (node path, property) -> {frame: (value, ease)}
        self.animations = {}  # name -> (from, to, loop from or None)

    def key(self, node, prop, frame, value, ease="linear"):
        """Sets the value of PROP of the node at path NODE at FRAME; EASE shapes the move into it."""
        if prop not in PROPERTIES:
            raise ValueError(f"{node}: unknown property {prop!r}")
        if ease not in EASES:
            raise ValueError(f"{node}.{prop}: unknown ease {ease!r}")
        if int(frame) != frame or frame < 0:
            raise ValueError(f"{node}.{prop}: frame {frame} is not a whole, non-negative number")
        if not _VALUE_CHECKS[prop](value):
            raise ValueError(f"{node}.{prop}: {value!r} is not a {prop} value")
        self.tracks.setdefault((node, prop), {})[int(frame)] = (value, ease)

    def keys(self, node, prop, frames_values, ease="linear"):
        for frame, value in frames_values:
            self.key(node, prop, frame, value, ease)

    def animation(self, name, first, last, loop_from=None):
        """Frames FIRST..LAST; a loop starts again at LOOP_FROM (default FIRST), so the frames before it
        play once, as the animation's way in."""
        if last < first:
            raise ValueError(f"animation {name!r}: ends before it starts")
        if loop_from is not None and not first <= loop_from <= last:
            raise ValueError(f"animation {name!r}: loops from outside its frames")
        self.animations[name] = (first, last, loop_from)

    def duration(self):
        frames = [f for keys in self.tracks.values() for f in keys] + [a[1] for a in self.animations.values()]
        return max(frames, default=0)

    def check(self, root):
        """Every track must name a node of ROOT; an unbound track is almost always a typo."""
        for node, prop in self.tracks:
            target = root.find(node)
            if prop == "image" and target.type not in ("Sprite", "ProgressBar"):
                raise ValueError(f"{node}: an image track needs a Sprite")

    def to_json(self):
        tracks = []
        for (node, prop), keys in sorted(self.tracks.items()):
            out_keys = []
            for frame in sorted(keys):
                value, ease = keys[frame]
                key = {"frame": frame, "value": list(value) if isinstance(value, tuple) else value}
                if ease != "linear":
                    key["ease"] = ease
                out_keys.append(key)
            tracks.append({"node": node, "property": prop, "keys": out_keys})
        animations = []
        for name, (first, last, loop_from) in sorted(self.animations.items(), key=lambda item: (item[1][:2], item[0])):
            animations.append({"name": name, "from": first, "to": last})
            if loop_from is not None:
                animations[-1]["loopFrom"] = loop_from
        return {"duration": self.duration(), "tracks": tracks, "animations": animations}


def dumps(root, timeline=None):
    """The scene file text for ROOT and its optional TIMELINE."""
    doc = {"format": "puppy-scene", "version": 1, "fps": timeline.fps if timeline else 60, "root": root.to_json()}
    if timeline:
        timeline.check(root)
        doc["timeline"] = timeline.to_json()
    return _emit(doc, "") + "\n"


def _number(x):
    if isinstance(x, bool):
        return "true" if x else "false"
    if isinstance(x, int):
        return str(x)
    # Three decimals, unless the value was written with four: the game sets some scales in code (0.8759)
    # and the pose in the file must be exactly that.
    text = f"{x:.{4 if round(x, 4) == x else 3}f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def _flat(value):
    """Short values (numbers, strings, arrays of them, objects of them) go on one line."""
    if isinstance(value, dict):
        return all(not isinstance(v, (dict, list)) or (isinstance(v, list) and all(map(_scalar, v)))
                   for v in value.values())
    if isinstance(value, list):
        return all(map(_scalar, value))
    return True


def _scalar(value):
    return not isinstance(value, (dict, list))


def _emit(value, indent):
    if isinstance(value, (bool, int, float)):
        return _number(value)
    if isinstance(value, str):
        return json.dumps(value, ensure_ascii=False)
    if value is None:
        return "null"
    inner = indent + "  "
    if isinstance(value, list):
        if not value:
            return "[]"
        if _flat(value):
            return "[" + ", ".join(_emit(v, inner) for v in value) + "]"
        return "[\n" + ",\n".join(inner + _emit(v, inner) for v in value) + "\n" + indent + "]"
    if _flat(value):
        return "{ " + ", ".join(f"{json.dumps(k)}: {_emit(v, inner)}" for k, v in value.items()) + " }"
    return ("{\n" + ",\n".join(f"{inner}{json.dumps(k)}: {_emit(v, inner)}" for k, v in value.items())
            + "\n" + indent + "}")

#!/usr/bin/env python3
"""Renders a scene file as the game would show it at one frame of its timeline, for looking at art.

    python3 tools/assets/preview.py SCENE.csb FRAME OUT.png [--assets DIR]

The pose is the timeline's pauseAt(FRAME): every track applied, holding its first key before it
starts and its last key after it ends. Sprites are composed into one SVG and rasterised.
"""
import argparse
import base64
import json
import math
import struct
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import svg  # noqa: E402
from pngread import png_pixels  # noqa: E402

SEARCH_PATHS = ["", "Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"]
DESIGN = (960, 640)


def resolve(assets, name):
    """The file an asset name stands for, through the game's search paths; None if there is none."""
    for folder in SEARCH_PATHS:
        path = Path(assets) / folder / name
        if path.is_file():
            return path
    return None


_scenes = {}


def load_scene(assets, name):
    """Scene file NAME under the asset folder ASSETS, parsed once (callers must not change it)."""
    key = (str(assets), name)
    if key not in _scenes:
        _scenes[key] = json.loads((Path(assets) / name).read_text(encoding="utf-8"))
    return _scenes[key]


def find(node, path):
    """The node at PATH under NODE: child names as a list or a "a/b" string, each the first child so
    named; None if one is missing."""
    for name in (filter(None, path.split("/")) if isinstance(path, str) else path):
        node = next((c for c in node.get("children", []) if c.get("name") == name), None)
        if node is None:
            return None
    return node


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def alpha_rows(path):
    """The alpha channel of an 8-bit RGBA, non-interlaced PNG (what rsvg-convert writes), row by row,
    top row first."""
    channels, rows = png_pixels(Path(path).read_bytes())
    assert channels == 4, f"{path}: not 8-bit RGBA"
    return [line[3::4] for line in rows]


def _ease(kind, t):
    if kind == "in":
        return t * t
    if kind == "out":
        return t * (2 - t)
    if kind == "inout":
        return 2 * t * t if t < 0.5 else 1 - 2 * (1 - t) ** 2
    return t


def _mix(a, b, t):
    if isinstance(a, list) or isinstance(b, list):
        # A scale track may mix plain numbers and [sx, sy] pairs, as the loader allows.
        a, b = (v if isinstance(v, list) else [v, v] for v in (a, b))
        return [x + (y - x) * t for x, y in zip(a, b)]
    return a + (b - a) * t


def value_at(keys, frame):
    """A track's value at FRAME, as pauseAt applies it."""
    if frame <= keys[0]["frame"]:
        return keys[0]["value"]
    for before, after in zip(keys, keys[1:]):
        if before["frame"] <= frame < after["frame"]:
            ease = after.get("ease", "linear")
            if ease == "step" or not isinstance(before["value"], (int, float, list)) or \
                    isinstance(before["value"], bool):
                return before["value"]
            t = (frame - before["frame"]) / (after["frame"] - before["frame"])
            return _mix(before["value"], after["value"], _ease(ease, t))
    return keys[-1]["value"]


def pose(doc, frame):
    """Applies every track of DOC's timeline at FRAME to its node tree."""
    fields = {"position": "pos", "scale": "scale", "rotation": "rotation", "opacity": "opacity",
              "color": "color", "visible": "visible", "image": "image"}
    for track in doc.get("timeline", {}).get("tracks", []):
        node = doc["root"]
        for name in filter(None, track["node"].split("/")):
            node = next((c for c in node.get("children", []) if c.get("name") == name), None)
            if node is None:
                break
        if node is not None:
            node[fields[track["property"]]] = value_at(track["keys"], frame)


def node_size(node, assets):
    """A node's content size: its picture's, else its "size" field."""
    path = resolve(assets, node["image"]) if node.get("image") else None
    return png_size(path) if path else node.get("size", [0, 0])


def node_scale(node):
    """A node's (sx, sy)."""
    s = node.get("scale", 1)
    return tuple(s) if isinstance(s, list) else (s, s)


def _anchor(node):
    default = [0.5, 0.5] if node.get("type") in ("Sprite", "ProgressBar") else [0, 0]
    return node.get("anchor", default)


def node_box(node, assets):
    """x0, y0, x1, y1 of NODE in its parent's space with its rotation left out, for layout checks."""
    w, h = node_size(node, assets)
    sx, sy = node_scale(node)
    ax, ay = _anchor(node)
    x, y = node.get("pos", [0, 0])
    xs = sorted((x - ax * w * sx, x + (1 - ax) * w * sx))
    ys = sorted((y - ay * h * sy, y + (1 - ay) * h * sy))
    return xs[0], ys[0], xs[1], ys[1]


def overlap(a, b):
    """Whether two boxes of node_box share more than an edge."""
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def _matrix(node, size):
    sx, sy = node_scale(node)
    radians = -math.radians(node.get("rotation", 0))
    cs, sn = math.cos(radians), math.sin(radians)
    a, b, c, d = cs * sx, sn * sx, -sn * sy, cs * sy
    ax, ay = _anchor(node)
    ax, ay = ax * size[0], ay * size[1]
    px, py = node.get("pos", [0, 0])
    return (a, b, c, d, px - (a * ax + c * ay), py - (b * ax + d * ay))


def _times(m, n):
    a, b, c, d, e, f = m
    a2, b2, c2, d2, e2, f2 = n
    return (a * a2 + c * b2, b * a2 + d * b2, a * c2 + c * d2, b * c2 + d * d2, a * e2 + c * f2 + e, b * e2 + d * f2 + f)


def node_matrix(node, assets):
    """NODE's transform from its own space (y up, origin at its content's bottom-left corner) into its
    parent's, as (a, b, c, d, e, f): x' = a x + c y + e, y' = b x + d y + f."""
    return _matrix(node, node_size(node, assets))


def world_matrix(root, path, assets):
    """The transform from the space of the node at PATH ("a/b/c", each the first child so named, below
    ROOT) into the space ROOT stands in (the design space for a scene file's root)."""
    node, m = root, node_matrix(root, assets)
    for name in filter(None, path.split("/")):
        node = next(c for c in node.get("children", []) if c.get("name") == name)
        m = _times(m, node_matrix(node, assets))
    return m


def transform(m, point):
    a, b, c, d, e, f = m
    x, y = point
    return a * x + c * y + e, b * x + d * y + f


def invert(m):
    a, b, c, d, e, f = m
    det = a * d - b * c
    ia, ib, ic, id_ = d / det, -b / det, -c / det, a / det
    return ia, ib, ic, id_, -(ia * e + ic * f), -(ib * e + id_ * f)


def draw(node, parent, alpha, assets, out):
    """Appends NODE and its descendants, in drawing order, as SVG images to OUT."""
    if not node.get("visible", True):
        return
    path = resolve(assets, node["image"]) if node.get("image") else None
    size = node_size(node, assets)
    world = _times(parent, _matrix(node, size))
    alpha *= node.get("opacity", 255) / 255
    children = sorted(node.get("children", []), key=lambda c: c.get("z", 0))  # stable: array order kept
    for child in children:
        if child.get("z", 0) < 0:
            draw(child, world, alpha, assets, out)
    if path:
        w, h = size
        picture = (1, 0, 0, -1, 0, h)  # picture rows run down, node space runs up
        if node.get("flipX"):
            picture = _times(picture, (-1, 0, 0, 1, w, 0))
        m = _times((1, 0, 0, -1, 0, DESIGN[1]), _times(world, picture))
        # Embedded, since the renderer only reads files beside the SVG it draws.
        data = base64.b64encode(path.read_bytes()).decode("ascii")
        out.append(f'<image href="data:image/png;base64,{data}" width="{w}" height="{h}" opacity="{svg.num(alpha)}" '
                   f'transform="matrix({" ".join(f"{v:.4f}" for v in m)})"/>')
    for child in children:
        if child.get("z", 0) >= 0:
            draw(child, world, alpha, assets, out)


def render(scene_file, frame, png_file, assets):
    doc = json.loads(Path(scene_file).read_text(encoding="utf-8"))
    pose(doc, frame)
    images = []
    draw(doc["root"], (1, 0, 0, 1, 0, 0), 1.0, assets, images)
    svg_file = Path(png_file).with_suffix(".svg")
    svg_file.write_text(svg.document(*DESIGN, [svg.rect(0, 0, *DESIGN, fill="#000000"), *images]), encoding="utf-8")
    svg.rasterise(svg_file, png_file)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("scene", type=Path)
    parser.add_argument("frame", type=float)
    parser.add_argument("out", type=Path)
    parser.add_argument("--assets", type=Path, default=HERE.parent.parent / "assets")
    args = parser.parse_args()
    render(args.scene, args.frame, args.out, args.assets)


if __name__ == "__main__":
    main()

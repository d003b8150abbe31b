"""Writing SVG sources and rasterising them to PNG with rsvg-convert.

Shapes are built as plain strings so that a source file is exactly what a designer opens in a vector
editor. Numbers are printed with at most two decimals, so regenerated sources are byte-identical.
"""
import math
import subprocess
from pathlib import Path


def num(x):
    """A coordinate as short, stable text: 12, 12.5, -0.25."""
    text = f"{float(x):.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def _attrs(fill=None, stroke=None, width=None, extra=None):
    parts = []
    if fill is not None:
        parts.append(f'fill="{fill}"')
    if stroke is not None:
        parts.append(f'stroke="{stroke}" stroke-width="{num(width or 4)}" stroke-linejoin="round" '
                     'stroke-linecap="round"')
    for key, value in (extra or {}).items():
        parts.append(f'{key}="{value}"')
    return " ".join(parts)


def circle(cx, cy, r, fill=None, stroke=None, width=None, **extra):
    return f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}" {_attrs(fill, stroke, width, _x(extra))}/>'


def ellipse(cx, cy, rx, ry, fill=None, stroke=None, width=None, **extra):
    return (f'<ellipse cx="{num(cx)}" cy="{num(cy)}" rx="{num(rx)}" ry="{num(ry)}" '
            f'{_attrs(fill, stroke, width, _x(extra))}/>')


def rect(x, y, w, h, r=0, fill=None, stroke=None, width=None, **extra):
    return (f'<rect x="{num(x)}" y="{num(y)}" width="{num(w)}" height="{num(h)}" rx="{num(r)}" '
            f'{_attrs(fill, stroke, width, _x(extra))}/>')


def path(d, fill=None, stroke=None, width=None, **extra):
    return f'<path d="{d}" {_attrs(fill, stroke, width, _x(extra))}/>'


def star_path(cx, cy, outer, inner, points=5):
    """Path data of a star centred on (CX, CY) with its first point straight up."""
    coords = []
    for i in range(points * 2):
        radius = outer if i % 2 == 0 else inner
        angle = -math.pi / 2 + i * math.pi / points
        coords.append(f"{num(cx + radius * math.cos(angle))} {num(cy + radius * math.sin(angle))}")
    return "M " + " L ".join(coords) + " Z"


def arc_points(cx, cy, rx, ry, start, end, count):
    """COUNT points on an ellipse from angle START to END (degrees, counter-clockwise, y down on screen)."""
    return [(cx + rx * math.cos(math.radians(start + (end - start) * i / (count - 1))),
             cy - ry * math.sin(math.radians(start + (end - start) * i / (count - 1)))) for i in range(count)]


def smooth(points, closed=True):
    """Path data through POINTS with rounded corners (quadratic curves through the midpoints)."""
    mids = [((a[0] + b[0]) / 2, (a[1] + b[1]) / 2) for a, b in zip(points, points[1:] + points[:1])]
    d = f"M {num(mids[-1][0])} {num(mids[-1][1])} "
    for p, m in zip(points, mids):
        d += f"Q {num(p[0])} {num(p[1])} {num(m[0])} {num(m[1])} "
    return d + ("Z" if closed else "")


def strands(paths, colour, width=3, opacity="0.8"):
    """Open strokes, one a path: strands of hair, swirls."""
    return [path(d, fill="none", stroke=colour, width=width, stroke_opacity=opacity) for d in paths]


def sparkle(cx, cy, r, fill, line=None):
    """A soft four-pointed sparkle of radius R, outlined in LINE when given."""
    k = r * 0.28
    return path(f"M {num(cx)} {num(cy - r)} Q {num(cx + k)} {num(cy - k)} {num(cx + r)} {num(cy)} "
                f"Q {num(cx + k)} {num(cy + k)} {num(cx)} {num(cy + r)} Q {num(cx - k)} {num(cy + k)} "
                f"{num(cx - r)} {num(cy)} Q {num(cx - k)} {num(cy - k)} {num(cx)} {num(cy - r)} Z",
                fill=fill, stroke=line, width=2 if line else None)


def group(children, transform=None, **extra):
    attrs = ({"transform": transform} if transform else {}) | _x(extra)
    head = "".join(f' {k}="{v}"' for k, v in attrs.items())
    return f"<g{head}>\n" + "\n".join(children) + "\n</g>"


def _x(extra):
    """Python keyword names to SVG attribute names (fill_opacity -> fill-opacity)."""
    return {k.replace("_", "-"): v for k, v in extra.items()}


def radial_gradient(ident, stops, cx="50%", cy="50%", r="50%"):
    body = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{num(a)}"/>' for o, c, a in stops)
    return f'<radialGradient id="{ident}" cx="{cx}" cy="{cy}" r="{r}">{body}</radialGradient>'


def linear_gradient(ident, stops, x1="0", y1="0", x2="0", y2="1"):
    body = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{num(a)}"/>' for o, c, a in stops)
    return f'<linearGradient id="{ident}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{body}</linearGradient>'


def drop_shadow(ident, dy=3, blur=2.5, opacity=0.3):
    """A soft shadow under the shape it is applied to (filter="url(#ident)")."""
    return (f'<filter id="{ident}" x="-20%" y="-20%" width="140%" height="150%">'
            f'<feGaussianBlur in="SourceAlpha" stdDeviation="{num(blur)}"/>'
            f'<feOffset dy="{num(dy)}" result="blur"/>'
            f'<feComponentTransfer><feFuncA type="linear" slope="{num(opacity)}"/></feComponentTransfer>'
            '<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge></filter>')


def document(width, height, children, defs=()):
    """A complete SVG file, its user units equal to design points."""
    head = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{num(width)}" height="{num(height)}" '
            f'viewBox="0 0 {num(width)} {num(height)}">\n')
    defs_text = "<defs>\n" + "\n".join(defs) + "\n</defs>\n" if defs else ""
    return head + defs_text + "\n".join(children) + "\n</svg>\n"


def rasterise(svg_file, png_file, width=None, height=None):
    """Renders SVG_FILE to PNG_FILE at its own size (or WIDTH x HEIGHT pixels)."""
    command = ["rsvg-convert", "--format=png", f"--output={png_file}"]
    if width:
        command.append(f"--width={int(width)}")
    if height:
        command.append(f"--height={int(height)}")
    Path(png_file).parent.mkdir(parents=True, exist_ok=True)
    subprocess.run(command + [str(svg_file)], check=True)

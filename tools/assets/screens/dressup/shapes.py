"""Small motifs the wardrobe's items share: hearts, stars, flowers, bows, buttons, and patterns laid
inside a shape (dots, stripes, scattered motifs). Every function returns SVG element strings."""
import math

import svg
from palette import WHITE

GOLD, GOLD_LINE = "#F7C948", "#D9A426"
SILVER, SILVER_LINE = "#E3E8EE", "#A3AFBC"


def n(x):
    return svg.num(x)


def heart_d(cx, cy, r):
    """A heart R wide at each lobe, its point down, centred on (CX, CY)."""
    return (f"M {n(cx)} {n(cy + r)} C {n(cx - 1.5 * r)} {n(cy)}, {n(cx - 1.3 * r)} {n(cy - 1.3 * r)}, {n(cx)} "
            f"{n(cy - 0.6 * r)} C {n(cx + 1.3 * r)} {n(cy - 1.3 * r)}, {n(cx + 1.5 * r)} {n(cy)}, {n(cx)} {n(cy + r)} Z")


def heart(cx, cy, r, fill, line=None, width=2):
    return svg.path(heart_d(cx, cy, r), fill=fill, stroke=line, width=width if line else None)


def star(cx, cy, r, fill, line=None, width=2):
    return svg.path(svg.star_path(cx, cy, r, r * 0.45), fill=fill, stroke=line, width=width if line else None)


def flower(cx, cy, r, petal, centre, line=None, petals=5, turn=0):
    """A flat flower: PETALS round petals around a centre."""
    out = []
    for i in range(petals):
        a = math.radians(turn + 360 * i / petals)
        out.append(svg.circle(cx + r * 0.55 * math.sin(a), cy - r * 0.55 * math.cos(a), r * 0.5, fill=petal,
                              stroke=line, width=1.5 if line else None))
    out.append(svg.circle(cx, cy, r * 0.35, fill=centre))
    return out


def bow(cx, cy, r, fill, line, knot=None):
    """A ribbon bow R across each loop, with two short tails."""
    loops = [svg.path(f"M {n(cx)} {n(cy)} C {n(cx + s * 0.4 * r)} {n(cy - 0.9 * r)}, {n(cx + s * 1.2 * r)} "
                      f"{n(cy - 0.8 * r)}, {n(cx + s * 1.1 * r)} {n(cy)} C {n(cx + s * 1.2 * r)} {n(cy + 0.8 * r)}, "
                      f"{n(cx + s * 0.4 * r)} {n(cy + 0.9 * r)}, {n(cx)} {n(cy)} Z", fill=fill, stroke=line, width=2.5)
             for s in (-1, 1)]
    tails = [svg.path(f"M {n(cx)} {n(cy)} L {n(cx + s * 0.55 * r)} {n(cy + 1.1 * r)} L {n(cx + s * 0.2 * r)} "
                      f"{n(cy + 1.0 * r)} Z", fill=fill, stroke=line, width=2.5) for s in (-1, 1)]
    return tails + loops + [svg.circle(cx, cy, r * 0.32, fill=knot or fill, stroke=line, width=2.5)]


def button(cx, cy, r, fill, line):
    return [svg.circle(cx, cy, r, fill=fill, stroke=line, width=1.5),
            svg.circle(cx - r * 0.3, cy, r * 0.18, fill=line), svg.circle(cx + r * 0.3, cy, r * 0.18, fill=line)]


def gem(cx, cy, r, fill, line):
    """A faceted gem seen from the front."""
    return [svg.path(f"M {n(cx)} {n(cy - r)} L {n(cx + r)} {n(cy)} L {n(cx)} {n(cy + r)} L {n(cx - r)} {n(cy)} Z",
                     fill=fill, stroke=line, width=2),
            svg.path(f"M {n(cx - r * 0.45)} {n(cy - r * 0.1)} L {n(cx)} {n(cy - r * 0.55)}", fill="none", stroke=WHITE,
                     width=2, stroke_opacity="0.8")]


def shine(x, y, w, h, opacity="0.45"):
    """A soft white highlight streak."""
    return svg.ellipse(x, y, w, h, fill=WHITE, fill_opacity=opacity)


def clip(ident, d):
    """A clip path definition of the path data D."""
    return f'<clipPath id="{ident}"><path d="{d}"/></clipPath>'


def hole(ident, cx, cy, r, reach=400):
    """A clip path definition of everything but the disk R round (CX, CY)."""
    return (f'<clipPath id="{ident}"><path clip-rule="evenodd" d="M {n(cx - reach)} {n(cy - reach)} '
            f'h {2 * reach} v {2 * reach} h {-2 * reach} Z M {n(cx - r)} {n(cy)} A {r} {r} 0 1 0 {n(cx + r)} {n(cy)} '
            f'A {r} {r} 0 1 0 {n(cx - r)} {n(cy)} Z"/></clipPath>')


def inside(ident, shapes):
    """SHAPES clipped to the clip path IDENT (a clip or a hole)."""
    return svg.group(shapes, clip_path=f"url(#{ident})")


def dots(box, step, r, fill, offset=True):
    """A grid of dots over BOX = (u0, v0, u1, v1), every other row shifted when OFFSET."""
    u0, v0, u1, v1 = box
    out = []
    for row, v in enumerate(_range(v0, v1, step)):
        shift = step / 2 if offset and row % 2 else 0
        out += [svg.circle(u + shift, v, r, fill=fill) for u in _range(u0 - step, u1 + step, step)]
    return out


def stripes(box, step, width, fill, angle=0):
    """Parallel bands across BOX, turned by ANGLE degrees about its centre."""
    u0, v0, u1, v1 = box
    cu, cv = (u0 + u1) / 2, (v0 + v1) / 2
    reach = math.hypot(u1 - u0, v1 - v0)
    bands = [svg.rect(cu - reach, v, 2 * reach, width, fill=fill)
             for v in _range(cv - reach, cv + reach, step)]
    return [svg.group(bands, transform=f"rotate({n(angle)} {n(cu)} {n(cv)})")]


def scatter(box, step, motif):
    """MOTIF(u, v, i) at the points of a shifted grid over BOX."""
    u0, v0, u1, v1 = box
    out, i = [], 0
    for row, v in enumerate(_range(v0, v1, step)):
        shift = step / 2 if row % 2 else 0
        for u in _range(u0 - step / 2, u1 + step, step):
            out += motif(u + shift, v, i)
            i += 1
    return out


def _range(lo, hi, step):
    count = int(math.floor((hi - lo) / step)) + 1
    return [lo + step * k for k in range(count)]

"""Category 0, the dresses: twelve outfits drawn on the body's sheet.

Every dress starts from the body's own outline: the bodice is that outline widened a little (so the
fabric covers the fur's edge) from under the chin down to the waist, and the skirt flares from the waist
to a hem of the dress's own style, leaving the front paws (drawn above it) and the hind toes to peek
out. Patterns are clipped to the dress's silhouette."""
import svg

from . import shapes
from .fit import BODY_SIDE, DRESS, WAIST
from .shapes import WHITE, n

FIT = DRESS
TOP = 24  # the neckline, well under the chin
WIDEN = 1.05


def _point(p, t):
    (x0, y0), (x1, y1), (x2, y2), (x3, y3) = p
    a, b, c, d = (1 - t) ** 3, 3 * (1 - t) ** 2 * t, 3 * (1 - t) * t * t, t ** 3
    return a * x0 + b * x1 + c * x2 + d * x3, a * y0 + b * y1 + c * y2 + d * y3


def _split(p, t):
    """The two halves of cubic P at T (de Casteljau)."""
    def mid(a, b):
        return a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
    p01, p12, p23 = mid(p[0], p[1]), mid(p[1], p[2]), mid(p[2], p[3])
    p012, p123 = mid(p01, p12), mid(p12, p23)
    m = mid(p012, p123)
    return (p[0], p01, p012, m), (m, p123, p23, p[3])


def _t_at(v):
    lo, hi = 0.0, 1.0
    for _ in range(40):
        t = (lo + hi) / 2
        lo, hi = (t, hi) if _point(BODY_SIDE, t)[1] < v else (lo, t)
    return (lo + hi) / 2


def _side(top, bottom):
    """The left side of the body between heights TOP and BOTTOM, widened, as cubic control points."""
    t0, t1 = _t_at(top), _t_at(bottom)
    _, rest = _split(BODY_SIDE, t0)
    part, _ = _split(rest, (t1 - t0) / (1 - t0))
    return [(100 + (u - 100) * WIDEN, v) for u, v in part]


def _mirror(points):
    return [(200 - u, v) for u, v in points]


def _c(points):
    """Cubic control points (after the start) as path text."""
    return "C " + ", ".join(f"{n(u)} {n(v)}" for u, v in points)


def _hem(half, hem, style):
    """The hem from the left corner to the right one."""
    left, right = 100 - half, 100 + half
    if style == "round":
        return f"Q 100 {n(hem + 10)} {n(right)} {n(hem)}"
    if style in ("scallop", "zigzag", "petal"):
        count = {"scallop": 7, "zigzag": 10, "petal": 6}[style]
        step = (right - left) / count
        out = []
        for i in range(count):
            x0, x1 = left + step * i, left + step * (i + 1)
            dip = hem + 6 * (1 - abs((i + 0.5) / count - 0.5))  # the hem sags a little in the middle
            if style == "scallop":
                out.append(f"Q {n((x0 + x1) / 2)} {n(dip + 12)} {n(x1)} {n(hem)}")
            elif style == "zigzag":
                out.append(f"L {n((x0 + x1) / 2)} {n(dip + 9)} L {n(x1)} {n(hem)}")
            else:
                out.append(f"Q {n(x0 + step * 0.15)} {n(dip + 6)} {n((x0 + x1) / 2)} {n(dip + 14)} "
                           f"Q {n(x1 - step * 0.15)} {n(dip + 6)} {n(x1)} {n(hem)}")
        return " ".join(out)
    return f"L {n(right)} {n(hem)}"


def silhouette(hem=150, half=98, style="round", top=TOP, waist=WAIST):
    """The whole dress: bodice down to WAIST, then a skirt flaring to HALF either side at HEM."""
    side = _side(top, waist)
    (u0, v0), (uw, vw) = side[0], side[-1]
    flare_l = [(uw - 3, vw + (hem - vw) * 0.35), (100 - half + 3, hem - (hem - vw) * 0.3), (100 - half, hem)]
    flare_r = [(200 - u, v) for u, v in reversed(flare_l[:2])] + [(200 - uw, vw)]
    up_r = list(reversed(_mirror(side)))[1:]
    return (f"M {n(u0)} {n(v0)} {_c(side[1:])} {_c(flare_l)} {_hem(half, hem, style)} {_c(flare_r)} {_c(up_r)} "
            f"L {n(u0)} {n(v0)} Z")


def skirt(hem=150, half=98, style="round", waist=WAIST):
    """The skirt alone, from a little above the waist line to the hem."""
    side = _side(waist - 6, waist)
    (ut, vt), (uw, vw) = side[0], side[-1]
    flare_l = [(uw - 3, vw + (hem - vw) * 0.35), (100 - half + 3, hem - (hem - vw) * 0.3), (100 - half, hem)]
    flare_r = [(200 - u, v) for u, v in reversed(flare_l[:2])] + [(200 - uw, vw)]
    return (f"M {n(ut)} {n(vt)} {_c(side[1:])} {_c(flare_l)} {_hem(half, hem, style)} {_c(flare_r)} "
            f"{_c(list(reversed(_mirror(side)))[1:])} Z")


def waistband(fill, line, height=10):
    side = _side(WAIST - height / 2, WAIST + height / 2)
    (u0, v0), (u1, v1) = side[0], side[-1]
    return svg.path(f"M {n(u0 - 1)} {n(v0)} Q 100 {n(v0 + 6)} {n(200 - u0 + 1)} {n(v0)} L {n(200 - u1 + 1)} {n(v1)} "
                    f"Q 100 {n(v1 + 6)} {n(u1 - 1)} {n(v1)} Z", fill=fill, stroke=line, width=2.5)


def _dress(ident, d, fill, line, inner=(), over=(), defs=()):
    """A dress of outline D: the fill, INNER shapes clipped to it, its outline, then OVER shapes."""
    return ([svg.path(d, fill=fill), shapes.inside(ident, list(inner)), svg.path(d, fill="none", stroke=line,
                                                                                width=3.5), *over],
            [shapes.clip(ident, d), *defs])


BOX = (-14, 0, 214, 172)


def tutu():
    pink, line, tulle = "#F9B4CF", "#DE86A9", "#FFD3E3"
    d = silhouette(hem=132, half=86, style="zigzag")
    layers = []
    for half, hem, colour in ((104, 146, "#FFE1EC"), (98, 140, tulle), (90, 134, "#FFC2D8")):
        s = skirt(hem=hem, half=half, style="zigzag")
        layers.append(svg.path(s, fill=colour, stroke=line, width=2.5, fill_opacity="0.95"))
    sparkles = [svg.sparkle(u, v, r, WHITE) for u, v, r in ((60, 124, 5), (100, 132, 6), (140, 122, 5),
                                                             (80, 140, 4), (124, 140, 4))]
    bodice = shapes.inside("d1", [svg.path(d, fill=pink), *shapes.dots(BOX, 16, 1.8, WHITE)])
    return ([bodice, svg.path(d, fill="none", stroke=line, width=3.5), *layers, *sparkles,
             waistband("#F48FB1", line), *shapes.bow(100, WAIST, 9, "#F48FB1", line)],
            [shapes.clip("d1", d)])


def polka():
    blue, line = "#9CCFF5", "#62A6DA"
    d = silhouette(hem=148, half=96, style="scallop")
    frill = svg.path(skirt(hem=150, half=98, style="scallop"), fill="none", stroke=WHITE, width=5)
    return _dress("d2", d, blue, line, inner=[*shapes.dots(BOX, 22, 5, WHITE), frill],
                  over=[waistband(WHITE, line, 8), *shapes.button(100, 62, 4.5, WHITE, line),
                        *shapes.button(100, 80, 4.5, WHITE, line)])


def sundress():
    yellow, line = "#FFDD6E", "#E2B53D"
    d = silhouette(hem=148, half=96, style="round")

    def daisy(u, v, i):
        return shapes.flower(u, v, 9, WHITE, "#F6A93B" if i % 2 else "#F48FB1")
    hem_band = svg.path(skirt(hem=148, half=96, style="round"), fill="none", stroke="#8FD47A", width=8)
    return _dress("d3", d, yellow, line, inner=[*shapes.scatter(BOX, 30, daisy), hem_band],
                  over=[waistband("#8FD47A", "#6DB35A", 8)])


def sailor():
    navy, navy_line = "#4F7CC4", "#34599B"
    d = silhouette(hem=146, half=94, style="round")
    s = skirt(hem=146, half=94, style="round")
    collar = svg.path("M 52 40 L 100 78 L 148 40 L 138 36 L 100 64 L 62 36 Z", fill=navy, stroke=navy_line, width=2.5)
    pleats = svg.path(" ".join(f"M {n(100 + k * 18)} {WAIST + 4} L {n(100 + k * 26)} 146" for k in range(-3, 4)),
                      fill="none", stroke=navy_line, width=2)
    stripes = [svg.path(s, fill="none", stroke=WHITE, width=3, transform=f"translate(0 {-k})") for k in (6, 12)]
    return _dress("d4", d, WHITE, "#B9C5D8",
                  inner=[svg.path(s, fill=navy), pleats, *stripes, collar,
                         svg.path("M 58 38 L 100 70 L 142 38", fill="none", stroke=WHITE, width=2)],
                  over=[*shapes.bow(100, 72, 11, "#F2777E", "#D65A62")])


def princess():
    purple, line = "#C8A2F0", "#9D76D2"
    d = silhouette(hem=158, half=104, style="round")
    panel = svg.path(f"M 100 {WAIST} C 90 120, 66 142, 56 162 L 144 162 C 134 142, 110 120, 100 {WAIST} Z",
                     fill="#E4D0FA", stroke=line, width=2)

    def twinkle(u, v, i):
        return [shapes.star(u, v, 5 if i % 3 else 7, shapes.GOLD, shapes.GOLD_LINE, 1.5)]
    return _dress("d5", d, purple, line, inner=[panel, *shapes.scatter((0, 40, 200, 170), 28, twinkle)],
                  over=[waistband(shapes.GOLD, shapes.GOLD_LINE, 9), *shapes.gem(100, WAIST, 8, "#F48FB1", "#D35F85"),
                        svg.path("M 64 46 Q 100 60 136 46", fill="none", stroke=shapes.GOLD, width=4)])


def fairy():
    mint, line = "#AEE8C6", "#6CC495"
    d = silhouette(hem=144, half=98, style="petal")
    veins = svg.path(" ".join(f"M {n(100 + k * 16)} {WAIST + 6} Q {n(100 + k * 22)} 128 {n(100 + k * 30)} 150"
                              for k in range(-3, 4)), fill="none", stroke="#8DD9AE", width=2.5)
    buds = [c for u, v, petal in ((58, 70, "#F9B4CF"), (142, 70, "#FFE08A"), (100, 88, "#C8A2F0"))
            for c in shapes.flower(u, v, 12, petal, WHITE)]
    return _dress("d6", d, mint, line, inner=[veins, svg.path(d, fill="#C8F2D8", transform="translate(0 -14) "
                                                                                          "scale(1 0.92)")],
                  over=[waistband("#6CC495", "#4EA877", 7), *buds])


RAINBOW = (("#F2777E", "#D65A62"), ("#F6A93B", "#D98C22"), ("#FFD45E", "#E0B23E"), ("#8FD47A", "#6DB35A"),
           ("#6FB8F0", "#4B98D4"), ("#B990EA", "#9268CC"))


def rainbow():
    d = silhouette(hem=150, half=98, style="round")
    bands = [svg.rect(-20, 40 + 19 * i, 240, 20, fill=colour) for i, (colour, _) in enumerate(RAINBOW)]
    clouds = [svg.ellipse(u, 146, 16, 9, fill=WHITE) for u in (30, 58, 100, 142, 170)]
    return _dress("d7", d, RAINBOW[0][0], "#C9608D", inner=[*bands, *clouds,
                                                            svg.rect(-20, 0, 240, 40, fill=RAINBOW[0][0])],
                  over=[shapes.heart(100, 70, 9, WHITE, "#E0A3B8")])


def overalls():
    denim, line = "#76A2DC", "#4D7BBD"
    shirt = silhouette(hem=120, half=80, style="straight")
    d = silhouette(hem=142, half=88, style="straight", top=60)
    shirt_stripes = shapes.stripes(BOX, 14, 7, "#F28C8C")
    straps = [svg.path(f"M {n(100 + s * 40)} 30 L {n(100 + s * 34)} 62", fill="none", stroke=denim, width=10)
              for s in (-1, 1)]
    pocket = svg.rect(82, 70, 36, 24, 5, fill="#8DB4E6", stroke=line, width=2.5)
    stitch = svg.path(" ".join(f"M {n(100 + k * 40)} 112 L {n(100 + k * 44)} 140" for k in (-1, 1)),
                      fill="none", stroke="#F7C948", width=2, stroke_dasharray="4 3")
    return ([svg.path(shirt, fill=WHITE), shapes.inside("d8s", shirt_stripes),
             svg.path(shirt, fill="none", stroke="#C9B9B9", width=3), *straps,
             svg.path(d, fill=denim), svg.path(d, fill="none", stroke=line, width=3.5), pocket, stitch,
             svg.path("M 82 78 L 118 78", fill="none", stroke=line, width=2, stroke_dasharray="4 3"),
             *shapes.button(60, 62, 5, shapes.GOLD, shapes.GOLD_LINE),
             *shapes.button(140, 62, 5, shapes.GOLD, shapes.GOLD_LINE)],
            [shapes.clip("d8s", shirt)])


def strawberry():
    red, line = "#F4707F", "#D24C5E"
    d = silhouette(hem=148, half=96, style="scallop")

    def seed(u, v, i):
        return [svg.ellipse(u, v, 2.2, 3.4, fill="#FFE08A", transform=f"rotate({(i * 37) % 40 - 20} {n(u)} {n(v)})")]
    leaves = [svg.path(f"M 100 40 Q {n(100 + s * 24)} 38 {n(100 + s * 46)} 58 Q {n(100 + s * 26)} 58 100 52 Z",
                       fill="#7BD35A", stroke="#5DB43E", width=2.5) for s in (-1, 1, -0.5, 0.5)]
    return _dress("d9", d, red, line, inner=[*shapes.scatter(BOX, 18, seed)],
                  over=[*leaves, svg.circle(100, 48, 5, fill="#5DB43E")])


def sweater():
    coral, line = "#FFA98A", "#E4825F"
    d = silhouette(hem=142, half=84, style="straight")
    rib = [svg.path(f"M {n(u)} 134 L {n(u)} 144", fill="none", stroke=line, width=2.5) for u in range(22, 182, 8)]
    knit = [svg.path(f"M {n(u)} 40 q 4 6 0 12 q -4 6 0 12 q 4 6 0 12 q -4 6 0 12 q 4 6 0 12 q -4 6 0 12 q 4 6 0 12",
                     fill="none", stroke="#FFC2AA", width=2.5) for u in range(30, 180, 20)]
    band = svg.rect(-10, 132, 220, 20, fill="#FF9872")
    return _dress("d10", d, coral, line, inner=[*knit, band, *rib],
                  over=[shapes.heart(100, 82, 16, WHITE, "#E4C3B5", 2.5), shapes.heart(100, 82, 9, "#F2777E")])


def bee():
    yellow, black, line = "#FFD84A", "#4C3D36", "#D9AE21"
    d = silhouette(hem=144, half=92, style="round")
    wings = [svg.ellipse(100 + s * 84, 60, 28, 18, fill="#EAF7FF", fill_opacity="0.85", stroke="#A9CFE6", width=2.5,
                         transform=f"rotate({s * -25} {n(100 + s * 84)} 60)") for s in (-1, 1)]
    bands = [svg.rect(-20, v, 240, 14, fill=black) for v in (56, 86, 116, 146)]
    return (wings + [svg.path(d, fill=yellow), shapes.inside("d11", bands),
                     svg.path(d, fill="none", stroke=line, width=3.5), shapes.heart(100, 74, 8, "#F48FB1")],
            [shapes.clip("d11", d)])


def tuxedo():
    jacket, line = "#555A70", "#353A4E"
    d = silhouette(hem=130, half=82, style="straight")
    tails = [svg.path(f"M {n(100 + s * 30)} 120 L {n(100 + s * 86)} 128 L {n(100 + s * 70)} 156 "
                      f"L {n(100 + s * 20)} 134 Z", fill=jacket, stroke=line, width=3) for s in (-1, 1)]
    shirt = svg.path("M 70 24 L 130 24 L 116 118 L 100 126 L 84 118 Z", fill=WHITE, stroke="#C7CCD8", width=2.5)
    lapels = [svg.path(f"M {n(100 + s * 30)} 24 L {n(100 + s * 18)} 96 L {n(100 + s * 34)} 60 Z", fill="#6B7088",
                       stroke=line, width=2.5) for s in (-1, 1)]
    studs = [c for v in (72, 90, 108) for c in (svg.circle(100, v, 3.5, fill=line),)]
    return (tails + [svg.path(d, fill=jacket), svg.path(d, fill="none", stroke=line, width=3.5), shirt, *lapels,
                     *studs, *shapes.bow(100, 52, 11, "#F2777E", "#D65A62")], [])


ITEMS = [tutu, polka, sundress, sailor, princess, fairy, rainbow, overalls, strawberry, sweater, bee, tuxedo]
# The part of the canvas a thumbnail shows.
THUMB_BOX = (-6, 24, 206, 166)

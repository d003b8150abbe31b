"""Category 3, the glasses: twelve pairs drawn on the eyes' sheet.

Each lens is centred on its eye and wider than it, so the puppy's eyes (and their sparkles) show through
the tinted glass; the bridge sits between the eyes and the arms run out to the ears."""
import svg

from . import shapes
from .fit import EYE_CENTRES, GLASSES
from .shapes import GOLD, GOLD_LINE, WHITE, n

FIT = GLASSES
THUMB_BOX = (-22, -18, 152, 82)  # the arms cut short
(LU, LV), (RU, RV) = EYE_CENTRES
CV = LV - 1  # lenses sit a hair above the eyes' centres
CLEAR = "0.22"


def _arms(colour, line, v=CV - 6, reach=36):
    return [svg.path(f"M {n(LU - 24)} {n(v)} L {n(LU - 24 - reach)} {n(v - 4)}", fill="none", stroke=line, width=6),
            svg.path(f"M {n(LU - 24)} {n(v)} L {n(LU - 24 - reach)} {n(v - 4)}", fill="none", stroke=colour, width=3),
            svg.path(f"M {n(RU + 24)} {n(v)} L {n(RU + 24 + reach)} {n(v - 4)}", fill="none", stroke=line, width=6),
            svg.path(f"M {n(RU + 24)} {n(v)} L {n(RU + 24 + reach)} {n(v - 4)}", fill="none", stroke=colour, width=3)]


def _bridge(colour, width=5, v=CV - 4):
    return svg.path(f"M {n(LU + 22)} {n(v)} Q {n((LU + RU) / 2)} {n(v - 6)} {n(RU - 22)} {n(v)}", fill="none",
                    stroke=colour, width=width)


def _lens_pair(lens, tint, tint_opacity, frame, width):
    """LENS(cu, cv) is a path's data; both lenses filled with TINT and outlined in FRAME."""
    out = []
    for cu in (LU, RU):
        d = lens(cu, CV)
        out += [svg.path(d, fill=tint, fill_opacity=tint_opacity), svg.path(d, fill="none", stroke=frame, width=width)]
    return out


def _circle_d(r):
    return lambda cu, cv: (f"M {n(cu - r)} {n(cv)} A {r} {r} 0 1 0 {n(cu + r)} {n(cv)} "
                           f"A {r} {r} 0 1 0 {n(cu - r)} {n(cv)} Z")


def _glint(cu, cv, r=24):
    return svg.path(f"M {n(cu - r * 0.55)} {n(cv - r * 0.3)} Q {n(cu - r * 0.45)} {n(cv - r * 0.65)} "
                    f"{n(cu - r * 0.1)} {n(cv - r * 0.72)}", fill="none", stroke=WHITE, width=3, stroke_opacity="0.8")


def round_pink():
    pink = "#F48FB1"
    return [*_arms(pink, "#D36C92"), _bridge(pink), *_lens_pair(_circle_d(25), WHITE, CLEAR, pink, 6),
            _glint(LU, CV), _glint(RU, CV)], []


def _heart_lens(cu, cv):
    return shapes.heart_d(cu, cv + 2, 26)


def hearts():
    red, line = "#F2677B", "#C9475B"
    lens = _heart_lens
    return [*_arms(red, line), _bridge(red), *_lens_pair(lens, "#FF9EB5", "0.5", red, 6),
            *_lens_pair(lens, "none", "0", line, 1.5), _glint(LU, CV - 4), _glint(RU, CV - 4)], []


def _star_lens(cu, cv):
    return svg.star_path(cu, cv + 2, 33, 21)


def stars():
    yellow, line = "#FFD45E", "#E0A92E"
    lens = _star_lens
    return [*_arms(yellow, line), _bridge(yellow), *_lens_pair(lens, "#FFF3B8", "0.35", yellow, 6),
            *_lens_pair(lens, "none", "0", line, 1.5)], []


def _cat_lens(cu, cv):
    return (f"M {n(cu - 26)} {n(cv - 10)} Q {n(cu)} {n(cv - 26)} {n(cu + 28 if cu > 65 else cu + 24)} "
            f"{n(cv - 16)} Q {n(cu + 26)} {n(cv + 24)} {n(cu)} {n(cv + 24)} "
            f"Q {n(cu - 26)} {n(cv + 24)} {n(cu - 26)} {n(cv - 10)} Z")


def cat_eye():
    purple, line = "#B58BE6", "#8D64C8"
    lens = _cat_lens
    tips = [svg.path(f"M {n(LU - 24)} {n(CV - 8)} L {n(LU - 36)} {n(CV - 24)} L {n(LU - 18)} {n(CV - 18)} Z",
                     fill=purple, stroke=line, width=2),
            svg.path(f"M {n(RU + 24)} {n(CV - 8)} L {n(RU + 36)} {n(CV - 24)} L {n(RU + 18)} {n(CV - 18)} Z",
                     fill=purple, stroke=line, width=2)]
    gems = [c for u in (LU - 28, RU + 28) for c in shapes.gem(u, CV - 16, 5, "#8FE3F0", "#4BB8CC")]
    return [*_arms(purple, line), _bridge(purple), *tips, *_lens_pair(lens, "#E9DDFB", "0.35", purple, 6), *gems], []


def _aviator_lens(cu, cv):
    return (f"M {n(cu - 26)} {n(cv - 14)} L {n(cu + 26)} {n(cv - 14)} "
            f"C {n(cu + 30)} {n(cv + 6)}, {n(cu + 16)} {n(cv + 26)}, {n(cu)} {n(cv + 26)} "
            f"C {n(cu - 16)} {n(cv + 26)}, {n(cu - 30)} {n(cv + 6)}, {n(cu - 26)} {n(cv - 14)} Z")


def aviators():
    lens = _aviator_lens
    grad = svg.linear_gradient("g5", [("0", "#2F5E73", 0.7), ("1", "#7FC2D6", 0.4)])
    out = [*_arms(GOLD, GOLD_LINE), svg.path(f"M {n(LU + 24)} {n(CV - 12)} L {n(RU - 24)} {n(CV - 12)}", fill="none",
                                             stroke=GOLD, width=4), _bridge(GOLD, 3.5, CV - 4)]
    for cu in (LU, RU):
        d = lens(cu, CV)
        out += [svg.path(d, fill="url(#g5)"), svg.path(d, fill="none", stroke=GOLD, width=4.5),
                svg.path(d, fill="none", stroke=GOLD_LINE, width=1.2), _glint(cu, CV + 2)]
    return out, [grad]


def _square_lens(cu, cv):
    return (f"M {n(cu - 25)} {n(cv - 18)} L {n(cu + 25)} {n(cv - 18)} Q {n(cu + 28)} {n(cv - 18)} "
            f"{n(cu + 28)} {n(cv - 14)} L {n(cu + 28)} {n(cv + 16)} Q {n(cu + 28)} {n(cv + 22)} "
            f"{n(cu + 22)} {n(cv + 22)} L {n(cu - 22)} {n(cv + 22)} Q {n(cu - 28)} {n(cv + 22)} "
            f"{n(cu - 28)} {n(cv + 16)} L {n(cu - 28)} {n(cv - 14)} Q {n(cu - 28)} {n(cv - 18)} "
            f"{n(cu - 25)} {n(cv - 18)} Z")


def square_blue():
    blue, line = "#5F9DE8", "#3F78C4"
    lens = _square_lens
    return [*_arms(blue, line), _bridge(blue, 6, CV - 8), *_lens_pair(lens, WHITE, CLEAR, blue, 7),
            *_lens_pair(lens, "none", "0", line, 1.5), _glint(LU, CV), _glint(RU, CV)], []


def flowers():
    petal, line = "#FFC7DA", "#E39AB6"
    out = [*_arms("#8FD47A", "#6DB35A"), _bridge("#8FD47A")]
    for k, cu in enumerate((LU, RU)):
        # Petals round the lens only: the lens itself stays clear, so the eye shows.
        petals = [svg.circle(cu, CV - 29, 11, fill=petal, stroke=line, width=2,
                             transform=f"rotate({a} {n(cu)} {n(CV)})") for a in range(0, 360, 45)]
        out += [shapes.inside(f"g7{k}", petals), svg.circle(cu, CV, 23, fill=WHITE, fill_opacity=CLEAR),
                svg.circle(cu, CV, 23, fill="none", stroke="#FFD45E", width=5)]
    return out, [shapes.hole(f"g7{k}", cu, CV, 23) for k, cu in enumerate((LU, RU))]


def goggles():
    colours = ["#F2777E", "#F6A93B", "#FFD45E", "#8FD47A", "#6FB8F0", "#B990EA"]
    d = (f"M {n(LU - 30)} {n(CV - 16)} Q {n((LU + RU) / 2)} {n(CV - 30)} {n(RU + 30)} {n(CV - 16)} "
         f"Q {n(RU + 40)} {n(CV + 10)} {n(RU + 24)} {n(CV + 24)} Q {n(RU)} {n(CV + 32)} {n((LU + RU) / 2 + 10)} "
         f"{n(CV + 18)} Q {n((LU + RU) / 2)} {n(CV + 12)} {n((LU + RU) / 2 - 10)} {n(CV + 18)} "
         f"Q {n(LU)} {n(CV + 32)} {n(LU - 24)} {n(CV + 24)} Q {n(LU - 40)} {n(CV + 10)} {n(LU - 30)} {n(CV - 16)} Z")
    strap = [svg.rect(-40, CV - 10 + 4 * i, 40, 4, fill=c) for i, c in enumerate(colours)] + \
            [svg.rect(130, CV - 10 + 4 * i, 40, 4, fill=c) for i, c in enumerate(colours)]
    grad = svg.linear_gradient("g8", [("0", "#B990EA", 0.55), ("0.5", "#6FB8F0", 0.4), ("1", "#8FD47A", 0.5)],
                               x2="1", y2="0")
    return [*strap, svg.path(d, fill="url(#g8)"), svg.path(d, fill="none", stroke="#4C5A78", width=6),
            svg.path(d, fill="none", stroke="#F7F9FC", width=2), _glint(LU, CV, 30)], [grad]


def three_d():
    frame = (f"M {n(LU - 30)} {n(CV - 12)} Q {n(LU - 30)} {n(CV - 22)} {n(LU - 20)} {n(CV - 22)} L {n(RU + 20)} "
             f"{n(CV - 22)} Q {n(RU + 30)} {n(CV - 22)} {n(RU + 30)} {n(CV - 12)} L {n(RU + 30)} {n(CV + 14)} "
             f"Q {n(RU + 30)} {n(CV + 24)} {n(RU + 20)} {n(CV + 24)} L {n(LU - 20)} {n(CV + 24)} "
             f"Q {n(LU - 30)} {n(CV + 24)} {n(LU - 30)} {n(CV + 14)} Z")
    lenses = " ".join(f"M {n(cu - 24)} {n(CV - 16)} L {n(cu + 24)} {n(CV - 16)} L {n(cu + 24)} {n(CV + 18)} "
                      f"L {n(cu - 24)} {n(CV + 18)} Z" for cu in (LU, RU))
    out = [*_arms(WHITE, "#B9C5D8"), svg.path(frame + " " + lenses, fill=WHITE, fill_rule="evenodd", stroke="#B9C5D8",
                                             width=3)]
    for cu, tint in ((LU, "#F2677B"), (RU, "#5BB8F0")):
        out.append(svg.rect(cu - 24, CV - 16, 48, 34, fill=tint, fill_opacity="0.5"))
    return out, []


def butterflies():
    purple, line = "#C8A2F0", "#9D76D2"
    wings = []
    for cu, s in ((LU, -1), (RU, 1)):
        for du, dv, rx, ry, turn, colour in ((20, -16, 20, 14, -30, "#F9B4CF"), (18, 16, 13, 10, 30, purple)):
            u, v = cu + s * du, CV + dv
            wings += [svg.ellipse(u, v, rx, ry, fill=colour, stroke=line, width=2.5,
                                  transform=f"rotate({s * turn} {n(u)} {n(v)})"),
                      svg.circle(u + s * rx * 0.35, v, ry * 0.3, fill=WHITE)]
    return [*_arms(purple, line), *wings, _bridge(purple), *_lens_pair(_circle_d(23), "#F3E9FF", "0.3", purple, 6),
            _glint(LU, CV), _glint(RU, CV)], []


def party():
    green, line = "#7FD36B", "#58AE47"
    confetti = [svg.circle(u, v, 3, fill=c) for u, v, c in ((LU - 30, CV - 24, "#F2677B"), (LU + 4, CV - 32, "#FFD45E"),
                                                              (RU - 4, CV - 32, "#6FB8F0"),
                                                              (RU + 30, CV - 24, "#B990EA"))]
    return [*_arms(green, line), _bridge(green), *_lens_pair(_circle_d(24), WHITE, CLEAR, green, 7),
            *_lens_pair(_circle_d(24), "none", "0", WHITE, 2), *confetti,
            *[shapes.star(u, CV + 24, 6, "#FFD45E", "#E0A92E", 1.2) for u in (LU - 22, RU + 22)]], []


def mask():
    purple, line = "#9D6BD8", "#7447B3"
    d = (f"M {n(LU - 36)} {n(CV - 14)} Q {n(LU - 10)} {n(CV - 30)} {n((LU + RU) / 2)} {n(CV - 18)} "
         f"Q {n(RU + 10)} {n(CV - 30)} {n(RU + 36)} {n(CV - 14)} Q {n(RU + 40)} {n(CV + 20)} {n(RU + 6)} {n(CV + 26)} "
         f"Q {n((LU + RU) / 2 + 10)} {n(CV + 28)} {n((LU + RU) / 2)} {n(CV + 14)} "
         f"Q {n((LU + RU) / 2 - 10)} {n(CV + 28)} {n(LU - 6)} {n(CV + 26)} Q {n(LU - 40)} {n(CV + 20)} "
         f"{n(LU - 36)} {n(CV - 14)} Z")
    holes = " ".join(f"M {n(cu - 22)} {n(CV)} A 22 24 0 1 0 {n(cu + 22)} {n(CV)} A 22 24 0 1 0 {n(cu - 22)} {n(CV)} Z"
                     for cu in (LU, RU))
    feathers = [svg.path(f"M {n(RU + 30)} {n(CV - 14)} C {n(RU + 34 + k * 6)} {n(CV - 40)}, {n(RU + 50 + k * 8)} "
                         f"{n(CV - 50 + k * 6)}, {n(RU + 44 + k * 10)} {n(CV - 60 + k * 10)} C {n(RU + 30 + k * 8)} "
                         f"{n(CV - 44)}, {n(RU + 26)} {n(CV - 30)}, {n(RU + 30)} {n(CV - 14)} Z",
                         fill=c, stroke="#C9608D", width=1.5) for k, c in enumerate(("#F48FB1", "#FFD45E", "#8FE3F0"))]
    return [*feathers, svg.path(d + " " + holes, fill=purple, fill_rule="evenodd"),
            svg.path(d + " " + holes, fill="none", stroke=line, width=3),
            svg.path(d, fill="none", stroke=GOLD, width=1.5, transform="translate(0 -3)"),
            *[svg.circle(u, CV + 30, 3, fill=GOLD) for u in (LU + 6, RU - 6)],
            *shapes.gem((LU + RU) / 2, CV - 16, 6, "#F48FB1", "#D35F85")], []


ITEMS = [round_pink, hearts, stars, cat_eye, aviators, square_blue, flowers, goggles, three_d, butterflies, party,
         mask]

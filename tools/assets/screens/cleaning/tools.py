"""The cleaning tools and the shelf they are called from: brush, wiper, spray with its mist, sponge, the
shelf with its five buttons and their icons, the progress bar, the bees and the particles' bubble."""
import svg

from .palette import (BLUE, BLUE_LINE, CREAM, CREAM_LINE, MINT, MINT_LINE,
                      PINK_LINE, WHITE, WOOD, WOOD_LINE,
                      WOOD_SHADE, YELLOW, YELLOW_LINE, image)

SHELF_BUTTON = 84  # design points across a shelf button
ICON = 58  # and across its icon


# ---- the tools, each drawn to fit a box so that its icon is the same drawing made smaller ----

def _brush_shapes():
    """A floor hand brush lying along x in a 112 x 70 box: a red wooden back and cream bristles."""
    bristles = " ".join(f"M {x} 40 L {x - 3} 64" for x in range(30, 104, 7))
    return [svg.path(bristles, fill="none", stroke="#E2CFA6", width=5),
            svg.path(bristles, fill="none", stroke="#FFF3D6", width=2.5),
            svg.path("M 20 22 C 20 14, 26 10, 34 10 L 98 10 C 106 10, 110 16, 108 24 L 104 42 L 24 42 Z",
                     fill="#F47C7C", stroke="#D45B5B", width=4),
            svg.path("M 4 18 C 2 10, 10 6, 18 10 L 30 18 L 24 28 Z", fill="#F47C7C", stroke="#D45B5B", width=4),
            svg.circle(11, 14, 3, fill=WHITE),
            svg.path("M 36 18 L 92 18", fill="none", stroke=WHITE, width=4, stroke_opacity="0.6")]


def _wiper_shapes():
    """A floor mop in a 104 x 112 box: a long blue handle and a fluffy white head at the bottom."""
    strands = [svg.path(f"M {x} 74 C {x - 4} 88, {x + 4} 96, {x - 2} 106", fill="none", stroke="#DCE9F2", width=9)
               for x in range(10, 70, 10)]
    strands += [svg.path(f"M {x} 74 C {x - 4} 88, {x + 4} 96, {x - 2} 106", fill="none", stroke=WHITE, width=5)
                for x in range(10, 70, 10)]
    return [svg.path("M 40 70 L 96 8", fill="none", stroke=BLUE_LINE, width=11),
            svg.path("M 40 70 L 96 8", fill="none", stroke=BLUE, width=6),
            svg.circle(96, 8, 6, fill=BLUE, stroke=BLUE_LINE, width=3),
            *strands,
            svg.rect(6, 64, 66, 16, 7, fill=YELLOW, stroke=YELLOW_LINE, width=4)]


def _spray_shapes():
    """A green insect spray can in a 70 x 116 box, its nozzle pointing left."""
    return [svg.rect(24, 4, 24, 16, 4, fill=WHITE, stroke="#7FAF6A", width=3),
            svg.path("M 24 10 L 10 10", fill="none", stroke="#7FAF6A", width=5),
            svg.rect(18, 18, 36, 14, 5, fill="#7FAF6A"),
            svg.rect(10, 30, 52, 82, 12, fill="#A6DB8E", stroke="#6F9F5A", width=4),
            svg.rect(16, 50, 40, 40, 8, fill=WHITE, fill_opacity="0.9"),
            # A sleepy bee on the label: what the spray is for.
            svg.ellipse(36, 70, 11, 8, fill=YELLOW, stroke=YELLOW_LINE, width=2),
            svg.path("M 32 63 L 32 77 M 38 63 L 38 77", fill="none", stroke="#5A4632", width=3),
            svg.ellipse(32, 60, 6, 4, fill="#E6F4FB", stroke="#9CC8E0", width=1.5),
            svg.ellipse(40, 60, 6, 4, fill="#E6F4FB", stroke="#9CC8E0", width=1.5),
            svg.rect(16, 36, 6, 66, 3, fill=WHITE, fill_opacity="0.5")]


def _sponge_shapes():
    """A kitchen sponge in a 96 x 72 box: yellow foam with a green scrubbing top and a few bubbles."""
    return [svg.rect(6, 26, 84, 40, 10, fill=YELLOW, stroke=YELLOW_LINE, width=4),
            svg.rect(6, 12, 84, 20, 8, fill="#7CCB7A", stroke="#58A858", width=4),
            *[svg.circle(x, y, r, fill="#F3C24F") for x, y, r in ((24, 46, 4), (46, 54, 3), (66, 44, 4), (78, 56, 3))],
            svg.circle(22, 10, 7, fill=WHITE, fill_opacity="0.85", stroke="#BFE3F5", width=2),
            svg.circle(36, 6, 4, fill=WHITE, fill_opacity="0.85", stroke="#BFE3F5", width=1.5),
            svg.circle(80, 8, 5, fill=WHITE, fill_opacity="0.85", stroke="#BFE3F5", width=1.5)]


def _bin_shapes():
    """The bin as a shelf icon, in a 96 x 104 box."""
    return [svg.path("M 14 22 L 82 22 L 74 100 L 22 100 Z", fill="#7FD3A8", stroke="#4FA07A", width=5),
            svg.rect(6, 12, 84, 14, 6, fill="#93DDB6", stroke="#4FA07A", width=4),
            svg.rect(36, 4, 24, 10, 4, fill="#93DDB6", stroke="#4FA07A", width=3),
            svg.path("M 34 40 L 36 88 M 48 40 L 48 88 M 62 40 L 60 88", fill="none", stroke="#5FB58B", width=5)]


TOOLS = {"brush": (112, 70, _brush_shapes), "wiper": (104, 112, _wiper_shapes), "spray": (70, 116, _spray_shapes),
         "sponge": (96, 72, _sponge_shapes), "binIcon": (96, 104, _bin_shapes)}
# The shelf buttons in order: what each calls, and its disk's colour.
SHELF = [("binIcon", MINT, MINT_LINE), ("brush", "#FFE3A3", YELLOW_LINE), ("wiper", "#CFE9FA", BLUE_LINE),
         ("spray", "#E4F5D8", "#7FAF6A"), ("sponge", "#FBD3DC", PINK_LINE)]


def _tool(name):
    w, h, shapes = TOOLS[name]
    return svg.document(w, h, shapes())


def _icon(name):
    """The tool drawn smaller, centred in an ICON x ICON picture."""
    w, h, shapes = TOOLS[name]
    k = (ICON - 8) / max(w, h)
    return svg.document(ICON, ICON, [svg.group(shapes(), transform=f"translate({svg.num((ICON - w * k) / 2)} "
                                                                   f"{svg.num((ICON - h * k) / 2)}) scale({svg.num(k)})")])


def _shelf_button(disk, line):
    size = SHELF_BUTTON + 12
    c, r = size / 2, SHELF_BUTTON / 2
    return svg.document(size, size, [svg.group([
        svg.circle(c, c - 2, r - 2, fill=disk, stroke=line, width=4),
        svg.circle(c, c - 2, r - 9, fill="none", stroke=WHITE, width=3, stroke_opacity="0.7"),
        svg.ellipse(c, c - 2 - r * 0.5, r * 0.55, r * 0.25, fill=WHITE, fill_opacity="0.35")],
        filter="url(#shadow)")], [svg.drop_shadow("shadow", dy=3, blur=2.5, opacity=0.3)])


def _tray():
    """The shelf the buttons stand on: a rounded wooden plank along the bottom right."""
    w, h = 470, 104
    return svg.document(w, h, [
        svg.rect(6, 10, w - 12, h - 20, 40, fill=WOOD, stroke=WOOD_LINE, width=5),
        svg.rect(18, 20, w - 36, h - 40, 30, fill=WOOD_SHADE),
        svg.path(f"M 50 22 L {w - 150} 22", fill="none", stroke=WHITE, width=5, stroke_opacity="0.5")])


def _mist():
    dots = [svg.circle(x, y, r, fill="#F4FFF0", fill_opacity=o) for x, y, r, o in
            ((96, 54, 12, "0.9"), (76, 44, 15, "0.85"), (74, 68, 13, "0.8"), (52, 54, 19, "0.75"),
             (46, 28, 12, "0.6"), (40, 80, 13, "0.6"), (22, 50, 12, "0.5"), (20, 22, 8, "0.4"), (16, 84, 8, "0.4"))]
    return svg.document(120, 108, [svg.ellipse(60, 54, 58, 50, fill="url(#mist)"), *dots],
                        [svg.radial_gradient("mist", [("0", "#E3F8D8", 0.8), ("1", "#E3F8D8", 0)])])


# ---- the progress bar ----

def _bar_track():
    return svg.document(320, 44, [svg.rect(4, 4, 312, 36, 18, fill=CREAM, stroke=CREAM_LINE, width=4),
                                  svg.rect(14, 13, 292, 18, 9, fill="#F3E3CB")])


def _bar_fill():
    return svg.document(292, 18, [svg.rect(0, 0, 292, 18, 9, fill="url(#fill)"),
                                  svg.rect(8, 3, 276, 4, 2, fill=WHITE, fill_opacity="0.55")],
                        [svg.linear_gradient("fill", [("0", "#7CC6F2", 1), ("0.5", "#86E0C0", 1),
                                                      ("1", "#7BD35A", 1)], x2="1", y2="0")])


# ---- the bees ----

def _bee_body():
    w, h = 64, 50
    body = "M 10 26 C 10 12, 26 6, 38 8 C 52 10, 58 20, 58 28 C 58 40, 44 46, 30 44 C 18 42, 10 36, 10 26 Z"
    stripes = [svg.rect(x, 0, 7, h, fill="#5A4632") for x in (24, 38)]
    return svg.document(w, h, [
        svg.path("M 58 27 L 64 28", fill="none", stroke="#5A4632", width=3),
        svg.path(body, fill=YELLOW),
        svg.group(stripes, clip_path="url(#beeBody)"),
        svg.path(body, fill="none", stroke=YELLOW_LINE, width=3),
        svg.circle(18, 22, 4.5, fill="#3B2A22"), svg.circle(17, 20.5, 1.6, fill=WHITE),
        svg.path("M 12 31 q 5 4 10 0", fill="none", stroke="#3B2A22", width=2),
        svg.ellipse(22, 32, 3.5, 2.2, fill="#F7A8A8"),
        svg.path("M 16 10 q -4 -8 -10 -6 M 22 9 q 0 -8 -4 -8", fill="none", stroke="#5A4632", width=2),
        svg.circle(6, 4, 2.5, fill="#5A4632"), svg.circle(18, 1.5, 2.5, fill="#5A4632")],
        [f'<clipPath id="beeBody"><path d="{body}"/></clipPath>'])


def _bee_wing():
    return svg.document(30, 38, [svg.ellipse(15, 19, 12, 17, fill="#EAF6FD", fill_opacity="0.85", stroke="#9CC8E0",
                                             width=2.5),
                                 svg.path("M 15 34 L 15 12", fill="none", stroke="#BFE0F0", width=2)])


def _bubble():
    return svg.document(32, 32, [svg.circle(16, 16, 13, fill=WHITE, fill_opacity="0.45", stroke="#9FD3EA", width=2.5),
                                 svg.path("M 9 13 C 10 9, 13 7, 17 7", fill="none", stroke=WHITE, width=2.5)])


def pictures(ctx):
    for name in ("brush", "wiper", "spray", "sponge"):
        ctx.picture(image(name), _tool(name))
    for name, disk, line in SHELF:
        ctx.picture(image(f"icon_{name}"), _icon(name))
        ctx.picture(image(f"shelf_{name}"), _shelf_button(disk, line))
    ctx.picture(image("tray"), _tray())
    ctx.picture(image("mist"), _mist())
    ctx.picture(image("bar"), _bar_track())
    ctx.picture(image("barFill"), _bar_fill())
    ctx.picture(image("beeBody"), _bee_body())
    ctx.picture(image("beeWing"), _bee_wing())
    ctx.picture("particles/bubble.png", _bubble())

"""Where the wardrobe's pictures sit on the puppy.

Each category's picture canvas is a rectangle laid over the picture of the puppy part it dresses, in that
part's own picture coordinates (SVG units, y down): a dress is drawn on the body's sheet, glasses on the
eyes', a shoe on the paw's. Drawing on the part's sheet lets an item follow the part's outline exactly
(the body's shape clips a bodice), and `offset` says where the bone that carries the picture goes so
that the canvas lands on the part again in the scene.
"""
import puppy
import svg

# The puppy's parts: picture size and, from the rig, the anchor they hang by.
_RIG = {child.name: child for child in puppy.rig().children}
_HEAD = _RIG["head"]
_EYES = next(c for c in _HEAD.children if c.name == "eyes")
SIZES = {name: draw()[:2] for name, draw in puppy.PARTS.items()}
ANCHORS = {"body": _RIG["body"].anchor, "paw": _RIG["pawL"].anchor, "eyes": (0.5, 0.5), "head": _HEAD.anchor}

# The left side of the body's outline on its sheet, from the neck to its widest point (the first curve of
# puppy._body's shape), which a bodice follows.
BODY_SIDE = ((100, 10), (46, 10), (26, 74), (28, 118))


class Canvas:
    """A picture canvas BOX = (u0, v0, u1, v1) on some sheet (SVG units, y down)."""

    def __init__(self, box):
        self.box = box

    @property
    def size(self):
        u0, v0, u1, v1 = self.box
        return u1 - u0, v1 - v0

    def document(self, shapes, defs=()):
        """A picture of SHAPES drawn in the sheet's coordinates, cut to the canvas."""
        u0, v0, _, _ = self.box
        return svg.document(*self.size, [svg.group(shapes, transform=f"translate({svg.num(-u0)} {svg.num(-v0)})")],
                            defs)


class Fit(Canvas):
    """A canvas on the sheet of puppy PART."""

    def __init__(self, part, box):
        super().__init__(box)
        self.part = part

    def offset(self):
        """The canvas centre from the part's anchor point, in node space (y up): where a centred sprite of
        this canvas goes relative to the part."""
        u0, v0, u1, v1 = self.box
        width, height = SIZES[self.part]
        ax, ay = ANCHORS[self.part]
        return (u0 + u1) / 2 - ax * width, (height - (v0 + v1) / 2) - ay * height


def eyes_in_head():
    """The eyes' centre from the head's anchor point (node space): where the glasses' bone goes."""
    width, height = SIZES["head"]
    ax, ay = ANCHORS["head"]
    x, y = _EYES.pos
    return x - ax * width, y - ay * height


# The five canvases (categories 0 to 3 on the puppy; the pot's is in the room, see pots.py).
DRESS = Fit("body", (-14, 0, 214, 172))
BELT = Fit("body", (10, 78, 190, 134))
SHOE = Fit("paw", (-13, -16, 67, 44))
GLASSES = Fit("eyes", (-40, -20, 170, 84))

# Landmarks on the sheets, for drawing.
WAIST = 104  # the body's waist line (v) where bodices end, skirts begin and belts sit
EYE_CENTRES = ((35, 32), (95, 32))  # on the eyes' sheet
PAW_CENTRE = (27, 21)  # on the paw's sheet

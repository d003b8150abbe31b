"""The wardrobe's pictures: for every category c and item n (1 to 12) the worn picture
"DressUp1/item_c/n.png", drawn on its canvas over the puppy part it dresses, the thumbnail
"DressUp1/item_c/small/n.png" that the grid shows and the finger drags, and for the shoes the left
shoe "DressUp1/item_2/shoe/n.png", the right one mirrored."""
import svg

from . import belts, dresses, glasses, pots, shoes

FOLDER = "DressUp1"
CATEGORIES = [dresses, belts, shoes, glasses, pots]  # in category order
COUNT = 12
THUMB = 96  # a thumbnail's picture is this square
THUMB_FILL = 88  # and the item fills this much of it


def worn(category, number):
    return f"{FOLDER}/item_{category}/{number}.png"


def thumbnail(category, number):
    return f"{FOLDER}/item_{category}/small/{number}.png"


def left_shoe(number):
    return f"{FOLDER}/item_2/shoe/{number}.png"


def _fitted(box, shapes):
    """SHAPES scaled into the thumbnail square so that BOX (u0, v0, u1, v1) fills it, centred."""
    u0, v0, u1, v1 = box
    scale = min(THUMB_FILL / (u1 - u0), THUMB_FILL / (v1 - v0))
    return svg.group(shapes, transform=f"translate({THUMB / 2} {THUMB / 2}) scale({svg.num(scale)}) "
                                       f"translate({svg.num(-(u0 + u1) / 2)} {svg.num(-(v0 + v1) / 2)})")


def _thumbnail(module, shapes, defs):
    if module is shoes:
        return svg.document(THUMB, THUMB, [_fitted(shoes.PAIR_BOX, shoes.pair(shapes))], defs)
    return svg.document(THUMB, THUMB, [_fitted(module.THUMB_BOX, shapes)], defs)


def build(ctx):
    for category, module in enumerate(CATEGORIES):
        assert len(module.ITEMS) == COUNT, f"{module.__name__} has {len(module.ITEMS)} items"
        for number, draw in enumerate(module.ITEMS, 1):
            shapes, defs = draw()
            ctx.picture(worn(category, number), module.FIT.document(shapes, defs))
            ctx.picture(thumbnail(category, number), _thumbnail(module, shapes, defs))
            if module is shoes:
                ctx.picture(left_shoe(number), module.FIT.document([shoes.mirrored(shapes)], defs))

"""Where everything of the cleaning level stands, in design points (origin bottom-left, y up). The left
edge below y 200 is kept clear for the frame's home, next and sound buttons.

The room picture is drawn around these places and the scene files put their nodes on them, so each is
written once. The rest positions the game moves tools back to are here too, exactly as the game has them.
"""
FLOOR_TOP = 300  # where the floor meets the wall

# The room.
MIRROR = (225, 492)  # the oval mirror's centre; its glass is 124 x 150
MIRROR_GLASS = (124, 150)
MIRROR_SHELF = (292, 330)  # the little wall shelf below it, where the sponge waits
PLANT_POT = (415, 330)  # the big dirty plant pot's body, 104 x 92
PLANT_POT_SIZE = (104, 92)
TABLE = (545, 350)  # the side table's top
PICTURE = (655, 555)
YARD_DOOR = (735, 945, 305, 615)  # x0, x1, y0, y1 of the opening onto the yard
DOG_HOUSE = (840, 433)
YARD_BED = (840, 322)  # the yard's flower bed, in front of the dog house
DOG_BED = (840, 268)
RUG = (350, 232)
BEES_HOVER = (430, 462)  # where the swarm hovers: over the plant's flowers, under the progress bar

# The floor zone the brush and the wiper must cover (centre, size) and the dirt on it.
FLOOR_ZONE = ((350, 236), (360, 124))

# Targets.
VASE_SPOT = (545, 422)  # "shadowVase": on the side table
FOOD_SPOT = (690, 252)  # "shadowFood": beside the dog bed (anchored at its bottom)
BONE_SPOT = (840, 276)  # "boneShadow": on the dog bed
BIN_AT = (175, 290)

# Where things start, out of place.
VASE_START = (455, 215)
FOOD_START = (330, 195)
THINGS = [(280, 270), (590, 200), (668, 272), (770, 200), (890, 200), (545, 290)]
POT_ITEM = (168, 160)  # the little pot the bone is buried in
BONE_REST = (168, 195)

# Tools: rest positions the game returns them to, and where the finished ones leave.
BRUSH_REST = (410, 115)
WIPER_REST = (320, 115)
FLOOR_TOOLS_GONE = (415, -384)
SHELF_X, SHELF_Y = (545, 635, 725, 815, 905), 98
SPONGE_POT_REST = (905, 98)
SPONGE_MIRROR_REST = (290, 368)
SPONGE_GONE = (-192, 398)
SPRAY_REST = (600, 200)
BAR_AT = (480, 602)

# The house stage ("working1"): the house is built at HUT, its pieces rest at these constants.
HUT = (490, 255)  # middle of the house's base
HUT_PIECE_REST = [(282, 164), (223, 194), (264, 144), (245, 184)]
HUT_PIECE_REST_SCALE = 0.6
NAILS = [(600, 432), (380, 434)]
HAMMER_REST = [(723, 168), (523, 191)]

# The garden stage ("working2"): the bed, the flowers' planting spots and their seedlings' places.
GARDEN_BED = (345, 395)
FLOWER_SPOTS = [(365, 335), (380, 446), (302, 448)]
SEEDLINGS = [(620, 170), (735, 170), (850, 170)]

"""The title screen (mainMenu.csb) and what it shows: a pastel salon shop front under a sunny sky, two
puppies, the "Puppy Salon" logo, a bouncy play button, the rate-us button and its popup
(rateusland.csb), plus the pieces every screen shares: the dark frame black.png, the finger sparkle
trail particles/moveParticle.plist and the greetings. drawings.py draws the pictures, story.py builds
the scene files and their timelines, audio.py speaks the greetings.

Each button, the title and the puppies are built once here and written twice: as a child of the
mainMenu.csb root and as the root of its own file (MainplayBtn.csb, ...), whose timeline runs on that
child in the game, so its tracks are relative to the child ("" is the child itself). Frame 0 of every
one of these timelines is the pose before its slide-in: the screen holds it until "inComing" plays.

The game moves "rateUs" to (530, 5) and "moreFun" to (615, 5), so no timeline keys where those two
stand; it hides "moreFun" and "privacybtn" at scale 0, and their animations bring them in: "inComing" of
MainmoreFun.csb, and the first frames of the screen's "ani", which play once before its loop.
"""
from . import audio, drawings, story


def build(ctx):
    drawings.pictures(ctx)
    story.scenes(ctx)
    audio.build(ctx)

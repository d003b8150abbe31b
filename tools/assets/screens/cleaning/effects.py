"""The cleaning level's particle systems, one per scrubbing step: dust puffing up from the floor under the
brush, drops and bubbles where the wiper mops, and bubbles rising off the pot under the sponge. Each
system stands still where the scene file puts it, so each spreads over the whole of its target."""
from . import layout as L


def _dust():
    (_, _), (w, h) = L.FLOOR_ZONE
    return dict(duration=-1, maxParticles=60, emissionRate=30, life=(0.9, 0.3), angle=(90, 50), speed=(50, 20),
                gravity=(0, 20), positionVariance=(w / 2 - 20, h / 2 - 20), startSize=(24, 8), endSize=(46, 10),
                startColor=(0.82, 0.76, 0.66, 0.75), startColorVariance=(0.05, 0.05, 0.05, 0.1),
                endColor=(0.9, 0.86, 0.8, 0))


def _water():
    (_, _), (w, h) = L.FLOOR_ZONE
    return dict(texture="particles/bubble.png", duration=-1, maxParticles=50, emissionRate=26, life=(0.8, 0.2),
                angle=(90, 30), speed=(70, 25), gravity=(0, -60), positionVariance=(w / 2 - 30, h / 2 - 24),
                startSize=(18, 6), endSize=(28, 6), startColor=(0.85, 0.95, 1, 0.95), endColor=(0.9, 1, 1, 0))


def _pot():
    w, h = L.PLANT_POT_SIZE
    return dict(texture="particles/bubble.png", duration=-1, maxParticles=40, emissionRate=22, life=(1.0, 0.3),
                angle=(90, 40), speed=(55, 20), gravity=(0, 10), positionVariance=(w / 2 - 8, h / 2 - 12),
                startSize=(16, 6), endSize=(30, 8), startColor=(1, 1, 1, 0.95), endColor=(0.9, 0.97, 1, 0))


def build(ctx):
    ctx.particles("particles/cleanDust.plist", **_dust())
    ctx.particles("particles/cleanWater.plist", **_water())
    ctx.particles("particles/cleanPot.plist", **_pot())

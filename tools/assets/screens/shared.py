"""Assets every screen uses: the puppy's parts, the sound button, the music and the button sound."""
import math

import puppy
import sounds
import svg

SOUND_DISK = "#B07BE0"
SOUND_DISK_LINE = "#9661C9"
BUTTON_SIZE = 54  # design points across the disk; also a level frame button (levelframe.BUTTON_ACROSS)
SHADOW_MARGIN = 6


def _sound_button(on):
    r = BUTTON_SIZE / 2
    size = BUTTON_SIZE + 2 * SHADOW_MARGIN
    c = size / 2
    cy = c - 2  # room below for the shadow
    white = "#FFFFFF"
    speaker = svg.path(f"M {c - 17} {cy - 6} L {c - 10} {cy - 6} L {c - 1} {cy - 14} L {c - 1} {cy + 14} "
                       f"L {c - 10} {cy + 6} L {c - 17} {cy + 6} Z", fill=white, stroke=white, width=3)
    if on:
        marks = [_arc(c - 1, cy, radius) for radius in (8, 15)]
    else:
        x, d = c + 11, 6
        marks = [svg.path(f"M {x - d} {cy - d} L {x + d} {cy + d} M {x + d} {cy - d} L {x - d} {cy + d}",
                          fill="none", stroke=white, width=4.5)]
    disk = svg.group([
        svg.circle(c, cy, r - 1.5, fill=SOUND_DISK, stroke=SOUND_DISK_LINE, width=3),
        svg.ellipse(c, cy - r * 0.45, r * 0.62, r * 0.32, fill=white, fill_opacity="0.22"),
        speaker,
        *marks,
    ], filter="url(#shadow)")
    return svg.document(size, size, [disk], [svg.drop_shadow("shadow", dy=2.5, blur=2, opacity=0.35)])


def _arc(cx, cy, radius):
    """A sound wave: a quarter circle opening to the right of (cx, cy)."""
    dx, dy = radius * math.cos(math.pi / 4), radius * math.sin(math.pi / 4)
    return svg.path(f"M {svg.num(cx + dx)} {svg.num(cy - dy)} A {radius} {radius} 0 0 1 "
                    f"{svg.num(cx + dx)} {svg.num(cy + dy)}", fill="none", stroke="#FFFFFF", width=4)


# A light tune in C major at 120 beats a minute: 8 bars of 4/4, counted in eighths.
_BEAT = 0.25
_MELODY = [
    ("C5", 1), ("E5", 1), ("G5", 2), ("E5", 1), ("G5", 1), ("A5", 2),
    ("G5", 2), ("E5", 2), ("C5", 2), ("D5", 2),
    ("E5", 1), ("F5", 1), ("G5", 2), ("F5", 1), ("E5", 1), ("D5", 2),
    ("C5", 2), ("D5", 2), ("E5", 2), (None, 2),
    ("C5", 1), ("E5", 1), ("G5", 2), ("E5", 1), ("G5", 1), ("C6", 2),
    ("B5", 2), ("A5", 2), ("G5", 2), ("E5", 2),
    ("F5", 1), ("E5", 1), ("D5", 2), ("G5", 1), ("F5", 1), ("E5", 1), ("D5", 1),
    ("C5", 3), ("G4", 1), ("C5", 2), (None, 2),
]
# One chord a bar, as (root for the bass, notes for the pad).
_CHORDS = [("C3", ["C4", "E4", "G4"]), ("A2", ["A3", "C4", "E4"]), ("F2", ["F3", "A3", "C4"]),
           ("G2", ["G3", "B3", "D4"]), ("C3", ["C4", "E4", "G4"]), ("E2", ["E3", "G3", "B3"]),
           ("F2", ["F3", "A3", "C4"]), ("C3", ["C4", "E4", "G4"])]
_FIFTH = {"C3": "G2", "A2": "E2", "F2": "C3", "G2": "D3", "E2": "B2"}


def _music(path):
    bass = [note for root, _ in _CHORDS for note in ((root, 2), (_FIFTH[root], 2), (root, 2), (_FIFTH[root], 2))]
    pad = [(chord, 8) for _, chord in _CHORDS]
    # A soft shaker on the off-beats keeps it bouncy.
    shaker = [(None, 1), ("C8", 1)] * 32
    sounds.tune(path, _BEAT, [
        (sounds.Instrument("pluck", release=0.2, gain=-2, extra=["lowpass", "6000"]), _MELODY),
        (sounds.Instrument("triangle", attack=0.01, release=0.35, gain=-13), bass),
        (sounds.Instrument("sine", attack=0.3, release=0.6, gain=-15), pad),
        (sounds.Instrument("whitenoise", attack=0.003, release=0.07, gain=-30,
                           extra=["highpass", "7000"]), shaker),
    ], kind="music")


def _selection(path):
    # A soft bubble pop: a quick upward sweep that dies away.
    sounds.effect(path, 0.15, "sine", "520/1400", "fade", "q", 0.004, 0.15, 0.13, "lowpass", "3000")


def build(ctx):
    puppy.build(ctx)
    ctx.picture("soundOn.png", _sound_button(on=True))
    ctx.picture("soundOff.png", _sound_button(on=False))
    _music(ctx.output("bg.mp3"))
    _selection(ctx.output("sounds/selection.mp3"))

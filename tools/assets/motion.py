"""Keyframe helpers for the levels' stories: tools popping in and out, ready loops, paths, turns and
fades. Every helper writes keys into a scenefile.Timeline at frames of the caller's choosing."""


def pop_in(t, node, frame, pos=None):
    """NODE grows from nothing with a little overshoot over 16 frames (placed at POS first, if given)."""
    if pos:
        t.key(node, "position", frame, pos, "step")
    t.key(node, "scale", frame, 0)
    t.key(node, "scale", frame + 10, 1.15, "out")
    t.key(node, "scale", frame + 16, 1, "inout")


def pop_out(t, node, frame):
    """NODE swells a little and shrinks to nothing over 16 frames."""
    t.key(node, "scale", frame, 1)
    t.key(node, "scale", frame + 6, 1.12, "out")
    t.key(node, "scale", frame + 16, 0, "in")


def blink(t, node, first, last, rest=1, swell=1.14, tilt=7):
    """A ready loop from FIRST to LAST: two gentle pulses to SWELL times the REST scale with a wiggle of
    TILT degrees, ending as it starts (at the rest scale, upright)."""
    span = last - first
    for i, (s, r) in enumerate(((1, 0), (swell, -tilt), (1, 0), (swell, tilt), (1, 0))):
        frame = first + round(span * i / 4)
        t.key(node, "scale", frame, s * rest, "inout")
        t.key(node, "rotation", frame, r, "inout")


def path(t, node, keys, ease="inout"):
    """Position keys; a work animation's first key jumps (step) so that the rest pose before it holds."""
    for i, (frame, pos) in enumerate(keys):
        t.key(node, "position", frame, pos, "step" if i == 0 else ease)


def turn(t, node, keys):
    """Rotation keys; the first jumps, as in path."""
    for i, (frame, angle) in enumerate(keys):
        t.key(node, "rotation", frame, angle, "step" if i == 0 else "inout")


def opacity(t, node, keys):
    for frame, value in keys:
        t.key(node, "opacity", frame, value)

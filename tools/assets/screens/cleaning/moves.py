"""Keyframe helpers for stories told on one timeline, where a track's keys span many animations.

A pose between two animations is what pauseAt shows at a pick-up frame, so every move here starts with a
step key: the value before it holds until the move begins instead of drifting towards it."""


def hold(t, node, prop, frame, value):
    """PROP of NODE jumps to VALUE at FRAME and stays there until its next key."""
    t.key(node, prop, frame, value, "step")


def pop_in(t, node, frame, pos=None, scale=1):
    """NODE grows from nothing to SCALE with a little overshoot over 16 frames (placed at POS first)."""
    if pos:
        hold(t, node, "position", frame, pos)
    hold(t, node, "scale", frame, 0)
    t.key(node, "scale", frame + 10, scale * 1.15, "out")
    t.key(node, "scale", frame + 16, scale, "inout")


def pop_out(t, node, frame, scale=1):
    """NODE swells a little and shrinks to nothing over 16 frames."""
    hold(t, node, "scale", frame, scale)
    t.key(node, "scale", frame + 6, scale * 1.12, "out")
    t.key(node, "scale", frame + 16, 0, "in")


def ready_loop(t, node, first, last, scale=1, turn=7):
    """A ready loop from FIRST to LAST around scale SCALE: two gentle pulses with a wiggle, ending as it
    starts. It keys scale and rotation only, so the game can move the node back before playing it."""
    span = last - first
    for i, (s, r) in enumerate(((1, 0), (1.14, -turn), (1, 0), (1.14, turn), (1, 0))):
        frame = first + round(span * i / 4)
        t.key(node, "scale", frame, scale * s, "inout")
        t.key(node, "rotation", frame, r, "inout")


def glide(t, node, keys, ease="inout"):
    """Position keys (frame, pos); the first jumps, the others glide in with EASE."""
    for i, (frame, pos) in enumerate(keys):
        t.key(node, "position", frame, pos, "step" if i == 0 else ease)


def settle(t, node, frame, pos, drop=40, scale=1):
    """NODE drops onto POS from DROP points above it and squashes once, over 30 frames: how a thing put
    in its place lands there."""
    x, y = pos
    glide(t, node, [(frame, (x, y + drop)), (frame + 14, pos)], "in")
    hold(t, node, "scale", frame, scale)
    t.key(node, "scale", frame + 14, scale)
    t.key(node, "scale", frame + 19, (scale * 1.1, scale * 0.88), "out")
    t.key(node, "scale", frame + 30, scale, "inout")

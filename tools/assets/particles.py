"""Writing particle files in our XML format (docs/particle-format.md).

Only the settings given are written (the reader supplies the documented defaults), always in the
format's element order, so regenerated files are byte-identical.
"""
from xml.sax.saxutils import escape

# Element name -> kind of value, in the order the format lists them.
_ELEMENTS = {
    "texture": "text",
    "duration": "number",
    "maxParticles": "number",
    "emissionRate": "number",
    "life": "range",
    "angle": "range",
    "speed": "range",
    "gravity": "xy",
    "positionVariance": "xy",
    "startSize": "range",
    "endSize": "range",
    "startSpin": "range",
    "endSpin": "range",
    "startColor": "rgba",
    "startColorVariance": "rgba",
    "endColor": "rgba",
    "endColorVariance": "rgba",
    "blend": "blend",
}


def _number(x):
    text = f"{float(x):.4f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def _element(name, kind, value):
    if kind == "text":
        return f"<{name}>{escape(value)}</{name}>"
    if kind == "number":
        return f"<{name}>{_number(value)}</{name}>"
    if kind == "blend":
        if value not in ("normal", "additive"):
            raise ValueError(f"blend must be normal or additive, not {value!r}")
        return f"<{name}>{value}</{name}>"
    if kind == "range":
        value, variance = value if isinstance(value, (tuple, list)) else (value, 0)
        return f'<{name} value="{_number(value)}" variance="{_number(variance)}"/>'
    if kind == "xy":
        x, y = value
        return f'<{name} x="{_number(x)}" y="{_number(y)}"/>'
    r, g, b, a = value
    for channel in value:
        if not 0 <= channel <= 1:
            raise ValueError(f"{name}: colour channels are 0..1, got {value!r}")
    return f'<{name} r="{_number(r)}" g="{_number(g)}" b="{_number(b)}" a="{_number(a)}"/>'


def dumps(**settings):
    """The particle file text. Keywords are the format's element names: a range is (value, variance)
    or a bare value, gravity and positionVariance are (x, y), colours (r, g, b, a) in 0..1."""
    unknown = set(settings) - set(_ELEMENTS)
    if unknown:
        raise ValueError(f"unknown particle settings: {', '.join(sorted(unknown))}")
    lines = [f"  {_element(name, kind, settings[name])}" for name, kind in _ELEMENTS.items() if name in settings]
    return '<particles version="1">\n' + "\n".join(lines) + "\n</particles>\n"

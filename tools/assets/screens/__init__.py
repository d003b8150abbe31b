"""One module per screen (plus shared.py for what every screen uses); each has build(ctx)."""

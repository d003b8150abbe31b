#!/usr/bin/env python3
"""Regenerates every asset of the game.

    python3 tools/assets/build.py [--out DIR] [--art DIR]

Each module in screens/ has a build(ctx) function that makes that screen's assets through the
Context; a new screen adds a module there and nothing else changes.
"""
import argparse
import importlib
import pkgutil
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from context import Context  # noqa: E402

REPO = HERE.parent.parent


def screen_modules():
    """The modules of screens/, in name order so that every build runs them alike."""
    names = sorted(m.name for m in pkgutil.iter_modules([str(HERE / "screens")]))
    return [importlib.import_module(f"screens.{name}") for name in names]


def build(out, art):
    """Generates everything into OUT (assets) and ART (SVG sources); returns the Context."""
    ctx = Context(out, art)
    for module in screen_modules():
        module.build(ctx)
    return ctx


def stale_files(folder, made, keep=("README.md",)):
    """Files under FOLDER that the build did not make."""
    folder = Path(folder)
    present = {p.relative_to(folder).as_posix() for p in folder.rglob("*") if p.is_file()}
    return sorted(present - set(made) - set(keep))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=REPO / "assets", type=Path, help="asset root to write (assets/)")
    # The SVG sources are generated too: they go to the build tree, never beside the tools' code.
    parser.add_argument("--art", default=REPO / "build" / "art", type=Path,
                        help="folder for the generated SVG sources (build/art/)")
    args = parser.parse_args()
    ctx = build(args.out, args.art)
    print(f"{len(ctx.outputs)} assets in {args.out}, {len(ctx.sources)} SVG sources in {args.art}")
    # Left alone rather than deleted: the folder may be the user's; the asset test flags them in assets/.
    for folder, made in ((args.out, ctx.outputs), (args.art, ctx.sources)):
        for name in stale_files(folder, made):
            print(f"not generated (remove it if it is stale): {folder / name}")


if __name__ == "__main__":
    main()

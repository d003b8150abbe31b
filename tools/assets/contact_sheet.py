#!/usr/bin/env python3
"""Lays pictures out on one sheet, each cut to the same box and labelled with its name, for looking at
many snapshots at once.

    python3 tools/assets/contact_sheet.py OUT.png --box X,Y,W,H [--columns N] [--cell WIDTH] PICTURE...

X, Y, W, H is the box in the pictures' own pixels from their top-left corner (a snapshot is the 960 x 640
design space, y down). The dress-up wardrobe case leaves a snapshot of each of the sixty items worn:

    python3 tools/assets/contact_sheet.py /tmp/wardrobe.png --box 180,150,600,450 --columns 12 \\
        build/release/tests/scenario-out/dressup-wardrobe/run1/item_*.png
"""
import argparse
import base64
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import svg  # noqa: E402
from preview import png_size  # noqa: E402

LABEL = 16  # points under each cell for its name


def sheet(pictures, box, columns, cell):
    x, y, w, h = box
    cell_h = cell * h / w
    cells = []
    for i, picture in enumerate(pictures):
        left, top = (i % columns) * cell, (i // columns) * (cell_h + LABEL)
        width, height = png_size(picture)
        data = base64.b64encode(Path(picture).read_bytes()).decode("ascii")
        cells.append(f'<svg x="{svg.num(left)}" y="{svg.num(top)}" width="{svg.num(cell)}" height="{svg.num(cell_h)}" '
                     f'viewBox="{x} {y} {w} {h}"><image href="data:image/png;base64,{data}" width="{width}" '
                     f'height="{height}"/></svg>')
        cells.append(f'<text x="{svg.num(left + cell / 2)}" y="{svg.num(top + cell_h + LABEL - 4)}" font-size="12" '
                     f'text-anchor="middle" font-family="sans-serif">{Path(picture).stem}</text>')
    rows = (len(pictures) + columns - 1) // columns
    return svg.document(columns * cell, rows * (cell_h + LABEL), [svg.rect(0, 0, columns * cell, rows * (cell_h + LABEL),
                                                                          fill="#FFFFFF"), *cells])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out", type=Path)
    parser.add_argument("pictures", nargs="+", type=Path)
    parser.add_argument("--box", required=True, help="X,Y,W,H: the part of every picture to show")
    parser.add_argument("--columns", type=int, default=6)
    parser.add_argument("--cell", type=float, default=200, help="width of a cell on the sheet")
    args = parser.parse_args()
    box = [float(v) for v in args.box.split(",")]
    if len(box) != 4 or box[2] <= 0 or box[3] <= 0:
        parser.error("--box is X,Y,W,H with a positive width and height")
    source = args.out.with_suffix(".svg")
    source.write_text(sheet(args.pictures, box, args.columns, args.cell), encoding="utf-8")
    svg.rasterise(source, args.out)


if __name__ == "__main__":
    main()

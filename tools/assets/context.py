"""Where generated assets go. Every screen module writes through one Context, which keeps the list
of what was made so that the build (and the test comparing it with assets/) knows every output."""
from pathlib import Path

import particles
import pngstore
import scenefile
import svg


class Context:
    def __init__(self, out, art):
        self.out = Path(out)  # the asset root being written
        self.art = Path(art)  # the folder of SVG sources
        self.outputs = []  # asset names written, relative to out
        self.sources = []  # SVG sources written, relative to art

    def output(self, name):
        """The path to write asset NAME to (a name relative to the asset root); each name once."""
        if name in self.outputs:
            raise ValueError(f"{name} is generated twice")
        self.outputs.append(name)
        path = self.out / name
        path.parent.mkdir(parents=True, exist_ok=True)
        return path

    def shared(self, name, make):
        """Asset NAME that several screens use: MAKE(path) writes it the first time a screen asks for it,
        later asks find it made. Its one recipe lives in common.py (or with the screen that owns it)."""
        if name not in self.outputs:
            make(self.output(name))

    def picture(self, name, svg_text, width=None, height=None):
        """Writes the SVG source of picture NAME (a .png asset name), rasterises it and stores it
        unfiltered (what the game decodes fastest)."""
        source = Path(name).with_suffix(".svg").as_posix()
        if source in self.sources:
            raise ValueError(f"{source} is drawn twice")
        self.sources.append(source)
        svg_file = self.art / source
        svg_file.parent.mkdir(parents=True, exist_ok=True)
        svg_file.write_text(svg_text, encoding="utf-8")
        path = self.output(name)
        svg.rasterise(svg_file, path, width, height)
        pngstore.store_unfiltered(path)

    def icon_theme(self, folder, name, svg_text, sizes):
        """Icon NAME laid out as an icon theme under FOLDER: the drawing itself as scalable/apps/NAME.svg
        and a PNG of it at each of SIZES as NxN/apps/NAME.png (left as rsvg writes them: the game never
        decodes these)."""
        scalable = self.output(f"{folder}/scalable/apps/{name}.svg")
        scalable.write_text(svg_text, encoding="utf-8")
        for size in sizes:
            svg.rasterise(scalable, self.output(f"{folder}/{size}x{size}/apps/{name}.png"), size, size)

    def scene(self, name, root, timeline=None):
        self.output(name).write_text(scenefile.dumps(root, timeline), encoding="utf-8")

    def particles(self, name, **settings):
        self.output(name).write_text(particles.dumps(**settings), encoding="utf-8")

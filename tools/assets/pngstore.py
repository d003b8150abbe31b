"""Stores a rasterised PNG in the form the game decodes fastest: every row unfiltered (filter 0), one
IDAT chunk, and the compressed stream flushed every band of rows, so that the game inflates the bands
on several threads at once. The pixels stay exactly the same; flat art also compresses smaller so.

A full flush byte-aligns the stream and forgets what came before, so each band's bytes inflate on
their own. Where the bands start is listed in a private chunk, "flSH" (ancillary, private, unsafe to
copy: a tool that packs the stream again must drop it), which every other decoder skips: the rows a band
holds (4 bytes, big-endian), then where each band after the first starts in the zlib stream (4 bytes
each).

The pixels are read through libpng's simplified API (the library the rasteriser already writes with),
since unfiltering in Python would take minutes for the whole game."""
import ctypes
import ctypes.util
import struct
import zlib
from pathlib import Path

_FORMAT_RGB, _FORMAT_RGBA = 2, 3  # PNG_FORMAT_FLAG_COLOR, plus PNG_FORMAT_FLAG_ALPHA


class _Image(ctypes.Structure):
    # png_image of png.h (libpng 1.6), version 1.
    _fields_ = [("opaque", ctypes.c_void_p), ("version", ctypes.c_uint32), ("width", ctypes.c_uint32),
                ("height", ctypes.c_uint32), ("format", ctypes.c_uint32), ("flags", ctypes.c_uint32),
                ("colormap_entries", ctypes.c_uint32), ("warning_or_error", ctypes.c_uint32),
                ("message", ctypes.c_char * 64)]


def _libpng():
    name = ctypes.util.find_library("png16")
    if not name:
        raise RuntimeError("libpng 1.6 is missing (Debian: libpng16-16)")
    lib = ctypes.CDLL(name)
    lib.png_image_begin_read_from_memory.argtypes = [ctypes.POINTER(_Image), ctypes.c_void_p, ctypes.c_size_t]
    lib.png_image_finish_read.argtypes = [ctypes.POINTER(_Image), ctypes.c_void_p, ctypes.c_void_p,
                                          ctypes.c_int32, ctypes.c_void_p]
    lib.png_image_free.argtypes = [ctypes.POINTER(_Image)]
    return lib


_LIB = None


def _pixels(content):
    """(width, height, channels, pixel bytes) of the 8-bit RGB or RGBA PNG bytes CONTENT."""
    global _LIB
    _LIB = _LIB or _libpng()
    colour = content[25]
    if content[24] != 8 or colour not in (2, 6) or content[28] != 0:
        raise ValueError("not an 8-bit RGB or RGBA PNG without interlacing")
    image = _Image(version=1)
    if not _LIB.png_image_begin_read_from_memory(ctypes.byref(image), content, len(content)):
        raise ValueError(image.message.decode())
    channels = 4 if colour == 6 else 3
    image.format = _FORMAT_RGBA if channels == 4 else _FORMAT_RGB
    out = ctypes.create_string_buffer(image.width * image.height * channels)
    if not _LIB.png_image_finish_read(ctypes.byref(image), None, out, 0, None):
        raise ValueError(image.message.decode())
    return image.width, image.height, channels, out.raw


def _chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


# About this many inflated bytes a band: small enough to stay in a core's cache, large enough that
# starting afresh costs the stream under a tenth of its size.
BAND_BYTES = 128 * 1024


def band_rows(width, channels):
    """The rows of a band, for rows of WIDTH pixels of CHANNELS bytes (and their filter byte)."""
    return max(1, BAND_BYTES // (width * channels + 1))


def unfiltered(content):
    """The PNG bytes CONTENT stored again with every row unfiltered, in bands when it has more than one."""
    width, height, channels, pixels = _pixels(content)
    stride = width * channels
    rows = [b"\0" + pixels[y * stride:(y + 1) * stride] for y in range(height)]
    header = struct.pack(">IIBBBBB", width, height, 8, 6 if channels == 4 else 2, 0, 0, 0)
    each = band_rows(width, channels)
    packer, stream, starts = zlib.compressobj(9), b"", []
    for top in range(0, height, each):
        if top > 0:
            starts.append(len(stream))
        last = top + each >= height
        stream += packer.compress(b"".join(rows[top:top + each]))
        stream += packer.flush(zlib.Z_FINISH if last else zlib.Z_FULL_FLUSH)
    bands = _chunk(b"flSH", struct.pack(f">I{len(starts)}I", each, *starts)) if starts else b""
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + bands + _chunk(b"IDAT", stream) +
            _chunk(b"IEND", b""))


def store_unfiltered(path):
    path = Path(path)
    path.write_bytes(unfiltered(path.read_bytes()))

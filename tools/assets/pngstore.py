"""Stores a rasterised PNG in the form the game decodes fastest: every row unfiltered (filter 0), one
IDAT chunk, no other chunks. The pixels stay exactly the same; flat art also compresses smaller so.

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


def unfiltered(content):
    """The PNG bytes CONTENT stored again with every row unfiltered."""
    width, height, channels, pixels = _pixels(content)
    stride = width * channels
    rows = b"".join(b"\0" + pixels[y * stride:(y + 1) * stride] for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6 if channels == 4 else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(rows, 9)) +
            _chunk(b"IEND", b""))


def store_unfiltered(path):
    path = Path(path)
    path.write_bytes(unfiltered(path.read_bytes()))

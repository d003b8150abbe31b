#!/usr/bin/env python3
"""Writes the feed fixtures' small JPEG pictures with SDL2_image: eleven more-apps squares
(more0.jpg .. more10.jpg, 182 x 182, each its own colour with a white stripe per number) and the
banner's portrait.jpg (120 x 180) and landscape.jpg (180 x 120).

usage: make_pictures.py [FOLDER]   (default: this script's folder)
"""
import ctypes
import ctypes.util
import os
import sys

SDL = ctypes.CDLL(ctypes.util.find_library("SDL2") or "libSDL2-2.0.so.0")
IMG = ctypes.CDLL(ctypes.util.find_library("SDL2_image") or "libSDL2_image-2.0.so.0")


class Rect(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("w", ctypes.c_int), ("h", ctypes.c_int)]


SDL.SDL_CreateRGBSurface.restype = ctypes.c_void_p
SDL.SDL_CreateRGBSurface.argtypes = [ctypes.c_uint32, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint32, ctypes.c_uint32, ctypes.c_uint32, ctypes.c_uint32]
SDL.SDL_FillRect.argtypes = [ctypes.c_void_p, ctypes.POINTER(Rect), ctypes.c_uint32]
SDL.SDL_FreeSurface.argtypes = [ctypes.c_void_p]
IMG.IMG_SaveJPG.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]

# Pastel colours, one per more-apps picture.
COLOURS = [0xF7A8A8, 0x4FB3E8, 0x7BD35A, 0xF6A93B, 0xB07BE0, 0xFBD5E0, 0xCDEFF5, 0xFCE9C8, 0xE6DDF7,
           0xC98E5A, 0xE8B86B]


def picture(path, width, height, colour, stripes):
    surface = SDL.SDL_CreateRGBSurface(0, width, height, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0)
    SDL.SDL_FillRect(surface, None, colour)
    for i in range(stripes):
        SDL.SDL_FillRect(surface, ctypes.byref(Rect(10 + i * 14, height - 30, 8, 20)), 0xFFFFFF)
    if IMG.IMG_SaveJPG(surface, path.encode(), 85) != 0:
        raise SystemExit(f"could not write {path}")
    SDL.SDL_FreeSurface(surface)


def main(argv):
    folder = argv[1] if len(argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for n, colour in enumerate(COLOURS):
        picture(os.path.join(folder, f"more{n}.jpg"), 182, 182, colour, n + 1)
    picture(os.path.join(folder, "portrait.jpg"), 120, 180, 0x4FB3E8, 1)
    picture(os.path.join(folder, "landscape.jpg"), 180, 120, 0x7BD35A, 2)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

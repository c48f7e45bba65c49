"""Draws the desktop's icon of kerimo2: the game's icon (a red balloon about to meet a pin, the
drawing of toburo.ico) as true-colour PNGs with alpha, each rendered from the drawing at its own
size (no scaling of one bitmap to another), and the window's icon as a 32-bit BMP with alpha,
which SDL reads without another library.

Usage: app_icons.py HICOLOR_DIR WINDOW_ICON_BMP SIZE...
    writes HICOLOR_DIR/NxN/apps/kerimo2.png for each size, and WINDOW_ICON_BMP at 64x64
"""
import os
import struct
import sys

import numpy as np

from icons import toburo_picture

WINDOW_ICON_SIZE = 64


def bmp_with_alpha(picture):
    """A bottom-up 32-bit BMP with a BITMAPV4HEADER whose masks name the alpha channel."""
    rgba = np.asarray(picture.convert("RGBA"), dtype=np.uint8)
    height, width = rgba.shape[:2]
    bgra = rgba[::-1, :, [2, 1, 0, 3]].tobytes()
    header_size = 108
    offset = 14 + header_size
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(bgra), 0, 0, offset)
    # BI_BITFIELDS, 72 dpi, then the red, green, blue and alpha masks and the sRGB colour space.
    info = struct.pack("<IiiHHIIiiII", header_size, width, height, 1, 32, 3, len(bgra), 2835,
                       2835, 0, 0)
    info += struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    info += b"sRGB"[::-1] + bytes(36) + bytes(12)
    assert len(info) == header_size
    return file_header + info + bgra


def main(out_dir, window_icon, sizes):
    for size in sizes:
        folder = os.path.join(out_dir, f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        toburo_picture(size).save(os.path.join(folder, "kerimo2.png"), optimize=True)
    with open(window_icon, "wb") as out:
        out.write(bmp_with_alpha(toburo_picture(WINDOW_ICON_SIZE)))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], [int(size) for size in sys.argv[3:]])

"""Draws the desktop's icon of kerimo2: the game's icon (a red balloon about to meet a pin, the
drawing of toburo.ico) as true-colour PNGs with alpha, each rendered from the drawing at its own
size (no scaling of one bitmap to another).

Usage: app_icons.py HICOLOR_DIR SIZE...   writes HICOLOR_DIR/NxN/apps/kerimo2.png for each size
"""
import os
import sys

from icons import toburo_picture


def main(out_dir, sizes):
    for size in sizes:
        folder = os.path.join(out_dir, f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        toburo_picture(size).save(os.path.join(folder, "kerimo2.png"), optimize=True)


if __name__ == "__main__":
    main(sys.argv[1], [int(size) for size in sys.argv[2:]])

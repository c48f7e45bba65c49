"""Draws the two icon files.

toburo.ico, the game's icon group: a red balloon about to meet a pin, 16×16 and 32×32 in 256
colours, and 16, 32, 48 and 256 pixels in true colour with alpha.
pelbo.ico, icon 128 of the launcher: a red balloon marked with a blue Ⅱ, 32×32 and 16×16 in
the 16 standard colours (4 bits a pixel), drawn pixel by pixel below.
Usage: icons.py TOBURO.ico PELBO.ico
       icons.py --favicon FAVICON.ico   (the browser page's: toburo's picture at 16 and 32 as PNG)
"""
import sys

import numpy as np
import pieces
from kit import ico, indexed, svg

# The 16 standard colours of Windows, in their usual order.
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
       (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
       (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
# Pixel letters of the drawings below -> index into VGA; "." is transparent.
LETTERS = {"K": 0, "r": 1, "b": 4, "G": 8, "g": 7, "R": 9, "B": 12, "W": 15}

PELBO_32 = [
    "...........KKKKKKKKK............",
    ".........KKRRRRRRRRRKK..........",
    "........KRRRRRRRRRRRRRK.........",
    ".......KRRRRRRRRRRRRRRRK........",
    "......KRWWRRRRRRRRRRRRRRK.......",
    ".....KRWWRRRRRRRRRRRRRRRRK......",
    ".....KRWRRRRRRRRRRRRRRRRRK......",
    "....KRRRRWWWWWWWWWWWWWWRRRK.....",
    "....KRRRRWBBBBBBBBBBBBWRRRK.....",
    "...KRRRRRWBBBBBBBBBBBBWRRRRK....",
    "...KRRRRRWWWBBWRRWBBWWWRRRrK....",
    "...KRRRRRRRWBBWRRWBBWRRRRRrK....",
    "...KRRRRRRRWBBWRRWBBWRRRRrrK....",
    "...KRRRRRRRWBBWRRWBBWRRRRrrK....",
    "...KRRRRRRRWBBWRRWBBWRRRRrrK....",
    "...KRRRRRRRWBBWRRWBBWRRRrrrK....",
    "...KRRRRRRRWBBWRRWBBWRRRrrrK....",
    "....KRRRRWWWBBWRRWBBWWWrrrK.....",
    "....KRRRRWBBBBBBBBBBBBWrrrK.....",
    ".....KRRRWBBBBBBBBBBBBWrrK......",
    ".....KRRRWWWWWWWWWWWWWWrrK......",
    "......KRRRRRRRRRRRRrrrrrK.......",
    ".......KRRRrrrrrrrrrrrrK........",
    "........KRrrrrrrrrrrrrK.........",
    ".........KKrrrrrrrrrKK..........",
    "...........KKKrrrKKK............",
    "..............KrrrK.............",
    "..............KKKKK.............",
    "...............g................",
    "................g...............",
    "...............g................",
    "..............g.................",
]

PELBO_16 = [
    ".....KKKKK......",
    "...KKRRRRRKK....",
    "..KRWRRRRRRRK...",
    "..KRRRRRRRRRK...",
    ".KRRBBBBBBBRRK..",
    ".KRRRBRRRBRRrK..",
    ".KRRRBRRRBRRrK..",
    ".KRRRBRRRBRrrK..",
    ".KRRBBBBBBBrrK..",
    "..KRRRRRRRrrK...",
    "..KRRrrrrrrrK...",
    "...KKrrrrrKK....",
    ".....KKrKK......",
    "......KKK.......",
    ".......g........",
    "......g.........",
]


def pixel_image(rows):
    """Indices into VGA and the opaque mask of a drawing given as rows of letters."""
    size = len(rows)
    assert all(len(row) == size for row in rows), "each drawing is square"
    indices = np.array([[LETTERS.get(ch, 0) for ch in row] for row in rows], dtype=np.uint8)
    opaque = np.array([[ch != "." for ch in row] for row in rows], dtype=bool)
    return indices, opaque


def pelbo(path):
    images = []
    for rows in (PELBO_32, PELBO_16):
        indices, opaque = pixel_image(rows)
        size = len(rows)
        images.append((size, size, 16, 4, ico.palette_image(indices, VGA, opaque, 4)))
    ico.write(path, images)


def toburo_svg():
    """A red balloon with a blue pin diving at it, in a 40×40 box."""
    scene = ('<g transform="translate(0,4)">' + pieces.balloon(1) + "</g>"
             + '<g transform="translate(30,12) scale(0.8) translate(-20,-20)">'
             + pieces.pin(3, "down-left") + "</g>")
    # together they take about 40×44 units around (23.6, 20.7): fit them into the box
    return svg.document(40, 40, '<g transform="translate(20,20) scale(0.87) translate(-23.6,-20.7)">'
                        f'{scene}</g>',
                        pieces.gradients())


def toburo_picture(size):
    # Small sizes are drawn big and scaled down, which keeps the thin needle visible.
    return svg.render(toburo_svg(), size, size, scale=4 if size < 64 else 1)


def palette_form(picture):
    """256 colours and a mask, for systems that show no true-colour icons."""
    sprite = indexed.keyed(picture, floor=40, cut=128)
    indices = np.asarray(sprite)
    flat = sprite.getpalette()[:768]
    palette = [tuple(flat[3 * i:3 * i + 3]) for i in range(256)]
    return indices, palette, indices != 0


def toburo(path):
    images = []
    for size in (16, 32):
        indices, palette, opaque = palette_form(toburo_picture(size))
        images.append((size, size, 0, 8, ico.palette_image(indices, palette, opaque, 8)))
    for size in (16, 32, 48):
        images.append((size, size, 0, 32, ico.truecolour_image(toburo_picture(size))))
    images.append((256, 256, 0, 32, ico.png_image(toburo_picture(256))))
    ico.write(path, images)


def favicon(path):
    """The game's icon for a browser's tab, kept small: a browser shows the PNG forms."""
    ico.write(path, [(size, size, 0, 32, ico.png_image(toburo_picture(size))) for size in (16, 32)])


if __name__ == "__main__":
    if sys.argv[1] == "--favicon":
        favicon(sys.argv[2])
    else:
        toburo(sys.argv[1])
        pelbo(sys.argv[2])

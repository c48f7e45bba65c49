"""Draws the sprite sheet FHSPRITE: 160×400, a 4×10 grid of 40×40 tiles, 8-bit with palette.

Row 0: flask, pop, two unused tiles. Row 1: resting pins. Rows 2 to 8: flying pins, one row a
direction. Row 9: balloons. Columns: red, green, blue, purple. Pure black is transparent.
Usage: fhsprite.py OUTPUT.bmp
"""
import sys

import pieces
from kit import indexed, svg

TILE = 40
# The flight directions in the order of the sheet's rows 2 to 8.
FLIGHT_ROWS = ["up", "up-left", "left", "down-left", "up-right", "right", "down-right"]


def sheet_svg():
    tiles = [((0, 0), pieces.flask()), ((1, 0), pieces.pop())]
    for colour in range(1, 5):
        column = colour - 1
        tiles.append(((column, 1), pieces.pin(colour, "down")))
        for row, direction in enumerate(FLIGHT_ROWS, start=2):
            tiles.append(((column, row), pieces.pin(colour, direction)))
        tiles.append(((column, 9), pieces.balloon(colour)))
    defs = pieces.gradients()
    body = []
    for (column, row), drawing in tiles:
        x, y = column * TILE, row * TILE
        # Each tile is clipped to its own square, so nothing spills into a neighbour.
        defs += (f'<clipPath id="tile{column}_{row}"><rect x="0" y="0" width="{TILE}" '
                 f'height="{TILE}"/></clipPath>')
        body.append(f'<g transform="translate({x},{y})" clip-path="url(#tile{column}_{row})">'
                    f'{drawing}</g>')
    return svg.document(4 * TILE, 10 * TILE, "".join(body), defs)


def build():
    return indexed.keyed(svg.render(sheet_svg(), 4 * TILE, 10 * TILE))


if __name__ == "__main__":
    indexed.save_bmp(build(), sys.argv[1])

"""Draws BNAME, the native game's name entry: the title ケリモⅡ in balloon letters over the
opening's sunny sky, pins aiming at balloons on either side, a big blue plate for the name box
and the buttons, and a blue strip along the bottom for the version line.

kerimo2 draws the name box, the buttons and every text itself
(game/sdl/name_entry/logic/name_entry_layout.h), in white, yellow and black on blue (0, 0, 255)
boxes over the plate (96, 192)-(544, 426) and the strip from y 440 down. The plate and the strip
are that very blue, so the boxes melt into them.
Usage: bname.py OUTPUT.bmp
"""
import sys

import bopening
import pieces
import scenery as s
import title_letters
from kit import indexed

WIDTH, HEIGHT = 640, 480
BLUE = bopening.BLUE
RIM = bopening.PLATE_RIM
PLATE = (96, 192, 544, 426)
STRIP_TOP = 440


def piece(drawing, x, y, scale, turn=0):
    """A 40x40 tile of the sprite sheet's art, its centre at (x, y)."""
    return (f'<g transform="translate({x},{y}) rotate({turn}) scale({scale}) translate(-20,-20)">'
            f'{drawing}</g>')


def string(x, y, length, sway):
    """The balloon's string, hanging from its knot at (x, y)."""
    return (f'<path d="M{x},{y} C{x + sway},{y + length * 0.3} {x - sway},{y + length * 0.6} '
            f'{x + sway * 0.5},{y + length}" fill="none" stroke="#f4f4f4" stroke-width="1.6" '
            f'stroke-linecap="round"/>')


def balloon_on_string(colour, x, y, scale, turn, length, sway):
    knot_y = y + 18 * scale
    return string(x, knot_y, length, sway) + piece(pieces.balloon(colour), x, y, scale, turn)


def sides():
    """Left: a red and a green balloon, each with its own pin flying at it; right: blue and
    purple, with a flask between them."""
    return "".join([
        balloon_on_string(1, 48, 206, 1.5, -8, 70, 6),
        piece(pieces.pin(1, "up-right"), 22, 282, 1.2),
        balloon_on_string(2, 50, 318, 1.3, 6, 48, -5),
        piece(pieces.pin(2, "up"), 48, 394, 1.1),
        balloon_on_string(3, 592, 214, 1.45, 7, 64, -6),
        piece(pieces.pin(3, "up-left"), 618, 292, 1.2),
        balloon_on_string(4, 590, 322, 1.3, -6, 46, 5),
        piece(pieces.flask(), 596, 404, 1.0),
    ])


def strip():
    return (f'<rect x="0" y="{STRIP_TOP - 3}" width="{WIDTH}" height="3" fill="{s.hexc(RIM)}"/>'
            f'<rect x="0" y="{STRIP_TOP}" width="{WIDTH}" height="{HEIGHT - STRIP_TOP}" '
            f'fill="{s.hexc(BLUE)}"/>')


def scene():
    left, top, right, bottom = PLATE
    return "".join([
        '<rect width="640" height="480" fill="url(#sky)"/>',
        bopening.rays(320, 80),
        s.cloud(92, 150, 150, 31, shade="#d0e2f6"),
        s.cloud(560, 132, 160, 32, shade="#d0e2f6"),
        s.cloud(600, 36, 100, 33, shade="#d8e8f8", opacity=0.9),
        s.cloud(44, 34, 90, 34, shade="#d8e8f8", opacity=0.9),
        s.far_balloon(178, 150, 9, "#ffd23a", "#fff0a0"),
        s.far_balloon(470, 160, 7, "#ec2f3a", "#ff9a9a"),
        bopening.hills(),
        sides(),
        bopening.plate(left, top, right, bottom, 14),
        strip(),
        title_letters.title(150, 14, 88, 0.92, width=18.0),
        bopening.sparkle(128, 40, 8), bopening.sparkle(514, 24, 7),
        bopening.sparkle(520, 150, 5, "#fff4a0"), bopening.sparkle(120, 124, 5),
    ])


def build():
    return bopening.render(scene(), bopening.defs(rays_y=80) + pieces.gradients())


if __name__ == "__main__":
    indexed.save_bmp(build(), sys.argv[1])

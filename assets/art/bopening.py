"""Draws BOPENING, the title screen: the title ケリモⅡ in balloon letters over a sunny sky,
rolling hills below, and blue plates for the texts the game writes on it.

The game draws its texts in black or red on blue (0, 0, 255) boxes: the three difficulty labels
at (200, 280), (200, 320) and (200, 360), the credit line at (460, 220) and the key help at
(240, 460). The plates behind them are the very same blue, so the boxes melt into them.
Six balloons rise over the whole screen. Usage: bopening.py OUTPUT.bmp
"""
import math
import sys

import scenery as s
import title_letters
from kit import indexed, svg

WIDTH, HEIGHT = 640, 480
BLUE = (0, 0, 255)
PLATE_RIM = (255, 255, 255)
SKY = [(0.0, (52, 128, 226)), (0.5, (120, 190, 246)), (1.0, (206, 238, 255))]


def rays(cx, cy, count=18):
    parts = []
    for i in range(count):
        a0 = math.radians(360.0 * i / count)
        a1 = math.radians(360.0 * (i + 0.5) / count)
        r = 700
        parts.append(f'<path d="M{cx},{cy} L{cx + r * math.cos(a0):.1f},{cy + r * math.sin(a0):.1f} '
                     f'L{cx + r * math.cos(a1):.1f},{cy + r * math.sin(a1):.1f} Z"/>')
    return f'<g fill="url(#rayFade)">{"".join(parts)}</g>'


def hills():
    return (
        '<path d="M0,392 C90,360 170,372 250,394 C330,414 420,356 520,366 C580,372 620,384 640,392 '
        'L640,480 L0,480 Z" fill="#7cc47a"/>'
        '<path d="M0,420 C110,396 200,402 300,424 C400,446 500,404 640,414 L640,480 L0,480 Z" '
        'fill="url(#hill)"/>'
        + "".join(tree(x, y, r) for x, y, r in ((34, 408, 11), (58, 414, 8), (598, 402, 12),
                                                (622, 410, 8), (130, 424, 7), (520, 420, 9))))


def tree(x, y, r):
    return (f'<rect x="{x - 1.5}" y="{y}" width="3" height="{r * 1.1:.1f}" fill="#7a4a22"/>'
            f'<circle cx="{x}" cy="{y - r * 0.3:.1f}" r="{r}" fill="#2f8f3f"/>'
            f'<circle cx="{x - r * 0.3:.1f}" cy="{y - r * 0.6:.1f}" r="{r * 0.5:.1f}" fill="#5fc060"/>')


def plate(left, top, right, bottom, radius):
    """A blue plate with a white rim and a soft shadow, for texts on blue boxes."""
    blue, rim = s.hexc(BLUE), s.hexc(PLATE_RIM)
    return (f'<rect x="{left + 4}" y="{top + 5}" width="{right - left}" height="{bottom - top}" '
            f'rx="{radius}" fill="#10205a" fill-opacity="0.35" filter="url(#soft)"/>'
            f'<rect x="{left - 3}" y="{top - 3}" width="{right - left + 6}" height="{bottom - top + 6}" '
            f'rx="{radius + 3}" fill="{rim}"/>'
            f'<rect x="{left}" y="{top}" width="{right - left}" height="{bottom - top}" '
            f'rx="{radius}" fill="{blue}"/>')


def sparkle(x, y, size, colour="#ffffff"):
    return (f'<path d="M{x},{y - size} Q{x},{y} {x + size},{y} Q{x},{y} {x},{y + size} '
            f'Q{x},{y} {x - size},{y} Q{x},{y} {x},{y - size} Z" fill="{colour}"/>')


def scene():
    parts = ['<rect width="640" height="480" fill="url(#sky)"/>',
             rays(320, 110),
             s.cloud(80, 250, 150, 21, shade="#d0e2f6"),
             s.cloud(560, 300, 170, 22, shade="#d0e2f6"),
             s.cloud(600, 70, 110, 23, shade="#d8e8f8", opacity=0.9),
             s.cloud(40, 40, 90, 24, shade="#d8e8f8", opacity=0.9),
             s.hot_air_balloon(574, 346, 15),
             hills(),
             # the plates for the game's texts
             plate(186, 270, 486, 386, 12),
             plate(452, 214, 660, 242, 10),
             f'<rect x="0" y="453" width="640" height="3" fill="{s.hexc(PLATE_RIM)}"/>'
             f'<rect x="0" y="456" width="640" height="24" fill="{s.hexc(BLUE)}"/>',
             title_letters.title(62, 22, 130, 1.32),
             sparkle(48, 36, 9), sparkle(598, 150, 8), sparkle(590, 40, 5),
             sparkle(36, 168, 6), sparkle(312, 186, 5, "#fff4a0")]
    return "".join(parts)


def defs(rays_y=110):
    """The sky, the hills' and the rays' gradients (the rays centred at (320, rays_y)), the soft
    shadow and the title letters' gradients."""
    return (s.vertical_gradient("sky", SKY)
            + s.vertical_gradient("hill", [(0, (92, 196, 84)), (1, (44, 140, 60))])
            + f'<radialGradient id="rayFade" gradientUnits="userSpaceOnUse" cx="320" cy="{rays_y}" r="420">'
              '<stop offset="0" stop-color="#ffffff" stop-opacity="0.3"/>'
              '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>'
            + '<filter id="soft" x="-10%" y="-10%" width="120%" height="130%">'
              '<feGaussianBlur stdDeviation="3"/></filter>'
            + title_letters.gradients())


def render(scene_svg, defs_svg):
    """A 640x480 picture in 256 colours, black kept for transparency and the plates' blue and rim
    kept exact."""
    rgb = svg.render(svg.document(WIDTH, HEIGHT, scene_svg, defs_svg), WIDTH, HEIGHT).convert("RGB")
    exact = [BLUE, PLATE_RIM]
    return indexed.dithered(rgb, reserved=[(0, 0, 0)] + exact, exact_colours=exact)


def build():
    return render(scene(), defs())


if __name__ == "__main__":
    indexed.save_bmp(build(), sys.argv[1])

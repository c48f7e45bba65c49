"""Draws BFUNE, the play background of the easy game: a sailing ship on a calm sea at sunset,
gulls overhead. Usage: bfune.py OUTPUT.bmp
"""
import random
import sys

import play_frame
import scenery as s
from kit import indexed

HORIZON = 340
SKY = [(0.0, (44, 32, 96)), (0.35, (128, 58, 120)), (0.7, (236, 110, 96)), (1.0, (255, 188, 96))]


def waves(seed, top, bottom, left, right):
    """Short strokes of light on the water, denser and brighter in the sun's path."""
    rng = random.Random(seed)
    parts = []
    for _ in range(260):
        y = rng.uniform(top + 2, bottom)
        depth = (y - top) / (bottom - top)
        x = rng.uniform(left, right)
        near_sun = abs(x - 560) < 30 + 60 * depth
        length = rng.uniform(6, 14) * (0.6 + depth)
        colour = "#ffd88a" if near_sun else rng.choice(["#f0a0a8", "#8a7cc8", "#c890c0"])
        alpha = (0.9 if near_sun else 0.5) * (1.0 - 0.4 * depth)
        parts.append(f'<rect x="{x:.1f}" y="{y:.1f}" width="{length:.1f}" height="1.4" rx="0.7" '
                     f'fill="{colour}" fill-opacity="{alpha:.2f}"/>')
    return "".join(parts)


def streak_cloud(x, y, width, colour, alpha):
    return (f'<rect x="{x}" y="{y}" width="{width}" height="7" rx="3.5" fill="{colour}" '
            f'fill-opacity="{alpha}"/>'
            f'<rect x="{x + width * 0.15:.1f}" y="{y - 5}" width="{width * 0.55:.1f}" height="7" '
            f'rx="3.5" fill="{colour}" fill-opacity="{alpha}"/>')


def scene():
    parts = ['<rect width="640" height="480" fill="url(#sky)"/>',
             s.stars(501, 40, (0, 0, 640, 120), big_share=0.05, dim=(0.3, 0.8)),
             '<circle cx="560" cy="330" r="120" fill="url(#sunGlow)"/>',
             '<circle cx="560" cy="332" r="38" fill="url(#sun)"/>',
             streak_cloud(470, 96, 150, "#ffb0a0", 0.55),
             streak_cloud(520, 250, 120, "#ffd0a0", 0.6),
             streak_cloud(380, 280, 90, "#ff9c98", 0.5),
             streak_cloud(540, 300, 100, "#ffe0b0", 0.5),
             # the sea, and the sun's path on it
             f'<rect x="0" y="{HORIZON}" width="640" height="{480 - HORIZON}" fill="url(#sea)"/>',
             f'<path d="M540,{HORIZON} L580,{HORIZON} L620,480 L500,480 Z" fill="url(#path)" '
             f'filter="url(#blur)"/>',
             waves(502, HORIZON, 480, 350, 640),
             s.sailing_ship(440, HORIZON + 8, 0.95, "#3a1e36", "#ffe8c8", "#c88a78", "#2a1228"),
             # its reflection
             f'<path d="M392,{HORIZON + 12} L500,{HORIZON + 12} L490,{HORIZON + 26} L400,{HORIZON + 26} Z" '
             f'fill="#2a1a40" fill-opacity="0.45"/>',
             s.gull(540, 170, 7, "#3a1e36"), s.gull(560, 160, 5, "#3a1e36"),
             s.gull(600, 190, 6, "#3a1e36"), s.gull(520, 214, 4, "#3a1e36")]
    return "".join(parts)


def field():
    """Under the sea: deep water with slanting light from above and a few bubbles."""
    rays = "".join(
        f'<path d="M{x},20 L{x + w},20 L{x + w - 90},460 L{x - 90},460 Z"/>'
        for x, w in ((60, 30), (150, 18), (230, 40), (310, 22)))
    rng = random.Random(503)
    bubbles = "".join(
        f'<circle cx="{rng.uniform(30, 330):.1f}" cy="{rng.uniform(40, 450):.1f}" '
        f'r="{rng.uniform(1.5, 3.5):.1f}"/>' for _ in range(16))
    return ('<rect x="20" y="20" width="320" height="440" fill="url(#water)"/>'
            f'<g fill="#6ab0d8" fill-opacity="0.06">{rays}</g>'
            f'<g fill="none" stroke="#7ac0e0" stroke-opacity="0.16" stroke-width="1">{bubbles}</g>'
            + play_frame.field_grid("#1f4c6a"))


def defs():
    return (s.vertical_gradient("sky", SKY)
            + s.vertical_gradient("sea", [(0, (120, 70, 130)), (0.25, (64, 48, 112)), (1, (22, 22, 70))])
            + s.vertical_gradient("water", [(0, (16, 52, 84)), (1, (8, 24, 50))])
            + '<linearGradient id="path" x1="0" y1="0" x2="0" y2="1">'
              '<stop offset="0" stop-color="#ffd070" stop-opacity="0.7"/>'
              '<stop offset="1" stop-color="#ffa060" stop-opacity="0.05"/></linearGradient>'
            + '<filter id="blur" x="-20%" y="-5%" width="140%" height="110%">'
              '<feGaussianBlur stdDeviation="6 2"/></filter>'
            + '<radialGradient id="sun" cx="0.5" cy="0.45" r="0.6">'
              '<stop offset="0" stop-color="#fffbe0"/><stop offset="0.6" stop-color="#ffe27a"/>'
              '<stop offset="1" stop-color="#ffab3a"/></radialGradient>'
            + '<radialGradient id="sunGlow"><stop offset="0.25" stop-color="#ffe2a0" stop-opacity="0.6"/>'
              '<stop offset="1" stop-color="#ffb070" stop-opacity="0"/></radialGradient>')


def build():
    return play_frame.build(play_frame.picture(scene(), field(), defs(), "#0e2c4e", "#f78e1e"))


if __name__ == "__main__":
    indexed.save_bmp(build(), sys.argv[1])

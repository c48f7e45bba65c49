"""Draws BCRI, the play background of the hard game: a city at night under a big moon, with
balloons drifting among the stars. Usage: bcri.py OUTPUT.bmp
"""
import sys

import play_frame
import scenery as s
from kit import indexed

SKY = [(0.0, (8, 9, 34)), (0.45, (30, 22, 78)), (0.78, (92, 40, 118)), (1.0, (170, 70, 120))]


def scene():
    parts = ['<rect width="640" height="480" fill="url(#sky)"/>',
             s.stars(301, 170, (0, 0, 640, 330), big_share=0.1),
             # the moon with its halo
             '<circle cx="574" cy="58" r="70" fill="url(#halo)"/>',
             '<circle cx="574" cy="58" r="32" fill="url(#moon)"/>',
             '<g fill="#d9cfa6" fill-opacity="0.55"><circle cx="564" cy="50" r="6"/>'
             '<circle cx="584" cy="70" r="4.5"/><circle cx="586" cy="44" r="3"/>'
             '<circle cx="560" cy="72" r="2.5"/></g>',
             # balloons far away in the night sky, lit by the moon
             s.far_balloon(536, 150, 16, "#d84a66", "#ffc0cc"),
             s.far_balloon(612, 196, 12, "#4a82d0", "#c0dcff"),
             s.far_balloon(515, 236, 10, "#9455c8", "#e4c4ff"),
             s.far_balloon(600, 118, 9, "#3aa85a", "#b0f0c0"),
             # a shooting star
             '<path d="M372,276 L436,250" stroke="url(#meteor)" stroke-width="1.6" '
             'stroke-linecap="round"/><circle cx="436" cy="250" r="1.6" fill="#ffffff"/>',
             # a glow over the city
             '<rect x="0" y="250" width="640" height="230" fill="url(#glow)"/>',
             s.skyline(11, 352, 640, 480, (150, 215), (26, 44), "#3a2a6a",
                       ["#6a5aa8", "#8a78c0"], 0.35, window=(2, 3), gap=(4, 5)),
             s.skyline(12, 350, 640, 480, (90, 170), (30, 52), "#251b4a",
                       ["#ffd27a", "#ffe6a8", "#9ee6ff"], 0.45, roof_light="#5a4a90"),
             s.skyline(13, 346, 640, 480, (40, 95), (36, 60), "#140f2c",
                       ["#ffc45a", "#ffe08a", "#ff9ec4"], 0.55, roof_light="#3a2f66",
                       window=(4, 5), gap=(5, 6)),
             neon_signs(),
             # the skyline also runs along the bottom edge under the field's frame
             s.skyline(14, 0, 352, 480, (20, 40), (30, 50), "#140f2c", ["#ffc45a"], 0.4)]
    return "".join(parts)


def neon_signs():
    """A few glowing signs on the near buildings: a heart, a balloon and a stripe."""
    glow = 'filter="url(#neonGlow)"'
    heart = ("M0,5 C-2,3.4 -6,1 -6,-2 C-6,-4.6 -3,-6 0,-3 C3,-6 6,-4.6 6,-2 C6,1 2,3.4 0,5 Z")
    return (f'<g fill="none" stroke-linejoin="round">'
            f'<path d="{heart}" transform="translate(414,430) scale(1.3)" stroke="#ff5ab4" '
            f'stroke-width="4" stroke-opacity="0.5" {glow}/>'
            f'<path d="{heart}" transform="translate(414,430) scale(1.3)" stroke="#ffb0dc" '
            f'stroke-width="1.4"/>'
            f'<ellipse cx="560" cy="418" rx="6" ry="7.5" stroke="#3ad8ff" stroke-width="4" '
            f'stroke-opacity="0.5" {glow}/>'
            f'<ellipse cx="560" cy="418" rx="6" ry="7.5" stroke="#b8f4ff" stroke-width="1.4"/>'
            f'<path d="M560,425.5 q-2,4 1,8" stroke="#b8f4ff" stroke-width="1.2"/>'
            f'<path d="M470,452 H508" stroke="#ffd23a" stroke-width="4" stroke-opacity="0.5" {glow}/>'
            f'<path d="M470,452 H508" stroke="#fff2b0" stroke-width="1.4"/></g>')


def field():
    """Looking out of a dark window: the night and the city's outline, very faint."""
    return ('<rect x="20" y="20" width="320" height="440" fill="url(#fieldSky)"/>'
            + s.stars(302, 40, (22, 22, 338, 300), colour="#8a90c8", big_share=0.0, dim=(0.2, 0.45))
            + s.skyline(15, 20, 340, 460, (30, 110), (30, 60), "#1d1a44", ["#2a2650"], 0.3,
                        masts=False)
            + play_frame.field_grid("#2c2c5e"))


def defs():
    return (s.vertical_gradient("sky", SKY)
            + s.vertical_gradient("fieldSky", [(0, (14, 14, 42)), (1, (24, 20, 58))])
            + '<radialGradient id="moon" cx="0.4" cy="0.38" r="0.7">'
              '<stop offset="0" stop-color="#fffbe6"/><stop offset="1" stop-color="#f3df9e"/>'
              '</radialGradient>'
            + '<radialGradient id="halo"><stop offset="0.4" stop-color="#fff0b0" stop-opacity="0.35"/>'
              '<stop offset="1" stop-color="#fff0b0" stop-opacity="0"/></radialGradient>'
            + '<linearGradient id="glow" x1="0" y1="0" x2="0" y2="1">'
              '<stop offset="0" stop-color="#ff7ab0" stop-opacity="0"/>'
              '<stop offset="1" stop-color="#ff7ab0" stop-opacity="0.35"/></linearGradient>'
            + '<linearGradient id="meteor" x1="0" y1="0" x2="1" y2="0">'
              '<stop offset="0" stop-color="#ffffff" stop-opacity="0"/>'
              '<stop offset="1" stop-color="#ffffff" stop-opacity="0.9"/></linearGradient>'
            + '<filter id="neonGlow" x="-50%" y="-50%" width="200%" height="200%">'
              '<feGaussianBlur stdDeviation="2"/></filter>')


def build():
    return play_frame.build(play_frame.picture(scene(), field(), defs(), "#17153e", "#f78e1e"))


if __name__ == "__main__":
    indexed.save_bmp(build(), sys.argv[1])

"""Draws BGIYA, the play background of the normal game: a clockwork sky, brass gears turning
among the clouds and a hot-air balloon drifting by. Usage: bgiya.py OUTPUT.bmp
"""
import sys

import play_frame
import scenery as s
from kit import indexed

SKY = [(0.0, (58, 118, 210)), (0.55, (122, 182, 238)), (1.0, (214, 236, 250))]
BRASS = "url(#brass)"
RIM = "#6b4410"
FACE = "#f5cf6a"


def scene():
    parts = ['<rect width="640" height="480" fill="url(#sky)"/>',
             # faint gears far away in the haze
             f'<g fill="#ffffff" fill-opacity="0.16"><path fill-rule="evenodd" '
             f'd="{s.gear_path(520, 330, 150, 28, hole=60)}"/>'
             f'<path fill-rule="evenodd" d="{s.gear_path(605, 92, 70, 16, hole=26)}"/></g>',
             s.cloud(580, 150, 150, 5, opacity=0.95),
             s.cloud(430, 300, 170, 6, shade="#c4d4ea"),
             s.hot_air_balloon(560, 218, 22),
             # the big gears in front, meshing
             s.gear(590, 430, 96, 20, 4, BRASS, RIM, FACE, spokes=6),
             s.gear(455, 385, 58, 12, 11, BRASS, RIM, FACE, spokes=5),
             s.gear(410, 314, 34, 9, 2, BRASS, RIM, FACE, spokes=4),
             s.cloud(560, 492, 200, 7, opacity=0.97),
             s.cloud(380, 488, 120, 8),
             s.cloud(625, 20, 90, 9, opacity=0.9),
             s.gull(520, 120, 6, "#3a4a6a"), s.gull(537, 112, 4.5, "#3a4a6a")]
    return "".join(parts)


def field():
    """A deep evening sky with the shadows of slow gears behind the glass."""
    return ('<rect x="20" y="20" width="320" height="440" fill="url(#fieldSky)"/>'
            f'<g fill="#ffffff" fill-opacity="0.045"><path fill-rule="evenodd" '
            f'd="{s.gear_path(250, 370, 130, 24, hole=50)}"/>'
            f'<path fill-rule="evenodd" d="{s.gear_path(80, 140, 80, 16, hole=28)}"/></g>'
            + play_frame.field_grid("#2d4e6e"))


def defs():
    return (s.vertical_gradient("sky", SKY)
            + s.vertical_gradient("fieldSky", [(0, (16, 34, 60)), (1, (22, 46, 72))])
            + '<linearGradient id="brass" x1="0" y1="0" x2="1" y2="1">'
              '<stop offset="0" stop-color="#ffe08a"/><stop offset="0.5" stop-color="#d8a23a"/>'
              '<stop offset="1" stop-color="#9a6418"/></linearGradient>')


def build():
    return play_frame.build(play_frame.picture(scene(), field(), defs(), "#163150", "#f78e1e"))


if __name__ == "__main__":
    indexed.save_bmp(build(), sys.argv[1])

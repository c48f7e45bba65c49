"""Draws BRANK, the ranking screen: the title line, a yellow grid of ten rows with column
headings and row numbers, on a dark ground that suits the game's white-on-black row texts.

The grid lines stand exactly where the game expects them: vertical at x = 20, 60, 193, 474,
571, 620 and horizontal at y = 35 and every 40 pixels from 70 to 470. The game writes each row's
name, date, score and count at x 64, 198, 480 and 577, 20 pixels below the row's top line.
Usage: brank.py OUTPUT.bmp
"""
import sys

import scenery as s
from kit import indexed, svg

WIDTH, HEIGHT = 640, 480
GRID_X = [20, 60, 193, 474, 571, 620]
GRID_Y = [35] + list(range(70, 471, 40))
YELLOW = (255, 226, 48)
HEADINGS = [(40, "No."), (126, "NAME"), (333, "DATE &amp; TIME"), (522, "SCORE"), (595, "POPS")]
MEDALS = {0: ("#fff3a0", "#f2b81c", "#8a5a00"), 1: ("#ffffff", "#c4ccd8", "#5a6270"),
          2: ("#ffd2a8", "#d2823c", "#6e3810")}


def background():
    return ('<rect width="640" height="480" fill="url(#night)"/>'
            + s.stars(701, 90, (0, 0, 640, 480), big_share=0.08, dim=(0.25, 0.7))
            # distant balloons along both sides
            + s.far_balloon(8, 200, 12, "#8a2a48", "#d07a90")
            + s.far_balloon(631, 330, 11, "#2a5a9a", "#80a8e0")
            + s.far_balloon(9, 420, 9, "#6a3a9a", "#b08ae0"))


def title():
    text = ('<text x="320" y="29" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" '
            'font-size="27" letter-spacing="3" {extra}>HIGH SCORES</text>')
    return (text.format(extra='fill="none" stroke="#1a0c34" stroke-width="6" stroke-linejoin="round"')
            + text.format(extra='fill="url(#gold)"')
            + "".join(f'<g transform="translate({x},17)">{badge}</g>'
                      for x, badge in ((138, _balloon_badge("#ec2f3a", "#ff9c9c")),
                                       (502, _balloon_badge("#2f86f2", "#a6d2ff")))))


def _balloon_badge(body, light):
    return (f'<path d="M0,9 q-2,4 1,8" fill="none" stroke="#e0d8f0" stroke-width="1"/>'
            f'<ellipse cx="0" cy="0" rx="8" ry="9.5" fill="{body}" stroke="#1a0c34" stroke-width="1.2"/>'
            f'<ellipse cx="-3" cy="-3.5" rx="1.8" ry="3" fill="{light}" transform="rotate(25)"/>')


def table():
    left, right = GRID_X[0], GRID_X[-1]
    parts = [f'<rect x="{left}" y="35" width="{right - left}" height="35" fill="url(#heading)"/>']
    for i in range(10):
        top = 70 + 40 * i
        fill = "#120e30" if i % 2 == 0 else "#1c163e"
        parts.append(f'<rect x="{left}" y="{top}" width="{right - left}" height="40" fill="{fill}"/>')
    parts.append(f'<rect x="{left}" y="70" width="40" height="400" fill="#2a1c52"/>')
    for x, heading in HEADINGS:
        parts.append(f'<text x="{x}" y="58" text-anchor="middle" font-family="DejaVu Sans" '
                     f'font-weight="bold" font-size="14" fill="#ffe9a0">{heading}</text>')
    for i in range(10):
        label = "X" if i == 9 else str(i + 1)
        cy = 70 + 40 * i + 21
        if i in MEDALS:
            light, base, dark = MEDALS[i]
            parts.append(f'<circle cx="40" cy="{cy}" r="13" fill="{base}" stroke="{dark}" stroke-width="2"/>'
                         f'<circle cx="40" cy="{cy}" r="9.5" fill="none" stroke="{light}" '
                         'stroke-width="1.5"/>'
                         f'<text x="40" y="{cy + 6}" text-anchor="middle" font-family="DejaVu Sans" '
                         f'font-weight="bold" font-size="16" fill="{dark}">{label}</text>')
        else:
            parts.append(f'<text x="40" y="{cy + 7}" text-anchor="middle" font-family="DejaVu Sans" '
                         f'font-weight="bold" font-size="19" fill="#ffe9a0" stroke="#3a2060" '
                         f'stroke-width="0.6">{label}</text>')
    # the grid itself, one pixel wide, exactly on its lines
    yellow = s.hexc(YELLOW)
    grid = [f'<rect x="{x}" y="{GRID_Y[0]}" width="1" height="{GRID_Y[-1] - GRID_Y[0] + 1}"/>'
            for x in GRID_X]
    grid += [f'<rect x="{left}" y="{y}" width="{right - left + 1}" height="1"/>' for y in GRID_Y]
    parts.append(f'<g fill="{yellow}" shape-rendering="crispEdges">{"".join(grid)}</g>')
    return "".join(parts)


def defs():
    return (s.vertical_gradient("night", [(0, (26, 14, 62)), (1, (52, 22, 84))])
            + s.vertical_gradient("heading", [(0, (96, 48, 150)), (1, (58, 28, 104))])
            + '<linearGradient id="gold" x1="0" y1="0" x2="0" y2="1">'
              '<stop offset="0.15" stop-color="#fff6b0"/><stop offset="0.55" stop-color="#ffd23a"/>'
              '<stop offset="1" stop-color="#e88a10"/></linearGradient>')


def build():
    document = svg.document(WIDTH, HEIGHT, background() + title() + table(), defs())
    rgb = svg.render(document, WIDTH, HEIGHT).convert("RGB")
    return indexed.dithered(rgb, reserved=[(0, 0, 0), YELLOW], exact_colours=[YELLOW])


if __name__ == "__main__":
    indexed.save_bmp(build(), sys.argv[1])

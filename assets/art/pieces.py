"""The game's pieces as SVG drawings: balloons, pins, the flask and the pop.

Each drawing fills one 40×40 tile with (0, 0) its top-left corner and keeps a clear pixel at
every edge. The four colours also differ in shape, for players who cannot tell the colours
apart: red hearts, green clubs, blue diamonds, purple stars, on the balloon and on the pin's head.
"""
import math

# Colour number (1 red, 2 green, 3 blue, 4 purple) -> shades from light to the outline.
COLOURS = {
    1: {"name": "red", "light": "#ff9c9c", "base": "#ec2f3a", "dark": "#a8101f", "line": "#58101a"},
    2: {"name": "green", "light": "#a6f5a2", "base": "#34be45", "dark": "#177a25", "line": "#0d4216"},
    3: {"name": "blue", "light": "#a6d2ff", "base": "#2f86f2", "dark": "#1549b0", "line": "#0c2260"},
    4: {"name": "purple", "light": "#efb0ff", "base": "#b34be6", "dark": "#6c1fa3", "line": "#3a0f5c"},
}
MARKS = {1: "heart", 2: "club", 3: "diamond", 4: "star"}


def _star_points(outer, inner, points=5, turn=-90.0, drop=0.0):
    coords = []
    for i in range(points * 2):
        radius = outer if i % 2 == 0 else inner
        angle = math.radians(turn + i * 180.0 / points)
        coords.append(f"{radius * math.cos(angle):.2f},{radius * math.sin(angle) + drop:.2f}")
    return "M" + " L".join(coords) + " Z"


# Mark shapes in a box from -10 to 10 around the origin, as lists of SVG elements.
_SHAPES = {
    "heart": ['<path d="M0,9 C-4,5.6 -10,1.6 -10,-3.4 C-10,-7.6 -6.2,-10 -3,-8.6 '
              'C-1.5,-7.9 -0.5,-6.6 0,-5.4 C0.5,-6.6 1.5,-7.9 3,-8.6 '
              'C6.2,-10 10,-7.6 10,-3.4 C10,1.6 4,5.6 0,9 Z"/>'],
    "club": ['<circle cx="0" cy="-4.6" r="4.4"/>', '<circle cx="-4.9" cy="1.6" r="4.4"/>',
             '<circle cx="4.9" cy="1.6" r="4.4"/>', '<path d="M-1.3,0 L1.3,0 L3.2,9.4 L-3.2,9.4 Z"/>'],
    "diamond": ['<path d="M0,-10 L7.6,0 L0,10 L-7.6,0 Z"/>'],
    # A five-pointed star is taller above its centre than below: it is dropped a little.
    "star": [f'<path d="{_star_points(10.2, 4.3, drop=1.0)}"/>'],
}


def mark(colour, cx, cy, size, fill, line, width):
    """The colour's shape, `size` pixels high, centred at (cx, cy), with an outline drawn as one
    piece around the whole shape (the outline first, the fill over it)."""
    shape = "".join(_SHAPES[MARKS[colour]])
    scale = size / 20.0
    stroke = width / scale
    return (f'<g transform="translate({cx},{cy}) scale({scale:.4f})">'
            f'<g fill="{line}" stroke="{line}" stroke-width="{2 * stroke:.3f}" '
            f'stroke-linejoin="round">{shape}</g>'
            f'<g fill="{fill}">{shape}</g></g>')


def gradients():
    """Shared <defs>: shading of each colour, the needle's metal, the flask's glass and liquid."""
    parts = []
    for number, c in COLOURS.items():
        parts.append(
            f'<radialGradient id="body{number}" cx="0.38" cy="0.32" r="0.75">'
            f'<stop offset="0" stop-color="{c["light"]}"/>'
            f'<stop offset="0.45" stop-color="{c["base"]}"/>'
            f'<stop offset="1" stop-color="{c["dark"]}"/></radialGradient>')
    parts.append(
        '<linearGradient id="metal" x1="0" y1="0" x2="1" y2="0">'
        '<stop offset="0" stop-color="#8d94a3"/><stop offset="0.45" stop-color="#ffffff"/>'
        '<stop offset="1" stop-color="#a3aab8"/></linearGradient>')
    parts.append(
        '<linearGradient id="brass" x1="0" y1="0" x2="1" y2="0">'
        '<stop offset="0" stop-color="#b07a1a"/><stop offset="0.45" stop-color="#ffe08a"/>'
        '<stop offset="1" stop-color="#c08a24"/></linearGradient>')
    parts.append(
        '<radialGradient id="glass" cx="0.35" cy="0.35" r="0.8">'
        '<stop offset="0" stop-color="#5d8fa6"/><stop offset="1" stop-color="#23465a"/>'
        '</radialGradient>')
    parts.append(
        '<linearGradient id="liquid" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#fff27a"/><stop offset="0.5" stop-color="#ffc21f"/>'
        '<stop offset="1" stop-color="#e07b0c"/></linearGradient>')
    parts.append(
        '<radialGradient id="burst" cx="0.5" cy="0.5" r="0.5">'
        '<stop offset="0" stop-color="#ffffff"/><stop offset="0.35" stop-color="#fff7a0"/>'
        '<stop offset="0.75" stop-color="#ffb52e"/><stop offset="1" stop-color="#ff7a1a"/>'
        '</radialGradient>')
    return "".join(parts)


def balloon(colour):
    c = COLOURS[colour]
    return (
        # the string's stub and the knot
        f'<path d="M20,35.6 C18.2,36.6 21.6,37.6 19.6,38.6" fill="none" stroke="#e6e6e6" '
        f'stroke-width="1.3" stroke-linecap="round"/>'
        f'<path d="M16.8,36.6 L23.2,36.6 L20,32.2 Z" fill="{c["dark"]}" stroke="{c["line"]}" '
        f'stroke-width="1.2" stroke-linejoin="round"/>'
        # the body, a little narrower at the bottom
        f'<path d="M20,1.6 C29.6,1.6 36,8.6 36,17.2 C36,26.4 27.4,33 20,34.4 '
        f'C12.6,33 4,26.4 4,17.2 C4,8.6 10.4,1.6 20,1.6 Z" fill="url(#body{colour})" '
        f'stroke="{c["line"]}" stroke-width="1.6"/>'
        # the shine
        f'<ellipse cx="12.6" cy="10" rx="2.6" ry="5" transform="rotate(32 12.6 10)" '
        f'fill="#ffffff" fill-opacity="0.85"/>'
        f'<circle cx="9.6" cy="17.4" r="1.3" fill="#ffffff" fill-opacity="0.8"/>'
        + mark(colour, 20.6, 19.2, 14, "#ffffff", c["line"], 1.3)
    )


def _needle():
    """The pin without its head, pointing down, around the origin."""
    return (
        '<path d="M-1.7,-5 L1.7,-5 L1.25,11.5 L0,18.5 L-1.25,11.5 Z" fill="url(#metal)" '
        'stroke="#4b505e" stroke-width="0.9" stroke-linejoin="round"/>'
        '<rect x="-3.4" y="-7.6" width="6.8" height="3.6" rx="1.2" fill="url(#brass)" '
        'stroke="#5a3c0c" stroke-width="0.9"/>'
    )


def _pin_head(colour, cx, cy, size=17.0):
    c = COLOURS[colour]
    return (mark(colour, cx, cy, size, c["base"], c["line"], 1.4)
            + mark(colour, cx - size * 0.12, cy - size * 0.12, size * 0.42, c["light"], c["light"], 0)
            + f'<circle cx="{cx - size * 0.2:.2f}" cy="{cy - size * 0.22:.2f}" r="1.3" fill="#ffffff"/>')


# Flight directions -> (dx, dy) on the screen, y downwards.
DIRECTIONS = {
    "down": (0, 1), "up": (0, -1), "up-left": (-1, -1), "left": (-1, 0), "down-left": (-1, 1),
    "up-right": (1, -1), "right": (1, 0), "down-right": (1, 1),
}


def pin(colour, direction="down"):
    """A pin pointing where it goes; the resting pin points down. The needle turns with the
    direction while the head stays upright, so the shape of its colour reads the same way."""
    dx, dy = DIRECTIONS[direction]
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    angle = math.degrees(math.atan2(uy, ux)) - 90.0
    # Along a diagonal the tile has room for a longer pin.
    reach = 1.0 if dx == 0 or dy == 0 else 1.2
    head_x, head_y = 20 - ux * 10.3 * reach, 20 - uy * 10.3 * reach
    return (f'<g transform="translate(20,20) rotate({angle:.1f}) scale({reach:.3f})">'
            f'{_needle()}</g>' + _pin_head(colour, head_x, head_y, 15.6))


def flask():
    """A round-bottomed glass flask of bubbling golden liquid."""
    bulb = "M16.2,13 L16.2,16.2 C10.4,18 7,22.4 7,27 C7,33.4 12.8,38 20,38 C27.2,38 33,33.4 " \
           "33,27 C33,22.4 29.6,18 23.8,16.2 L23.8,13 Z"
    liquid = "M8.2,25 C12,23.2 16,26.4 20,24.8 C24,23.2 28,26.2 31.8,25 C32.4,26 32.6,26.6 " \
             "32.6,27.4 C32.6,33 27,37 20,37 C13,37 7.4,33 7.4,27.4 C7.4,26.6 7.6,25.8 8.2,25 Z"
    return (
        f'<path d="{bulb}" fill="url(#glass)" stroke="#15303e" stroke-width="2.6" '
        f'stroke-linejoin="round"/>'
        f'<path d="{liquid}" fill="url(#liquid)"/>'
        f'<path d="{bulb}" fill="none" stroke="#d8f1ff" stroke-width="1.1" stroke-linejoin="round"/>'
        # the neck's rim
        '<rect x="14" y="9.6" width="12" height="4" rx="1.6" fill="#cfeaf7" stroke="#15303e" '
        'stroke-width="1.2"/>'
        # bubbles in the liquid and rising out of the neck
        '<circle cx="14" cy="31" r="2.1" fill="#fffbe0" stroke="#c46a08" stroke-width="0.8"/>'
        '<circle cx="23.5" cy="29.5" r="1.5" fill="#fffbe0" stroke="#c46a08" stroke-width="0.7"/>'
        '<circle cx="19" cy="34.2" r="1.2" fill="#fffbe0"/>'
        '<circle cx="27" cy="33" r="1.1" fill="#fffbe0"/>'
        '<circle cx="20.2" cy="19.6" r="1.5" fill="#fff3a8" stroke="#7c5a10" stroke-width="0.6"/>'
        '<circle cx="17.4" cy="5.8" r="2.3" fill="#fff3a8" stroke="#8a5c0c" stroke-width="0.9"/>'
        '<circle cx="23.4" cy="3.2" r="1.6" fill="#fff3a8" stroke="#8a5c0c" stroke-width="0.8"/>'
        # the glass's shine
        '<path d="M10.6,25 C10.8,22.4 12.6,20.4 14.8,19.4" fill="none" stroke="#ffffff" '
        'stroke-width="1.6" stroke-linecap="round"/>'
    )


def pop():
    """A burst: a ragged star of light with scraps of rubber flying off."""
    spikes = []
    radii = [17.0, 8.5, 15.5, 9.0, 17.5, 8.0, 14.5, 9.0, 17.0, 8.5, 15.0, 9.0, 17.5, 8.0, 14.0, 9.0]
    for i, radius in enumerate(radii):
        angle = math.radians(-90 + i * 360.0 / len(radii) + (6 if i % 4 == 1 else 0))
        spikes.append(f"{20 + radius * math.cos(angle):.2f},{20 + radius * math.sin(angle):.2f}")
    star = "M" + " L".join(spikes) + " Z"
    inner = _star_points(7.5, 3.6, 6, -75).replace("M", "M")
    scraps = []
    for (x, y, turn, colour) in ((5, 6.5, 20, 1), (34.5, 6, -30, 3), (35, 33, 40, 2),
                                 (5.5, 33, -15, 4), (27, 4.2, 80, 2), (36, 21, 10, 1),
                                 (4.2, 17, 60, 3), (14, 36, -40, 4)):
        c = COLOURS[colour]
        scraps.append(f'<path d="M-2.2,-1.2 L2.4,-1.6 L1.2,1.8 Z" fill="{c["base"]}" '
                      f'stroke="{c["line"]}" stroke-width="0.7" stroke-linejoin="round" '
                      f'transform="translate({x},{y}) rotate({turn})"/>')
    return (
        f'<path d="{star}" fill="url(#burst)" stroke="#a8400c" stroke-width="1.3" '
        f'stroke-linejoin="round"/>'
        f'<path d="{inner}" fill="#ffffff" transform="translate(20,20)"/>'
        + "".join(scraps)
    )

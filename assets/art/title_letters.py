"""The title ケリモⅡ as hand-drawn balloon letters: each stroke a fat, round-ended tube with a
white rim, a dark outline and a shine, one letter in each of the four piece colours.

Strokes are drawn in a 100×100 box per letter (y downwards); edit them here to reshape a letter.
"""
LETTERS = {
    "ke": ["M30,6 C25,18 18,30 8,40",
           "M22,29 L92,29",
           "M63,29 C63,60 52,82 26,96"],
    "ri": ["M24,12 C24,30 24,46 26,62",
           "M74,6 L74,46 C74,72 62,88 36,97"],
    "mo": ["M18,13 L82,13",
           "M8,44 L92,44",
           "M48,13 L48,72 C48,90 58,94 90,92"],
    "two": ["M14,9 L86,9", "M14,93 L86,93", "M35,9 L35,93", "M65,9 L65,93"],
}

# letter, colour (light, base, dark), centre x, centre y, tilt in degrees
TITLE = [
    ("ke", ("#ff9a9a", "#ec2f3a", "#9c0f1c"), 0, 4, -7),
    ("ri", ("#9af092", "#34be45", "#167022"), 1, -6, 5),
    ("mo", ("#9ccaff", "#2f86f2", "#1446a8"), 2, 2, -4),
    ("two", ("#e4a4ff", "#b34be6", "#651c9a"), 3, -4, 7),
]

OUTLINE = "#1c1f4c"


def gradients():
    return "".join(
        f'<linearGradient id="letter{i}" gradientUnits="userSpaceOnUse" x1="0" y1="-5" x2="0" '
        f'y2="110">'
        f'<stop offset="0" stop-color="{light}"/><stop offset="0.32" stop-color="{base}"/>'
        f'<stop offset="1" stop-color="{dark}"/></linearGradient>'
        for i, (_, (light, base, dark), _, _, _) in enumerate(TITLE))


def _strokes(name, width, colour, extra=""):
    paths = "".join(f'<path d="{d}"/>' for d in LETTERS[name])
    return (f'<g fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round" '
            f'stroke-linejoin="round" {extra}>{paths}</g>')


def title(left, top, spacing, scale, width=17.0):
    """The whole title; each letter box is 100×100 units, `scale` pixels a unit."""
    shadow, rims, colours = [], [], []
    for i, (name, _, slot, lift, tilt) in enumerate(TITLE):
        x = left + slot * spacing
        y = top + lift
        place = f'translate({x},{y}) scale({scale}) rotate({tilt} 50 50)'
        shadow.append(f'<g transform="translate(5,7) {place}">'
                      + _strokes(name, width + 13, OUTLINE, 'stroke-opacity="0.35"') + "</g>")
        rims.append(f'<g transform="{place}">' + _strokes(name, width + 13, OUTLINE)
                    + _strokes(name, width + 7, "#ffffff") + "</g>")
        colours.append(f'<g transform="{place}">'
                       + _strokes(name, width, f"url(#letter{i})", 'stroke-opacity="1"')
                       + f'<g transform="translate({-width * 0.16:.2f},{-width * 0.2:.2f})">'
                       + _strokes(name, width * 0.28, "#ffffff", 'stroke-opacity="0.8"')
                       + "</g></g>")
    # all rims first, so where strokes of neighbouring letters meet they join as one outline
    return "".join(shadow) + "".join(rims) + "".join(colours)

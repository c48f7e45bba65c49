"""Scenic elements the backgrounds are built from, as SVG: stars, clouds, gears, buildings,
distant balloons, a sailing ship. Random placement always starts from a fixed seed, so every
build draws the same pictures.
"""
import math
import random


def hexc(colour):
    return "#%02x%02x%02x" % tuple(int(round(c)) for c in colour)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def vertical_gradient(gid, stops):
    """`stops`: list of (offset 0..1, RGB)."""
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
            + "".join(f'<stop offset="{o}" stop-color="{hexc(c)}"/>' for o, c in stops)
            + "</linearGradient>")


def stars(seed, count, box, colour="#ffffff", big_share=0.12, dim=(0.35, 1.0), avoid=()):
    """Dots of light in `box` (left, top, right, bottom); a few big ones twinkle as crosses."""
    rng = random.Random(seed)
    left, top, right, bottom = box
    parts = []
    placed = 0
    while placed < count:
        x, y = rng.uniform(left, right), rng.uniform(top, bottom)
        if any(a[0] <= x <= a[2] and a[1] <= y <= a[3] for a in avoid):
            continue
        placed += 1
        alpha = rng.uniform(*dim)
        if rng.random() < big_share:
            size = rng.uniform(3.0, 5.0)
            parts.append(f'<g fill="{colour}" fill-opacity="{alpha:.2f}">'
                         f'<path d="M{x:.1f},{y - size:.1f} L{x + 0.8:.1f},{y - 0.8:.1f} '
                         f'L{x + size:.1f},{y:.1f} L{x + 0.8:.1f},{y + 0.8:.1f} L{x:.1f},{y + size:.1f} '
                         f'L{x - 0.8:.1f},{y + 0.8:.1f} L{x - size:.1f},{y:.1f} '
                         f'L{x - 0.8:.1f},{y - 0.8:.1f} Z"/></g>')
        else:
            parts.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{rng.uniform(0.5, 1.1):.2f}" '
                         f'fill="{colour}" fill-opacity="{alpha:.2f}"/>')
    return "".join(parts)


def cloud(cx, cy, width, seed, light="#ffffff", shade="#c9d8ee", opacity=1.0):
    """A fluffy cloud: a flat-bottomed heap of round puffs, shaded underneath."""
    rng = random.Random(seed)
    puffs = []
    n = max(4, int(width / 22))
    for i in range(n):
        t = i / (n - 1)
        x = cx - width / 2 + width * t
        r = width * (0.13 + 0.16 * math.sin(math.pi * t)) * rng.uniform(0.85, 1.15)
        puffs.append((x, cy - r * 0.55, r))
    base = (f'<rect x="{cx - width / 2:.1f}" y="{cy - width * 0.08:.1f}" width="{width:.1f}" '
            f'height="{width * 0.16:.1f}" rx="{width * 0.08:.1f}"/>')
    shape = base + "".join(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}"/>' for x, y, r in puffs)
    lit = "".join(f'<circle cx="{x - r * 0.12:.1f}" cy="{y - r * 0.14:.1f}" r="{r * 0.86:.1f}"/>'
                  for x, y, r in puffs)
    return (f'<g opacity="{opacity}"><g fill="{shade}">{shape}</g>'
            f'<g fill="{light}">{lit}</g></g>')


def gear_path(cx, cy, radius, teeth, depth=None, hole=0.0):
    """A toothed wheel's outline (with a round hole in the middle when `hole` > 0)."""
    depth = depth or radius * 0.16
    inner = radius - depth
    points = []
    for i in range(teeth):
        a0 = 2 * math.pi * i / teeth
        step = 2 * math.pi / teeth
        for frac, r in ((0.0, inner), (0.12, radius), (0.42, radius), (0.54, inner)):
            a = a0 + step * frac
            points.append(f"{cx + r * math.cos(a):.2f},{cy + r * math.sin(a):.2f}")
    d = "M" + " L".join(points) + " Z"
    if hole > 0:
        d += (f" M{cx + hole:.2f},{cy:.2f} A{hole:.2f},{hole:.2f} 0 1 0 {cx - hole:.2f},{cy:.2f} "
              f"A{hole:.2f},{hole:.2f} 0 1 0 {cx + hole:.2f},{cy:.2f} Z")
    return d


def gear(cx, cy, radius, teeth, turn, fill, rim, face, spokes=5):
    """A brass gear with spokes between a hub and its rim."""
    window = []
    r_out, r_in = radius * 0.66, radius * 0.3
    for i in range(spokes):
        a0 = math.radians(turn + 360.0 * i / spokes + 9)
        a1 = math.radians(turn + 360.0 * (i + 1) / spokes - 9)
        window.append(
            f"M{cx + r_in * math.cos(a0):.2f},{cy + r_in * math.sin(a0):.2f} "
            f"L{cx + r_out * math.cos(a0):.2f},{cy + r_out * math.sin(a0):.2f} "
            f"A{r_out:.2f},{r_out:.2f} 0 0 1 {cx + r_out * math.cos(a1):.2f},{cy + r_out * math.sin(a1):.2f} "
            f"L{cx + r_in * math.cos(a1):.2f},{cy + r_in * math.sin(a1):.2f} "
            f"A{r_in:.2f},{r_in:.2f} 0 0 0 {cx + r_in * math.cos(a0):.2f},{cy + r_in * math.sin(a0):.2f} Z")
    outline = gear_path(cx, cy, radius, teeth)
    outline = outline.replace("M", "M", 1)
    # rotate the teeth by `turn`
    return (f'<g transform="rotate({turn % (360.0 / teeth):.2f} {cx} {cy})">'
            f'<path d="{outline} {" ".join(window)}" fill-rule="evenodd" fill="{fill}" '
            f'stroke="{rim}" stroke-width="2" stroke-linejoin="round"/></g>'
            f'<circle cx="{cx}" cy="{cy}" r="{radius * 0.7:.1f}" fill="none" stroke="{rim}" '
            f'stroke-width="1.5" stroke-opacity="0.6"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{radius * 0.2:.1f}" fill="{face}" stroke="{rim}" '
            f'stroke-width="2"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{radius * 0.07:.1f}" fill="{rim}"/>')


def far_balloon(x, y, size, body, light, string="#d8d0e8", sway=4):
    """A small balloon drifting far away, lit from the upper left."""
    h = size * 1.15
    return (f'<path d="M{x},{y + h * 0.55} q{-sway},{size * 0.8} 0,{size * 1.6}" fill="none" '
            f'stroke="{string}" stroke-width="0.8" stroke-opacity="0.7"/>'
            f'<ellipse cx="{x}" cy="{y}" rx="{size * 0.5:.1f}" ry="{h * 0.55:.1f}" fill="{body}"/>'
            f'<ellipse cx="{x - size * 0.16:.1f}" cy="{y - h * 0.2:.1f}" rx="{size * 0.12:.1f}" '
            f'ry="{size * 0.22:.1f}" fill="{light}" transform="rotate(25 {x} {y})"/>'
            f'<path d="M{x - size * 0.1:.1f},{y + h * 0.6:.1f} h{size * 0.2:.1f} l{-size * 0.1:.1f},'
            f'{-size * 0.12:.1f} Z" fill="{body}"/>')


def skyline(seed, left, right, base, heights, widths, body, window_colours, lit_share, roof_light=None,
            window=(3, 4), gap=(4, 6), masts=True):
    """A row of buildings standing on `base`, with a grid of windows of which some are lit."""
    rng = random.Random(seed)
    parts = []
    x = left
    while x < right:
        w = rng.randint(*widths)
        h = rng.randint(*heights)
        top = base - h
        parts.append(f'<rect x="{x}" y="{top}" width="{w}" height="{h + 2}" fill="{body}"/>')
        if rng.random() < 0.3 and masts:
            # a stepped crown or a mast with its warning light
            if rng.random() < 0.5:
                parts.append(f'<rect x="{x + w * 0.2:.0f}" y="{top - 8}" width="{w * 0.6:.0f}" '
                             f'height="9" fill="{body}"/>')
            else:
                mx = x + w // 2
                parts.append(f'<rect x="{mx - 0.5}" y="{top - 18}" width="1.6" height="18" '
                             f'fill="{body}"/>'
                             f'<circle cx="{mx + 0.3}" cy="{top - 18}" r="1.8" fill="#ff4a4a"/>'
                             f'<circle cx="{mx + 0.3}" cy="{top - 18}" r="4" fill="#ff4a4a" '
                             f'fill-opacity="0.25"/>')
        if roof_light:
            parts.append(f'<rect x="{x}" y="{top}" width="{w}" height="1" fill="{roof_light}"/>')
        ww, wh = window
        gx, gy = gap
        for wy in range(top + 5, base - 4, wh + gy):
            for wx in range(x + 3, x + w - ww - 1, ww + gx):
                if rng.random() < lit_share:
                    colour = rng.choice(window_colours)
                    parts.append(f'<rect x="{wx}" y="{wy}" width="{ww}" height="{wh}" '
                                 f'fill="{colour}"/>')
        x += w + rng.randint(0, 3)
    return '<g shape-rendering="crispEdges">' + "".join(parts) + "</g>"


def sailing_ship(x, y, scale, hull, sail, sail_shade, line):
    """A three-masted sailing ship, its waterline at (x, y), facing left."""
    s = scale

    def p(px, py):
        return f"{x + px * s:.1f},{y + py * s:.1f}"
    parts = [
        # hull with a raised stern
        f'<path d="M{p(-52, -10)} L{p(46, -10)} L{p(50, -20)} L{p(60, -22)} L{p(56, -6)} '
        f'Q{p(40, 8)} {p(-36, 6)} Q{p(-48, 2)} {p(-62, -16)} Z" fill="{hull}" stroke="{line}" '
        f'stroke-width="1.2"/>',
        f'<path d="M{p(-50, -4)} L{p(46, -4)}" stroke="{sail_shade}" stroke-width="{1.6 * s:.1f}"/>',
    ]
    # bowsprit
    parts.append(f'<path d="M{p(-58, -14)} L{p(-84, -30)}" stroke="{line}" stroke-width="{1.4 * s:.1f}"/>')
    for mx, height in ((-28, 78), (4, 92), (32, 70)):
        parts.append(f'<path d="M{p(mx, -10)} L{p(mx, -10 - height)}" stroke="{line}" '
                     f'stroke-width="{1.6 * s:.1f}"/>')
        for k, (w, top, bottom) in enumerate(((18, 0.18, 0.44), (15, 0.48, 0.70), (11, 0.73, 0.90))):
            y0 = -10 - height * (1 - top)
            y1 = -10 - height * (1 - bottom)
            parts.append(f'<path d="M{p(mx - w, y1)} Q{p(mx - w * 0.9 - 4, (y0 + y1) / 2)} '
                         f'{p(mx - w + 2, y0)} L{p(mx + w - 2, y0)} Q{p(mx + w * 0.9 - 4, (y0 + y1) / 2)} '
                         f'{p(mx + w, y1)} Z" fill="{sail}" stroke="{sail_shade}" '
                         f'stroke-width="0.8"/>')
        parts.append(f'<path d="M{p(mx, -10 - height)} l{2 * s:.1f},{-1 * s:.1f} l{10 * s:.1f},'
                     f'{3 * s:.1f} l{-10 * s:.1f},{3 * s:.1f} Z" fill="#e8464a"/>')
    # jib sails
    parts.append(f'<path d="M{p(-30, -84)} L{p(-80, -30)} L{p(-40, -24)} Z" fill="{sail}" '
                 f'stroke="{sail_shade}" stroke-width="0.8"/>')
    # stern windows
    parts.append('<g fill="#ffd37a">' + "".join(
        f'<rect x="{x + (38 + 5 * i) * s:.1f}" y="{y - 17 * s:.1f}" width="{2.6 * s:.1f}" '
        f'height="{3 * s:.1f}"/>' for i in range(3)) + "</g>")
    return "".join(parts)


def gull(x, y, size, colour):
    return (f'<path d="M{x - size},{y - size * 0.2} Q{x - size * 0.5},{y - size * 0.7} {x},{y} '
            f'Q{x + size * 0.5},{y - size * 0.7} {x + size},{y - size * 0.2}" fill="none" '
            f'stroke="{colour}" stroke-width="1.4" stroke-linecap="round"/>')


def hot_air_balloon(x, y, r):
    """A striped hot-air balloon with its basket, `r` the envelope's radius."""
    stripes = []
    colours = ["#ec2f3a", "#ffd23a", "#2f86f2", "#ffd23a", "#ec2f3a"]
    for i, colour in enumerate(colours):
        # vertical bands of the envelope, narrower towards its sides
        x0 = -1 + 2 * i / len(colours)
        x1 = -1 + 2 * (i + 1) / len(colours)
        stripes.append(
            f'<path d="M{x + r * 0.0:.1f},{y - r:.1f} '
            f'C{x + r * x0 * 1.6:.1f},{y - r:.1f} {x + r * x0 * 1.35:.1f},{y + r * 0.55:.1f} '
            f'{x + r * x0 * 0.45:.1f},{y + r * 1.05:.1f} L{x + r * x1 * 0.45:.1f},{y + r * 1.05:.1f} '
            f'C{x + r * x1 * 1.35:.1f},{y + r * 0.55:.1f} {x + r * x1 * 1.6:.1f},{y - r:.1f} '
            f'{x:.1f},{y - r:.1f} Z" fill="{colour}"/>')
    return (f'<g>{"".join(stripes)}'
            f'<ellipse cx="{x - r * 0.35:.1f}" cy="{y - r * 0.4:.1f}" rx="{r * 0.15:.1f}" '
            f'ry="{r * 0.3:.1f}" fill="#ffffff" fill-opacity="0.45"/>'
            f'<path d="M{x - r * 0.42:.1f},{y + r * 1.05:.1f} L{x - r * 0.2:.1f},{y + r * 1.5:.1f} '
            f'M{x + r * 0.42:.1f},{y + r * 1.05:.1f} L{x + r * 0.2:.1f},{y + r * 1.5:.1f}" '
            f'stroke="#6b4410" stroke-width="1"/>'
            f'<rect x="{x - r * 0.22:.1f}" y="{y + r * 1.5:.1f}" width="{r * 0.44:.1f}" '
            f'height="{r * 0.32:.1f}" rx="1.5" fill="#a8651c" stroke="#5a3408" stroke-width="1"/></g>')

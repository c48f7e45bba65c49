"""What the three play backgrounds share: the framed field, the cards for the next pieces and
the numbers, and the step from a scene's SVG to the finished 8-bit BMP.

The game draws the board into the field (x 20 to 339, y 20 to 459), the next trio at
(370..489, 40..79), and its texts in black on white boxes: "next" at (370, 20), the score's label
at (370, 100) and value on y 130, the count's label at (370, 200) and value on y 230. The cards
are pure white, so those boxes melt into them; the field stays dark and calm.
"""
from kit import indexed, svg

WIDTH, HEIGHT = 640, 480
FIELD = (20, 20, 340, 460)  # left, top, right, bottom (exclusive)

WHITE = (255, 255, 255)
# The frame: an orange band with a bevel, a dark line inside it and a darker edge outside.
BAND = (247, 142, 30)
BAND_LIGHT = (255, 200, 96)
BAND_SHADE = (192, 92, 12)
INNER_LINE = (42, 20, 8)
OUTER_EDGE = (84, 36, 6)
EXACT = [WHITE, BAND, BAND_LIGHT, BAND_SHADE, INNER_LINE, OUTER_EDGE]


def _hex(colour):
    return "#%02x%02x%02x" % colour


def _ring(left, top, right, bottom, width, colour):
    """A rectangular ring `width` pixels wide whose outer edge is the given rectangle."""
    return (f'<path fill-rule="evenodd" fill="{_hex(colour)}" d="M{left},{top} H{right} V{bottom} '
            f'H{left} Z M{left + width},{top + width} V{bottom - width} H{right - width} '
            f'V{top + width} Z"/>')


def frame():
    left, top, right, bottom = FIELD
    parts = ['<g shape-rendering="crispEdges">',
             _ring(left - 11, top - 11, right + 11, bottom + 11, 1, OUTER_EDGE),
             _ring(left - 10, top - 10, right + 10, bottom + 10, 8, BAND),
             # bevel: light along the top and left, shade along the bottom and right
             f'<rect x="{left - 10}" y="{top - 10}" width="{right - left + 19}" height="2" '
             f'fill="{_hex(BAND_LIGHT)}"/>',
             f'<rect x="{left - 10}" y="{top - 10}" width="2" height="{bottom - top + 19}" '
             f'fill="{_hex(BAND_LIGHT)}"/>',
             f'<rect x="{left - 9}" y="{bottom + 8}" width="{right - left + 19}" height="2" '
             f'fill="{_hex(BAND_SHADE)}"/>',
             f'<rect x="{right + 8}" y="{top - 9}" width="2" height="{bottom - top + 19}" '
             f'fill="{_hex(BAND_SHADE)}"/>',
             _ring(left - 2, top - 2, right + 2, bottom + 2, 2, INNER_LINE),
             '</g>']
    # rivets at the corners and along the long sides
    for x, y in [(left - 6, top - 6), (right + 5, top - 6), (left - 6, bottom + 5),
                 (right + 5, bottom + 5)] + [(left - 6, top + 110 * i) for i in (1, 2, 3)] + \
            [(right + 5, top + 110 * i) for i in (1, 2, 3)]:
        parts.append(f'<circle cx="{x + 0.5}" cy="{y + 0.5}" r="2.2" fill="{_hex(BAND_SHADE)}"/>'
                     f'<circle cx="{x}" cy="{y}" r="1.1" fill="{_hex(BAND_LIGHT)}"/>')
    return "".join(parts)


def field_grid(colour):
    """Faint marks at the inner corners of the 8×11 cells, to help the eye along rows and columns."""
    left, top, right, bottom = FIELD
    marks = []
    for x in range(left + 40, right, 40):
        for y in range(top + 40, bottom, 40):
            marks.append(f'<rect x="{x - 2}" y="{y}" width="5" height="1"/>'
                         f'<rect x="{x}" y="{y - 2}" width="1" height="5"/>')
    return f'<g fill="{colour}" shape-rendering="crispEdges">{"".join(marks)}</g>'


def _card(left, top, right, bottom, icon=""):
    return (f'<rect x="{left + 3}" y="{top + 4}" width="{right - left}" height="{bottom - top}" '
            f'rx="9" fill="#000000" fill-opacity="0.35" filter="url(#cardShadow)"/>'
            f'<rect x="{left + 1.5}" y="{top + 1.5}" width="{right - left - 3}" '
            f'height="{bottom - top - 3}" rx="8" fill="{_hex(WHITE)}" stroke="{_hex(BAND)}" '
            f'stroke-width="3"/>'
            f'<rect x="{left + 6}" y="{bottom - 6}" width="{right - left - 12}" height="2" rx="1" '
            f'fill="{_hex(BAND_LIGHT)}"/>' + icon)


def _star_icon(cx, cy):
    return (f'<path transform="translate({cx},{cy})" fill="#ffc928" stroke="#b86a00" '
            f'stroke-width="1.4" stroke-linejoin="round" d="M0,-11 L3.2,-3.6 L11,-3.4 L4.9,1.6 '
            f'L7,9.4 L0,5 L-7,9.4 L-4.9,1.6 L-11,-3.4 L-3.2,-3.6 Z"/>'
            f'<circle cx="{cx - 2.5}" cy="{cy - 3}" r="1.6" fill="#fff6c8"/>')


def _burst_icon(cx, cy):
    rays = "".join(f'<line x1="0" y1="-6" x2="0" y2="-11" transform="rotate({a})"/>'
                   for a in range(0, 360, 45))
    return (f'<g transform="translate({cx},{cy})"><g stroke="#ec2f3a" stroke-width="2.2" '
            f'stroke-linecap="round">{rays}</g>'
            f'<circle r="4.5" fill="#ffd23a" stroke="#c06a00" stroke-width="1.2"/></g>')


def cards(slot_fill, slot_line):
    """The three cards right of the field; the next card holds a dark slot for the pieces."""
    return (_card(360, 10, 500, 92)
            + f'<rect x="365.5" y="37.5" width="129" height="47" rx="5" fill="{slot_fill}" '
              f'stroke="{slot_line}" stroke-width="2"/>'
            + _card(360, 94, 500, 154, _star_icon(476, 118))
            + _card(360, 194, 500, 254, _burst_icon(476, 218)))


CARD_DEFS = ('<filter id="cardShadow" x="-10%" y="-10%" width="130%" height="130%">'
             '<feGaussianBlur stdDeviation="2.5"/></filter>')


def field_clip():
    left, top, right, bottom = FIELD
    return (f'<clipPath id="field"><rect x="{left}" y="{top}" width="{right - left}" '
            f'height="{bottom - top}"/></clipPath>')


def picture(scene, field, defs, slot_fill, slot_line):
    """The whole background: `scene` fills the screen, `field` is drawn clipped to the field."""
    body = (scene + f'<g clip-path="url(#field)">{field}</g>' + frame()
            + cards(slot_fill, slot_line))
    return svg.document(WIDTH, HEIGHT, body, defs + CARD_DEFS + field_clip())


def build(document):
    rgb = svg.render(document, WIDTH, HEIGHT).convert("RGB")
    return indexed.dithered(rgb, reserved=[(0, 0, 0)] + EXACT, exact_colours=EXACT)

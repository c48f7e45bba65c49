"""Checks the built pictures against what the game needs of them.

Each check returns a list of problems (empty when all is well), so the tests can also feed it
broken pictures and see it complain. From the command line:
    check_art.py sprite-sheet ASSET_DIR | backgrounds ASSET_DIR | rank-grid ASSET_DIR | icons ASSET_DIR
    check_art.py app-icons ASSET_DIR
exits 1 and lists the problems when there are any. The backgrounds include the native game's
name entry (bname).
"""
import io
import math
import os
import struct
import sys

import numpy as np
from PIL import Image

TILE = 40
FIELD = (20, 20, 340, 460)  # left, top, right, bottom (exclusive)
PLAY_BACKGROUNDS = ["bcri", "bgiya", "bfune"]
BACKGROUNDS = ["bopening"] + PLAY_BACKGROUNDS + ["brank", "bname"]
GRID_X = [20, 60, 193, 474, 571, 620]
GRID_Y = [35] + list(range(70, 471, 40))
# Sheet rows 1 to 8 and the way the pin of that row points (x, y on the screen).
PIN_ROWS = {1: (0, 1), 2: (0, -1), 3: (-1, -1), 4: (-1, 0), 5: (-1, 1), 6: (1, -1), 7: (1, 0),
            8: (1, 1)}
# Sheet column -> the hue range (degrees) of that colour.
COLUMN_HUES = {0: ("red", (340, 20)), 1: ("green", (90, 160)), 2: ("blue", (195, 235)),
               3: ("purple", (260, 310))}
# Where the play scene writes its texts: left, top, right, bottom. The score and the count are
# right-aligned on x 450; seven digits start at x 394.
PLAY_TEXTS = {"next": (370, 20, 402, 36), "score label": (370, 100, 402, 116),
              "score": (394, 130, 450, 146), "count label": (370, 200, 434, 216),
              "count": (394, 230, 450, 246)}
NEXT_PIECES = (370, 40, 490, 80)
# The sizes of kerimo2's desktop icon in the hicolor theme (ASSET_DIR/hicolor/NxN/apps).
APP_ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


# ---- BMP files ----

def bmp_format_problems(data, width, height):
    """An 8-bit BMP with a palette, BITMAPINFOHEADER, uncompressed, of the given size."""
    problems = []
    if len(data) < 54 or data[:2] != b"BM":
        return ["not a BMP file"]
    offset = struct.unpack_from("<I", data, 10)[0]
    (header, w, h, planes, bits, compression, _, _, _, used, _) = struct.unpack_from(
        "<IiiHHIIiiII", data, 14)
    if header != 40:
        problems.append(f"info header of {header} bytes, not a BITMAPINFOHEADER (40)")
    if (w, abs(h)) != (width, height):
        problems.append(f"size {w}×{abs(h)}, wanted {width}×{height}")
    if planes != 1 or bits != 8:
        problems.append(f"{bits} bits a pixel, wanted 8")
    if compression != 0:
        problems.append(f"compression {compression}, wanted none (0)")
    colours = used or 256
    if not 0 < colours <= 256:
        problems.append(f"palette of {colours} colours")
    elif offset != 14 + header + 4 * colours:
        problems.append("pixel data does not follow the palette")
    elif len(data) < offset + ((width + 3) // 4 * 4) * height:
        problems.append("file shorter than its pixels")
    return problems


def bmp_pixels(data):
    """The picture as an array of RGB rows, top row first."""
    offset = struct.unpack_from("<I", data, 10)[0]
    _, w, h, _, _, _, _, _, _, used, _ = struct.unpack_from("<IiiHHIIiiII", data, 14)
    colours = used or 256
    table = np.frombuffer(data, dtype=np.uint8, count=4 * colours, offset=54).reshape(-1, 4)
    palette = table[:, [2, 1, 0]]
    stride = (w + 3) // 4 * 4
    rows = np.frombuffer(data, dtype=np.uint8, count=stride * abs(h), offset=offset)
    indices = rows.reshape(abs(h), stride)[:, :w]
    if h > 0:
        indices = indices[::-1]
    return palette[indices].astype(np.int32)


def luma(rgb):
    return 0.299 * rgb[..., 0] + 0.587 * rgb[..., 1] + 0.114 * rgb[..., 2]


def hue_saturation_value(rgb):
    """Hue (0..1), saturation and value of each pixel, as colorsys.rgb_to_hsv gives them."""
    rgb = rgb.astype(np.float64) / 255.0
    r, g, b = rgb[..., 0], rgb[..., 1], rgb[..., 2]
    high, low = rgb.max(axis=-1), rgb.min(axis=-1)
    span = np.where(high > low, high - low, 1.0)
    hue = np.where(high == r, (g - b) / span,
                   np.where(high == g, 2.0 + (b - r) / span, 4.0 + (r - g) / span))
    hue = np.where(high > low, (hue / 6.0) % 1.0, 0.0)
    saturation = np.where(high > 0, (high - low) / np.where(high > 0, high, 1.0), 0.0)
    return np.stack([hue, saturation, high], axis=-1)


# ---- the sprite sheet ----

def turns_zero_on_16_bit(rgb):
    """Visible pixels that a 5-6-5 surface stores as 0, the transparent colour key."""
    black = np.all(rgb == 0, axis=-1)
    zero = (rgb[..., 0] < 8) & (rgb[..., 1] < 4) & (rgb[..., 2] < 8)
    return zero & ~black


def _hue_class(rgb):
    """Counts of strongly coloured pixels by sheet column colour."""
    hsv = hue_saturation_value(rgb)
    strong = (hsv[..., 1] > 0.45) & (hsv[..., 2] > 0.35)
    hues = hsv[..., 0][strong] * 360
    counts = {}
    for column, (name, (low, high)) in COLUMN_HUES.items():
        inside = (hues >= low) | (hues <= high) if low > high else (hues >= low) & (hues <= high)
        counts[column] = int(inside.sum())
    return counts


def _pin_direction(tile):
    """The way a pin points: from the centre of its coloured head to that of its silver needle."""
    hsv = hue_saturation_value(tile)
    ys, xs = np.mgrid[0:TILE, 0:TILE]
    needle = (hsv[..., 1] < 0.18) & (hsv[..., 2] > 0.5)
    head = (hsv[..., 1] > 0.45) & (hsv[..., 2] > 0.3)
    if needle.sum() < 8 or head.sum() < 8:
        return None
    dx = xs[needle].mean() - xs[head].mean()
    dy = ys[needle].mean() - ys[head].mean()
    return dx, dy


def sprite_sheet_problems(rgb):
    problems = []
    if rgb.shape[:2] != (10 * TILE, 4 * TILE):
        return [f"sheet is {rgb.shape[1]}×{rgb.shape[0]}, wanted 160×400"]
    dark = turns_zero_on_16_bit(rgb)
    if dark.any():
        y, x = np.argwhere(dark)[0]
        problems.append(f"{int(dark.sum())} visible pixels turn 0 (transparent) on a 16-bit "
                        f"surface, the first at x {x}, y {y}: {tuple(rgb[y, x])}")
    for row in range(10):
        for column in range(4):
            tile = rgb[row * TILE:(row + 1) * TILE, column * TILE:(column + 1) * TILE]
            visible = np.any(tile != 0, axis=-1)
            where = f"tile x {column * TILE}, y {row * TILE}"
            if row == 0 and column >= 2:
                if visible.any():
                    problems.append(f"{where} is unused but not pure black")
                continue
            if visible.sum() < 0.05 * TILE * TILE:
                problems.append(f"{where} is (nearly) empty")
                continue
            ring = np.concatenate([visible[0], visible[-1], visible[:, 0], visible[:, -1]])
            if ring.any():
                problems.append(f"{where}: its outermost pixels are not all pure black")
            if row >= 1:
                counts = _hue_class(tile)
                name = COLUMN_HUES[column][0]
                if max(counts, key=counts.get) != column or counts[column] < 20:
                    problems.append(f"{where} should be {name}, colours found: {counts}")
            if row in PIN_ROWS:
                got = _pin_direction(tile)
                want = PIN_ROWS[row]
                if got is None:
                    problems.append(f"{where}: no pin (head and needle) found")
                    continue
                angle = math.degrees(math.atan2(got[1], got[0]) - math.atan2(want[1], want[0]))
                angle = (angle + 180) % 360 - 180
                if abs(angle) > 25:
                    problems.append(f"{where}: the pin points {angle:+.0f}° away from {want}")
    return problems


# ---- backgrounds ----

def _ring(rgb, distance, width=1):
    """Pixels `distance` .. `distance + width - 1` outside the field, all four sides."""
    left, top, right, bottom = FIELD
    out = []
    for d in range(distance, distance + width):
        out.append(rgb[top - d, left - d:right + d])
        out.append(rgb[bottom - 1 + d, left - d:right + d])
        out.append(rgb[top - d:bottom + d, left - d])
        out.append(rgb[top - d:bottom + d, right - 1 + d])
    return np.concatenate(out)


def _orange(pixels):
    hsv = hue_saturation_value(pixels)
    hue = hsv[..., 0] * 360
    return (hue >= 18) & (hue <= 48) & (hsv[..., 1] > 0.55) & (hsv[..., 2] > 0.6)


def _calm(rgb, box, spread):
    """True when nearly all of the box lies within `spread` of its median brightness."""
    left, top, right, bottom = box
    area = luma(rgb[top:bottom, left:right])
    return np.mean(np.abs(area - np.median(area)) <= spread) >= 0.98


def play_background_problems(rgb, name):
    problems = []
    inner = _ring(rgb, 1, 2)
    if np.mean(luma(inner) < 70) < 0.98:
        problems.append(f"{name}: no dark line just outside the field")
    band = _ring(rgb, 3, 7)
    if np.mean(_orange(band)) < 0.9:
        problems.append(f"{name}: no orange band around the field "
                        f"({np.mean(_orange(band)):.0%} orange)")
    left, top, right, bottom = FIELD
    field = luma(rgb[top:bottom, left:right])
    if field.mean() > 80:
        problems.append(f"{name}: the field is not dark (mean brightness {field.mean():.0f})")
    if not _calm(rgb, FIELD, 24):
        problems.append(f"{name}: the field is not calm enough for the pieces")
    for what, (l, t, r, b) in PLAY_TEXTS.items():
        if not _calm(rgb, (l, t, r, b), 12):
            problems.append(f"{name}: the ground of the {what} text is not calm")
    if not _calm(rgb, NEXT_PIECES, 24):
        problems.append(f"{name}: the ground of the next pieces is not calm")
    return problems


def distinct_scene_problems(pictures):
    """The play backgrounds must be different scenes, not one picture three times."""
    problems = []
    names = list(pictures)
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            outside = np.ones(pictures[a].shape[:2], dtype=bool)
            outside[:, :352] = False
            difference = np.abs(pictures[a] - pictures[b])[outside].mean()
            if difference < 25:
                problems.append(f"{a} and {b} look alike (mean difference {difference:.0f})")
    return problems


def _yellow(pixels):
    r, g, b = pixels[..., 0], pixels[..., 1], pixels[..., 2]
    return (r >= 200) & (g >= 180) & (b <= 110)


# The name entry (bname): where kerimo2 draws its field, buttons and texts on blue boxes, left,
# top, right, bottom. The plate's corners are rounded, so its areas keep clear of them.
NAME_ENTRY_BLUE = {"plate": (104, 196, 536, 422), "strip": (0, 440, 640, 480)}


def name_entry_problems(rgb):
    problems = []
    for part, (left, top, right, bottom) in NAME_ENTRY_BLUE.items():
        area = rgb[top:bottom, left:right].reshape(-1, 3)
        off = int(np.sum(np.any(area != (0, 0, 255), axis=1)))
        if off:
            problems.append(f"bname: {off} pixels of the {part} are not pure blue (0, 0, 255)")
    return problems


def rank_grid_problems(rgb):
    problems = []
    top, bottom = GRID_Y[0], GRID_Y[-1]
    left, right = GRID_X[0], GRID_X[-1]
    for x in GRID_X:
        column = _yellow(rgb[top:bottom + 1, x])
        if not column.all():
            problems.append(f"vertical line x {x}: not yellow at y {top + int(np.argmin(column))}")
    for y in GRID_Y:
        row = _yellow(rgb[y, left:right + 1])
        if not row.all():
            problems.append(f"horizontal line y {y}: not yellow at x {left + int(np.argmin(row))}")
    for x in range(left, right + 1):
        if x not in GRID_X and _yellow(rgb[top:bottom + 1, x]).mean() > 0.5:
            problems.append(f"a yellow vertical line at x {x}, where none belongs")
    for y in range(top, bottom + 1):
        if y not in GRID_Y and _yellow(rgb[y, left:right + 1]).mean() > 0.5:
            problems.append(f"a yellow horizontal line at y {y}, where none belongs")
    # The game writes white on black 20 pixels below each row's top line: the ground is dark.
    for i in range(10):
        for x0, x1 in ((64, 192), (198, 473), (480, 570), (577, 619)):
            area = luma(rgb[90 + 40 * i:106 + 40 * i, x0:x1])
            if area.mean() > 70:
                problems.append(f"row {i + 1}: the ground of the texts at x {x0} is not dark")
    # The heading row names the columns; the first column numbers the rows.
    for x0, x1 in zip(GRID_X, GRID_X[1:]):
        if (luma(rgb[top + 1:70, x0 + 1:x1]) > 150).sum() < 15:
            problems.append(f"no heading between x {x0} and {x1}")
    for i in range(10):
        if (luma(rgb[71 + 40 * i:110 + 40 * i, 21:60]) > 150).sum() < 15:
            problems.append(f"row {i + 1} has no number")
    return problems


# ---- icons ----

def icon_entries(data):
    """(width, height, bits, problems, rgba or None) for each image of an .ico file."""
    if len(data) < 6:
        return None
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if reserved != 0 or kind != 1:
        return None
    entries = []
    for i in range(count):
        w, h, colours, _, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        w, h = w or 256, h or 256
        blob = data[offset:offset + size]
        problems = []
        if len(blob) != size:
            problems.append("image data cut short")
        elif blob[:8] == b"\x89PNG\r\n\x1a\n":
            pw, ph = struct.unpack_from(">II", blob, 16)
            if (pw, ph) != (w, h):
                problems.append(f"PNG of {pw}×{ph} listed as {w}×{h}")
            entries.append((w, h, bits, problems, None))
            continue
        elif len(blob) < 40:
            problems.append("image data too short for its header")
        else:
            header, bw, bh, _, bbits, compression = struct.unpack_from("<IiiHHI", blob, 0)
            if header != 40 or (bw, bh) != (w, 2 * h) or bbits != bits or compression != 0:
                problems.append(f"header says {bw}×{bh // 2}, {bbits} bits; directory says "
                                f"{w}×{h}, {bits} bits")
            else:
                palette = 2 ** bits if bits <= 8 else 0
                row = ((w * bits + 31) // 32) * 4
                mask_row = ((w + 31) // 32) * 4
                if size != 40 + 4 * palette + row * h + mask_row * h:
                    problems.append("image data of the wrong length")
        entries.append((w, h, bits, problems, blob))
    return entries


def _palette_pixels(blob, w, h, bits):
    """RGB of the opaque pixels of a 4- or 8-bit icon image."""
    palette_size = 2 ** bits
    table = np.frombuffer(blob, dtype=np.uint8, count=4 * palette_size, offset=40).reshape(-1, 4)
    row = ((w * bits + 31) // 32) * 4
    start = 40 + 4 * palette_size
    pixels = []
    mask_start = start + row * h
    mask_row = ((w + 31) // 32) * 4
    for y in range(h):
        for x in range(w):
            if bits == 4:
                byte = blob[start + y * row + x // 2]
                index = (byte >> 4) if x % 2 == 0 else (byte & 15)
            else:
                index = blob[start + y * row + x]
            masked = (blob[mask_start + y * mask_row + x // 8] >> (7 - x % 8)) & 1
            if not masked:
                pixels.append(table[index, [2, 1, 0]])
    return np.array(pixels, dtype=np.int32)


def game_icon_problems(data):
    entries = icon_entries(data)
    if not entries:
        return ["toburo.ico is not an icon file"]
    problems = [f"toburo.ico {w}×{h}: {p}" for w, h, _, ps, _ in entries for p in ps]
    sizes = {(w, h) for w, h, _, _, _ in entries}
    for size in ((32, 32), (16, 16)):
        if size not in sizes:
            problems.append(f"toburo.ico has no {size[0]}×{size[1]} image")
    return problems


def launcher_icon_problems(data):
    """Icon 128: a red balloon marked with a blue Ⅱ, 32×32 and 16×16 in 16 colours."""
    entries = icon_entries(data)
    if not entries:
        return ["pelbo.ico is not an icon file"]
    problems = [f"pelbo.ico {w}×{h}: {p}" for w, h, _, ps, _ in entries for p in ps]
    found = {(w, h): (bits, blob) for w, h, bits, _, blob in entries}
    for size in (32, 16):
        if (size, size) not in found:
            problems.append(f"pelbo.ico has no {size}×{size} image")
            continue
        bits, blob = found[(size, size)]
        if bits != 4 or blob is None:
            problems.append(f"pelbo.ico {size}×{size} is not in 16 colours (4 bits)")
            continue
        if problems:
            continue
        pixels = _palette_pixels(blob, size, size, 4)
        r, g, b = pixels[:, 0], pixels[:, 1], pixels[:, 2]
        red = ((r > 150) & (g < 90) & (b < 90)).mean()
        blue = ((b > 150) & (r < 90) & (g < 90)).mean()
        if red < 0.3 or blue < 0.05:
            problems.append(f"pelbo.ico {size}×{size} is not a red balloon with a blue mark "
                            f"(red {red:.0%}, blue {blue:.0%})")
    return problems


def app_icon_problems(pngs):
    """kerimo2's desktop icons, {size: PNG bytes or None}: every size of the theme, a PNG of
    exactly that size in true colour with alpha, a red balloon on a transparent ground."""
    problems = []
    for size in APP_ICON_SIZES:
        data = pngs.get(size)
        name = f"{size}x{size}/apps/kerimo2.png"
        if data is None:
            problems.append(f"{name} is missing")
            continue
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            problems.append(f"{name} is not a PNG")
            continue
        picture = Image.open(io.BytesIO(data))
        if picture.size != (size, size):
            problems.append(f"{name} is {picture.size[0]}x{picture.size[1]}")
            continue
        if picture.mode != "RGBA":
            problems.append(f"{name} is in mode {picture.mode}, not true colour with alpha")
            continue
        rgba = np.asarray(picture).astype(np.int32)
        alpha = rgba[:, :, 3]
        clear = (alpha == 0).mean()
        if clear < 0.2 or alpha[size // 2, size // 2] != 255:
            problems.append(f"{name} is not a shape on a transparent ground "
                            f"({clear:.0%} transparent, middle alpha {alpha[size // 2, size // 2]})")
            continue
        shown = rgba[alpha > 128]
        r, g, b = shown[:, 0], shown[:, 1], shown[:, 2]
        red = ((r > 150) & (g < 100) & (b < 100)).mean()
        if red < 0.3:
            problems.append(f"{name} is not the red balloon ({red:.0%} red)")
    return problems


# ---- command line ----

def _read(asset_dir, name):
    with open(os.path.join(asset_dir, name), "rb") as f:
        return f.read()


def check(kind, asset_dir):
    problems = []
    if kind == "sprite-sheet":
        data = _read(asset_dir, "fhsprite.bmp")
        problems = bmp_format_problems(data, 160, 400)
        if not problems:
            problems = sprite_sheet_problems(bmp_pixels(data))
    elif kind == "backgrounds":
        pictures = {}
        for name in BACKGROUNDS:
            data = _read(asset_dir, name + ".bmp")
            found = [f"{name}: {p}" for p in bmp_format_problems(data, 640, 480)]
            problems += found
            if not found:
                pictures[name] = bmp_pixels(data)
        for name in PLAY_BACKGROUNDS:
            if name in pictures:
                problems += play_background_problems(pictures[name], name)
        problems += distinct_scene_problems({n: pictures[n] for n in PLAY_BACKGROUNDS if n in pictures})
        if "bname" in pictures:
            problems += name_entry_problems(pictures["bname"])
    elif kind == "rank-grid":
        data = _read(asset_dir, "brank.bmp")
        problems = bmp_format_problems(data, 640, 480) or rank_grid_problems(bmp_pixels(data))
    elif kind == "icons":
        problems = (game_icon_problems(_read(asset_dir, "toburo.ico"))
                    + launcher_icon_problems(_read(asset_dir, "pelbo.ico")))
    elif kind == "app-icons":
        pngs = {}
        for size in APP_ICON_SIZES:
            path = os.path.join(asset_dir, "hicolor", f"{size}x{size}", "apps", "kerimo2.png")
            if os.path.exists(path):
                with open(path, "rb") as f:
                    pngs[size] = f.read()
        problems = app_icon_problems(pngs)
    else:
        problems = [f"unknown check {kind}"]
    return problems


def main():
    kind, asset_dir = sys.argv[1], sys.argv[2]
    problems = check(kind, asset_dir)
    for problem in problems:
        print("FAIL:", problem)
    if problems:
        sys.exit(1)
    print(f"{kind}: all good")


if __name__ == "__main__":
    main()

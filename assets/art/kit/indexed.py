"""Turns truecolour pictures into the 8-bit palette BMPs the game's resources are made of."""
import numpy as np
from PIL import Image


def _nearest(pixels, palette):
    """Index of the nearest palette colour (squared RGB distance) for every pixel."""
    pix = pixels.astype(np.int32)
    pal = np.asarray(palette, dtype=np.int32)
    best = np.zeros(len(pix), dtype=np.uint8)
    best_distance = np.full(len(pix), 1 << 30, dtype=np.int64)
    for index, colour in enumerate(pal):
        distance = ((pix - colour) ** 2).sum(axis=1)
        closer = distance < best_distance
        best[closer] = index
        best_distance[closer] = distance[closer]
    return best


def _median_cut(pixels, count):
    """A palette of at most `count` colours for an (N, 3) array of pixels."""
    strip = Image.fromarray(pixels.reshape(1, -1, 3).astype(np.uint8), "RGB")
    quantised = strip.quantize(colors=count, method=Image.Quantize.MEDIANCUT)
    used = sorted(set(quantised.getdata()))
    flat = quantised.getpalette()
    return [tuple(flat[3 * i:3 * i + 3]) for i in used]


def _indexed_image(indices, palette, size):
    image = Image.fromarray(indices.reshape(size[1], size[0]).astype(np.uint8), "P")
    padded = list(palette) + [palette[0]] * (256 - len(palette))
    image.putpalette([channel for colour in padded for channel in colour])
    return image


def dithered(rgb, reserved=((0, 0, 0),), exact_colours=()):
    """A scene picture: a dithered 256-colour palette, with `reserved` colours always in it.

    Pixels that are exactly one of `exact_colours` (which must be reserved) keep that colour
    undithered, so lines and flat panels that the game's texts sit on stay crisp and exact.
    """
    rgb = rgb.convert("RGB")
    pixels = np.asarray(rgb).reshape(-1, 3)
    reserved = [tuple(c) for c in reserved]
    palette = reserved + [c for c in _median_cut(pixels, 256 - len(reserved)) if c not in reserved]
    palette = palette[:256]
    holder = _indexed_image(np.zeros(1, dtype=np.uint8), palette, (1, 1))
    out = rgb.quantize(palette=holder, dither=Image.Dither.FLOYDSTEINBERG)
    indices = np.asarray(out).reshape(-1).copy()
    for colour in exact_colours:
        mask = np.all(pixels == np.asarray(colour), axis=1)
        indices[mask] = palette.index(tuple(colour))
    return _indexed_image(indices, palette, rgb.size)


def keyed(rgba, floor=40, cut=128):
    """A sprite picture, cut with a hard alpha threshold: pixels below `cut` become pure black
    (index 0), which the game treats as transparent, and the rest keep their own colour, so no
    edge is blended with black into a dark fringe. Every visible pixel gets a palette colour
    that stays nonzero on a 16-bit surface (`floor` is the least value of its brightest channel).
    """
    arr = np.asarray(rgba.convert("RGBA")).reshape(-1, 4)
    visible = arr[:, 3] >= cut
    colours = arr[visible, :3].astype(np.int32)
    brightest = colours.max(axis=1, keepdims=True)
    lift = np.where(brightest < floor, floor / np.maximum(brightest, 1), 1.0)
    colours = np.clip(np.where(brightest == 0, floor, colours * lift), 0, 255).astype(np.uint8)
    palette = [(0, 0, 0)] + [c for c in _median_cut(colours, 255) if max(c) >= 8 or c[1] >= 4]
    indices = np.zeros(len(arr), dtype=np.uint8)
    indices[visible] = _nearest(colours, palette[1:]) + 1
    return _indexed_image(indices, palette, rgba.size)


def save_bmp(image, path):
    """8 bits a pixel, a 256-entry palette, BITMAPINFOHEADER, no compression."""
    image.save(path, format="BMP")

"""Writes Windows icon files (.ico) from RGBA pictures, in the forms windres takes."""
import io
import struct

import numpy as np


def _info_header(width, height, bits, palette_size):
    # The height counts the colour bitmap and the AND mask together.
    return struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bits, 0, 0, 0, 0,
                       palette_size, 0)


def _rows_bottom_up(rows, row_bytes):
    pad = (-row_bytes) % 4
    return b"".join(bytes(row) + b"\0" * pad for row in reversed(rows))


def _and_mask(opaque):
    height, width = opaque.shape
    row_bytes = (width + 7) // 8
    rows = []
    for y in range(height):
        bits = np.packbits(~opaque[y]).tobytes()[:row_bytes]
        rows.append(bits)
    return _rows_bottom_up(rows, row_bytes)


def truecolour_image(rgba):
    """32 bits a pixel with alpha, plus the AND mask older systems read."""
    arr = np.asarray(rgba.convert("RGBA"))
    height, width = arr.shape[:2]
    bgra = arr[:, :, [2, 1, 0, 3]]
    rows = [bgra[y].tobytes() for y in range(height)]
    return (_info_header(width, height, 32, 0) + _rows_bottom_up(rows, width * 4)
            + _and_mask(arr[:, :, 3] >= 128))


def png_image(rgba):
    """The 256×256 form, stored as PNG as Windows Vista and later read it."""
    out = io.BytesIO()
    rgba.save(out, format="PNG")
    return out.getvalue()


def palette_image(indices, palette, opaque, bits):
    """4 or 8 bits a pixel: `indices` (2-D array) into `palette` (list of RGB); pixels that are
    not `opaque` are masked out and get index 0 with a set AND bit."""
    height, width = indices.shape
    size = 1 << bits
    entries = list(palette) + [(0, 0, 0)] * (size - len(palette))
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in entries)
    indices = np.where(opaque, indices, 0).astype(np.uint8)
    if bits == 4:
        row_bytes = (width + 1) // 2
        rows = [bytes((indices[y, 2 * i] << 4) | (indices[y, 2 * i + 1] if 2 * i + 1 < width else 0)
                      for i in range(row_bytes)) for y in range(height)]
    else:
        row_bytes = width
        rows = [indices[y].tobytes() for y in range(height)]
    return (_info_header(width, height, bits, 0) + table + _rows_bottom_up(rows, row_bytes)
            + _and_mask(opaque))


def encode(images):
    """`images`: list of (width, height, colour count or 0, bits, data) in directory order."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    directory = b""
    blobs = b""
    for width, height, colours, bits, data in images:
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, colours % 256, 0, 1,
                                 bits, len(data), offset + len(blobs))
        blobs += data
    return header + directory + blobs


def write(path, images):
    with open(path, "wb") as out:
        out.write(encode(images))

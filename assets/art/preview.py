"""Renders what the game will show, as PNG files, from the built pictures.

Every picture goes through the game's 16-bit 5-6-5 display first, and tiles are drawn with the
game's colour key (a pixel that is 0 on that surface is transparent), so what is seen here is
what the player will see. The game's texts are drawn where and how the scenes draw them: the
system font (approximated by IPAGothic, 8×16 pixels a single-byte character) in boxes of their
background colour.
Usage: preview.py ASSET_DIR OUTPUT_DIR
"""
import os
import sys
from xml.sax.saxutils import escape

import numpy as np
from PIL import Image, ImageDraw

from kit import svg

BLACK, WHITE, RED, BLUE = (0, 0, 0), (255, 255, 255), (255, 0, 0), (0, 0, 255)
PLAY_BACKGROUNDS = [("bcri", "hard"), ("bgiya", "normal"), ("bfune", "easy")]


def display(picture):
    """The picture as a 16-bit 5-6-5 surface holds it, widened back to 8 bits a channel, and a
    mask of the pixels that are 0 there (transparent when the picture is the sprite sheet)."""
    arr = np.asarray(picture.convert("RGB")).astype(np.uint16)
    r, g, b = arr[..., 0] >> 3, arr[..., 1] >> 2, arr[..., 2] >> 3
    zero = (r == 0) & (g == 0) & (b == 0)
    wide = np.stack([(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)], axis=-1)
    return Image.fromarray(wide.astype(np.uint8), "RGB"), zero


class Sheet:
    def __init__(self, path):
        self.picture, zero = display(Image.open(path))
        self.mask = Image.fromarray(np.where(zero, 0, 255).astype(np.uint8), "L")

    def tile(self, column, row):
        box = (column * 40, row * 40, column * 40 + 40, row * 40 + 40)
        return self.picture.crop(box), self.mask.crop(box)

    def draw(self, screen, column, row, x, y):
        tile, mask = self.tile(column, row)
        screen.paste(tile, (x, y), mask)


def cp932_width(text):
    return 8 * len(text.encode("cp932"))


def draw_texts(screen, texts):
    """`texts`: (x, y, text, text colour, background colour), as the game's DrawText takes them."""
    body = []
    for x, y, text, colour, background in texts:
        width = cp932_width(text)
        body.append(f'<rect x="{x}" y="{y}" width="{width}" height="16" '
                    f'fill="rgb{background}" shape-rendering="crispEdges"/>'
                    f'<text x="{x}" y="{y + 14}" font-family="IPAGothic" font-size="16" '
                    f'fill="rgb{colour}" xml:space="preserve">{escape(text)}</text>')
    overlay = svg.render(svg.document(640, 480, "".join(body)), 640, 480)
    screen.paste(overlay, (0, 0), overlay)


def background(asset_dir, name):
    return display(Image.open(os.path.join(asset_dir, name + ".bmp")))[0]


def play_texts(score, popped):
    return [(370, 20, "next", BLACK, WHITE), (370, 100, "得点", BLACK, WHITE),
            (450 - 8 * len(str(score)), 130, str(score), BLACK, WHITE),
            (370, 200, "消した数", BLACK, WHITE),
            (450 - 8 * len(str(popped)), 230, str(popped), BLACK, WHITE)]


HELP = ["RETURN : Start and Stop", "ESC : Opening", "↑,Space : 回転", "←,→ : 移動", "↓ : 加速"]

# Every used tile of the sheet, laid out over the field as (column, row) of the sheet.
USED_TILES = [(0, 0), (1, 0)] + [(c, r) for r in range(1, 10) for c in range(4)]


def play_screens(asset_dir, sheet, out_dir):
    for name, level in PLAY_BACKGROUNDS:
        screen = background(asset_dir, name)
        draw_texts(screen, play_texts(1234560, 789))
        for index, (column, row) in enumerate(USED_TILES):
            sheet.draw(screen, column, row, 20 + 40 * (index % 8), 20 + 40 * (index // 8))
        # a small stack the way pieces meet in play: a pin resting on its balloon
        for column in range(4):
            sheet.draw(screen, column, 1, 20 + 80 * column, 380)
            sheet.draw(screen, column, 9, 20 + 80 * column, 420)
            sheet.draw(screen, (column + 1) % 4, 9, 60 + 80 * column, 420)
        for i, (column, row) in enumerate([(0, 9), (2, 1), (3, 9)]):
            sheet.draw(screen, column, row, 370 + 40 * i, 40)
        screen.save(os.path.join(out_dir, f"play-{name}-{level}.png"))

        paused = background(asset_dir, name)
        draw_texts(paused, play_texts(0, 0)
                   + [(120, 230 + 20 * i, text, BLACK, WHITE) for i, text in enumerate(HELP)])
        for i, (column, row) in enumerate([(1, 1), (1, 9), (0, 0)]):
            sheet.draw(paused, column, row, 370 + 40 * i, 40)
        paused.save(os.path.join(out_dir, f"play-{name}-{level}-paused.png"))


def opening_screen(asset_dir, sheet, out_dir):
    screen = background(asset_dir, "bopening")
    texts = [(240, 460, "F1 to HI Score  ↑↓選択  RETURN to start  ESC to end", BLACK, BLUE),
             (460, 220, "(C) Kerimo2 team", BLACK, BLUE),
             (200, 280, "・初級(おばあちゃんのためのモード)", BLACK, BLUE),
             (200, 320, "・中級(こんなもんでしょう)", RED, BLUE),
             (200, 360, "・上級(速すぎます)", BLACK, BLUE)]
    draw_texts(screen, texts)
    # the six rising balloons, part of the way up
    for column, x, y in [(0, 150, 180), (1, 20, 280), (3, 200, 400), (2, 400, 300),
                         (3, 370, 120), (0, 220, 40)]:
        sheet.draw(screen, column, 9, x, y)
    screen.save(os.path.join(out_dir, "opening.png"))


def ranking_screen(asset_dir, out_dir):
    screen = background(asset_dir, "brank")
    rows = [("Hanako", 98760, 412), ("ｹﾘﾓ名人", 77010, 350), ("TARO", 54300, 298),
            ("ぷちぷち大好き♪"[:8], 41230, 260), ("player", 20110, 180), ("", 9870, 99),
            ("Jiro", 5420, 61), ("1234567890123456", 2100, 30), ("abc", 640, 12), ("z", 10, 3)]
    texts = []
    for i, (name, score, popped) in enumerate(rows):
        y = 90 + 40 * i
        colour = RED if i == 3 else WHITE
        texts += [(64, y, name, colour, BLACK), (198, y, "Sun Dec 15 17:09:42 2024", colour, BLACK),
                  (480, y, str(score), colour, BLACK), (577, y, str(popped), colour, BLACK)]
    draw_texts(screen, [t for t in texts if t[2]])
    screen.save(os.path.join(out_dir, "ranking.png"))


def sheet_enlarged(asset_dir, out_dir):
    """The sheet ×3 as stored (black is transparent), with its grid and its rows named."""
    raw = Image.open(os.path.join(asset_dir, "fhsprite.bmp")).convert("RGB")
    scale, margin = 3, 130
    big = raw.resize((160 * scale, 400 * scale), Image.Resampling.NEAREST)
    canvas = Image.new("RGB", (160 * scale + margin, 400 * scale), (70, 70, 78))
    canvas.paste(big, (margin, 0))
    draw = ImageDraw.Draw(canvas)
    for i in range(5):
        draw.line([(margin + 120 * i, 0), (margin + 120 * i, 1200)], fill=(120, 120, 130))
    for i in range(11):
        draw.line([(margin, 120 * i), (margin + 480, 120 * i)], fill=(120, 120, 130))
    names = ["flask, pop", "resting pin", "fly up", "fly up-left", "fly left", "fly down-left",
             "fly up-right", "fly right", "fly down-right", "balloon"]
    body = "".join(f'<text x="6" y="{120 * i + 64}" font-family="DejaVu Sans" font-size="14" '
                   f'fill="#ffffff">{name}</text>' for i, name in enumerate(names))
    labels = svg.render(svg.document(canvas.width, canvas.height, body), canvas.width, canvas.height)
    canvas.paste(labels, (0, 0), labels)
    canvas.save(os.path.join(out_dir, "fhsprite-x3.png"))


def icons(asset_dir, out_dir):
    """Each image of both icon files side by side, enlarged ×4, on light and dark ground."""
    for name in ("toburo", "pelbo"):
        with Image.open(os.path.join(asset_dir, name + ".ico")) as ico:
            sizes = sorted(ico.info.get("sizes", []))
            images = []
            for size in sizes:
                ico.size = size
                images.append(ico.copy().convert("RGBA"))
        width = sum(min(im.width, 64) * 4 + 16 for im in images) + 16
        canvas = Image.new("RGBA", (width, 2 * 64 * 4 + 48), (236, 236, 236, 255))
        ImageDraw.Draw(canvas).rectangle([0, 64 * 4 + 24, width, canvas.height], fill=(40, 44, 52))
        x = 16
        for im in images:
            shown = im if im.width <= 64 else im.resize((64, 64), Image.Resampling.LANCZOS)
            big = shown.resize((shown.width * 4, shown.height * 4), Image.Resampling.NEAREST)
            canvas.alpha_composite(big, (x, 12))
            canvas.alpha_composite(big, (x, 64 * 4 + 36))
            x += big.width + 16
        canvas.save(os.path.join(out_dir, f"{name}-ico.png"))


def main():
    asset_dir, out_dir = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    sheet = Sheet(os.path.join(asset_dir, "fhsprite.bmp"))
    sheet_enlarged(asset_dir, out_dir)
    play_screens(asset_dir, sheet, out_dir)
    opening_screen(asset_dir, sheet, out_dir)
    ranking_screen(asset_dir, out_dir)
    icons(asset_dir, out_dir)
    print("previews in", out_dir)


if __name__ == "__main__":
    main()

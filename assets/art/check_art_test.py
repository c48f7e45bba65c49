"""The picture checks must catch the faults they are there for: each case breaks a good built
picture in one way and expects the check to name the fault.
Usage: check_art_test.py ASSET_DIR
"""
import io
import os
import struct
import sys
import unittest

import numpy as np
from PIL import Image

import check_art as c
from icons import PELBO_16, PELBO_32, VGA, pixel_image
from kit import ico

ASSET_DIR = ""


def read(name):
    with open(os.path.join(ASSET_DIR, name), "rb") as f:
        return f.read()


def tile(column, row):
    return (slice(row * 40, row * 40 + 40), slice(column * 40, column * 40 + 40))


class SpriteSheetChecks(unittest.TestCase):
    def setUp(self):
        self.sheet = c.bmp_pixels(read("fhsprite.bmp"))

    def assertFault(self, sheet, words):
        problems = c.sprite_sheet_problems(sheet)
        self.assertTrue(any(words in p for p in problems), f"wanted '{words}' in {problems}")

    def test_the_built_sheet_passes(self):
        self.assertEqual(c.sprite_sheet_problems(self.sheet), [])

    def test_broken_sheets_are_caught(self):
        cases = []
        dark = self.sheet.copy()
        # a dark outline pixel that a 16-bit surface would turn into the transparent 0
        dark[360 + 20, 4] = (7, 3, 7)
        cases.append((dark, "turn 0"))
        unused = self.sheet.copy()
        unused[10, 100] = (255, 255, 255)
        cases.append((unused, "unused but not pure black"))
        empty = self.sheet.copy()
        empty[tile(2, 9)] = 0
        cases.append((empty, "tile x 80, y 360 is (nearly) empty"))
        margin = self.sheet.copy()
        margin[40 + 39, 60] = (200, 200, 200)
        cases.append((margin, "outermost pixels"))
        swapped_colours = self.sheet.copy()
        swapped_colours[tile(0, 9)], swapped_colours[tile(1, 9)] = (self.sheet[tile(1, 9)],
                                                                    self.sheet[tile(0, 9)])
        cases.append((swapped_colours, "tile x 0, y 360 should be red"))
        swapped_rows = self.sheet.copy()
        # up-left and left exchanged
        swapped_rows[120:160], swapped_rows[160:200] = self.sheet[160:200], self.sheet[120:160]
        cases.append((swapped_rows, "tile x 0, y 120: the pin points"))
        resting_up = self.sheet.copy()
        resting_up[40:80] = self.sheet[80:120]
        cases.append((resting_up, "tile x 0, y 40: the pin points"))
        for sheet, words in cases:
            with self.subTest(words):
                self.assertFault(sheet, words)


class BitmapFormatChecks(unittest.TestCase):
    def test_the_built_pictures_pass(self):
        self.assertEqual(c.bmp_format_problems(read("fhsprite.bmp"), 160, 400), [])
        for name in c.BACKGROUNDS:
            self.assertEqual(c.bmp_format_problems(read(name + ".bmp"), 640, 480), [], name)

    def test_wrong_formats_are_caught(self):
        good = bytearray(read("bcri.bmp"))
        cases = []
        rle = bytearray(good)
        struct.pack_into("<I", rle, 30, 1)
        cases.append((rle, (640, 480), "compression 1"))
        deep = bytearray(good)
        struct.pack_into("<H", deep, 28, 24)
        cases.append((deep, (640, 480), "24 bits"))
        cases.append((good, (160, 400), "size 640×480"))
        v5 = bytearray(good)
        struct.pack_into("<I", v5, 14, 124)
        cases.append((v5, (640, 480), "BITMAPINFOHEADER"))
        for data, size, words in cases:
            with self.subTest(words):
                problems = c.bmp_format_problems(bytes(data), *size)
                self.assertTrue(any(words in p for p in problems), problems)


class PlayBackgroundChecks(unittest.TestCase):
    def setUp(self):
        self.pictures = {n: c.bmp_pixels(read(n + ".bmp")) for n in c.PLAY_BACKGROUNDS}

    def test_the_built_backgrounds_pass(self):
        for name, rgb in self.pictures.items():
            self.assertEqual(c.play_background_problems(rgb, name), [], name)
        self.assertEqual(c.distinct_scene_problems(self.pictures), [])

    def test_broken_backgrounds_are_caught(self):
        base = self.pictures["bgiya"]
        cases = []
        no_band = base.copy()
        no_band[12:18, :] = (40, 90, 200)
        cases.append((no_band, "no orange band"))
        no_line = base.copy()
        no_line[:, 340:342] = (247, 142, 30)
        cases.append((no_line, "no dark line"))
        busy = base.copy()
        rng = np.random.default_rng(7)
        busy[20:460, 20:340] = rng.integers(0, 256, (440, 320, 3))
        cases.append((busy, "not calm enough"))
        bright = base.copy()
        bright[20:460, 20:340] = (200, 220, 240)
        cases.append((bright, "the field is not dark"))
        stripes = base.copy()
        stripes[130:146:2, 394:450] = (0, 0, 0)
        cases.append((stripes, "score text is not calm"))
        for rgb, words in cases:
            with self.subTest(words):
                problems = c.play_background_problems(rgb, "bgiya")
                self.assertTrue(any(words in p for p in problems), problems)

    def test_one_scene_three_times_is_caught(self):
        same = {n: self.pictures["bcri"] for n in c.PLAY_BACKGROUNDS}
        self.assertEqual(len(c.distinct_scene_problems(same)), 3)


class RankGridChecks(unittest.TestCase):
    def setUp(self):
        self.rgb = c.bmp_pixels(read("brank.bmp"))

    def test_the_built_grid_passes(self):
        self.assertEqual(c.rank_grid_problems(self.rgb), [])

    def test_misplaced_lines_are_caught(self):
        cases = []
        shifted = self.rgb.copy()
        # the line at x 193 drawn one pixel to the right
        shifted[:, 194] = shifted[:, 193]
        shifted[:, 193] = shifted[:, 192]
        cases.append((shifted, "vertical line x 193"))
        cases.append((shifted, "x 194, where none belongs"))
        gap = self.rgb.copy()
        gap[310, 300:320] = (20, 14, 50)
        cases.append((gap, "horizontal line y 310: not yellow at x 300"))
        missing = self.rgb.copy()
        missing[470, :] = missing[469, :]
        cases.append((missing, "horizontal line y 470"))
        bright_rows = self.rgb.copy()
        bright_rows[250:266, 198:473] = (230, 230, 230)
        cases.append((bright_rows, "row 5: the ground of the texts at x 198"))
        unnumbered = self.rgb.copy()
        unnumbered[391:430, 21:60] = unnumbered[391, 30]
        cases.append((unnumbered, "row 9 has no number"))
        for rgb, words in cases:
            with self.subTest(words):
                problems = c.rank_grid_problems(rgb)
                self.assertTrue(any(words in p for p in problems), problems)


class NameEntryChecks(unittest.TestCase):
    def test_the_built_picture_passes(self):
        self.assertEqual(c.name_entry_problems(c.bmp_pixels(read("bname.bmp"))), [])

    def test_spots_under_the_texts_are_caught(self):
        good = c.bmp_pixels(read("bname.bmp"))
        for part, (x, y) in (("plate", (300, 380)), ("strip", (20, 470))):
            with self.subTest(part):
                spotted = good.copy()
                spotted[y, x] = (0, 0, 254)  # one level off: a dithered plate
                problems = c.name_entry_problems(spotted)
                self.assertTrue(any(part in p for p in problems), problems)


class IconChecks(unittest.TestCase):
    def test_the_built_icons_pass(self):
        self.assertEqual(c.game_icon_problems(read("toburo.ico")), [])
        self.assertEqual(c.launcher_icon_problems(read("pelbo.ico")), [])

    def test_broken_icons_are_caught(self):
        i32, o32 = pixel_image(PELBO_32)
        i16, o16 = pixel_image(PELBO_16)
        palette_32 = ico.palette_image(i32, VGA, o32, 4)
        palette_16 = ico.palette_image(i16, VGA, o16, 4)
        eight_bit = ico.palette_image(i16, VGA, o16, 8)
        blue_balloon = ico.palette_image(np.where(i32 == 9, 12, i32), VGA, o32, 4)
        cases = [
            ([(32, 32, 16, 4, palette_32)], "no 16×16 image"),
            ([(32, 32, 16, 4, palette_32), (16, 16, 0, 8, eight_bit)], "16×16 is not in 16 colours"),
            ([(32, 32, 16, 4, blue_balloon), (16, 16, 16, 4, palette_16)], "not a red balloon"),
            ([(32, 32, 16, 4, palette_32), (16, 16, 16, 4, palette_16[:-10])], "wrong length"),
        ]
        for images, words in cases:
            with self.subTest(words):
                problems = c.launcher_icon_problems(ico.encode(images))
                self.assertTrue(any(words in p for p in problems), problems)
        cut_short = ico.encode([(48, 48, 0, 32, read("toburo.ico")[:10])])
        self.assertTrue(c.game_icon_problems(cut_short))


class AppIconChecks(unittest.TestCase):
    def setUp(self):
        self.pngs = {}
        for size in c.APP_ICON_SIZES:
            self.pngs[size] = read(os.path.join("hicolor", f"{size}x{size}", "apps", "kerimo2.png"))

    def test_the_built_icons_pass(self):
        self.assertEqual(c.app_icon_problems(self.pngs), [])

    def test_broken_icons_are_caught(self):
        def png(picture):
            out = io.BytesIO()
            picture.save(out, format="PNG")
            return out.getvalue()

        big = Image.open(io.BytesIO(self.pngs[256]))
        rgba = np.asarray(big).copy()
        blue = rgba.copy()
        blue[:, :, [0, 2]] = blue[:, :, [2, 0]]
        cases = [
            (48, None, "48x48/apps/kerimo2.png is missing"),
            (48, self.pngs[32], "is 32x32"),
            (48, b"GIF89a" + self.pngs[48][6:], "not a PNG"),
            (256, png(big.convert("RGB")), "mode RGB"),
            (256, png(big.convert("P")), "mode P"),
            (256, png(Image.fromarray(np.dstack([rgba[:, :, :3], np.full((256, 256), 255, np.uint8)]))),
             "transparent ground"),
            (256, png(Image.fromarray(blue)), "not the red balloon"),
        ]
        for size, data, words in cases:
            with self.subTest(words):
                pngs = dict(self.pngs)
                pngs[size] = data
                problems = c.app_icon_problems(pngs)
                self.assertTrue(any(words in p for p in problems), problems)


if __name__ == "__main__":
    ASSET_DIR = sys.argv.pop(1)
    unittest.main(verbosity=2)

"""Tests of the checks of kerimo2's screenshots and files, on small pictures and files made by
the test: each check passes the right picture and catches the fault it is there for."""

import contextlib
import io
import shutil
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import native_check as nc  # noqa: E402
from native_check import Image  # noqa: E402

WIDTH, HEIGHT = 640, 480


def pattern():
    """A 640x480 picture of changing colours, so that any shift or blur shows."""
    picture = Image.new("RGB", (WIDTH, HEIGHT))
    picture.putdata([((x * 7) % 256, (y * 5) % 256, ((x // 8) * 40 + (y // 8) * 10) % 256)
                     for y in range(HEIGHT) for x in range(WIDTH)])
    return picture


class NativeCheckTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.folder)

    def save(self, name, picture):
        path = self.folder / name
        picture.save(path)
        return str(path)

    def quiet(self, check, *args):
        with contextlib.redirect_stdout(io.StringIO()):
            return check(*args)

    def test_scaled_is_every_pixel_repeated_and_centred_on_black(self):
        small = pattern()
        doubled = small.resize((2 * WIDTH, 2 * HEIGHT), Image.NEAREST)
        smoothed = small.resize((2 * WIDTH, 2 * HEIGHT), Image.BILINEAR)

        def framed(picture, size, at):
            frame = Image.new("RGB", size)
            frame.paste(picture, at)
            return frame
        cases = [  # (name, screenshot, exit code)
            ("doubled", doubled, 0),
            ("doubled, centred in a larger window", framed(doubled, (1400, 1000), (60, 20)), 0),
            ("one pixel off centre", framed(doubled, (1400, 1000), (61, 20)), 1),
            ("smoothed", smoothed, 1),
            ("a window too small", small, 1),
        ]
        small_path = self.save("small.png", small)
        for name, shot, code in cases:
            with self.subTest(name):
                self.assertEqual(self.quiet(nc.scaled, self.save("big.png", shot), small_path,
                                            "2"), code)

    def test_fitted_shows_all_of_the_picture(self):
        small = pattern()
        fitted = Image.new("RGB", (400, 400))
        fitted.paste(small.resize((400, 300), Image.BILINEAR), (0, 50))
        cropped = small.crop((0, 0, 400, 400))
        small_path = self.save("small.png", small)
        for name, shot, code in (("scaled down and centred", fitted, 0), ("cropped", cropped, 1)):
            with self.subTest(name):
                self.assertEqual(self.quiet(nc.fitted, self.save("shot.png", shot), small_path),
                                 code)

    def test_icon_is_the_png_where_it_is_not_transparent(self):
        png = Image.new("RGBA", (2, 1))
        png.putdata([(255, 0, 0, 255), (0, 0, 0, 0)])
        png_path = self.save("icon.png", png)
        cases = [  # (name, xprop's numbers, exit code)
            ("the same pixels", [2, 1, 0xFFFF0000, 0], 0),
            ("a transparent pixel of another colour", [2, 1, 0xFFFF0000, 0x00123456], 0),
            ("blue and red swapped", [2, 1, 0xFF0000FF, 0], 1),
            ("half transparent", [2, 1, 0x80FF0000, 0], 1),
            ("another size", [1, 2, 0xFFFF0000, 0], 1),
            ("pixels missing", [2, 1, 0xFFFF0000], 1),
        ]
        for name, numbers, code in cases:
            with self.subTest(name):
                xprop = self.folder / "icon.txt"
                xprop.write_text("_NET_WM_ICON(CARDINAL) = " + ", ".join(map(str, numbers)))
                self.assertEqual(self.quiet(nc.icon, str(xprop), png_path), code)

    def test_entered_is_a_new_row_zero_above_the_old_rows(self):
        now = time.strftime("%a %b %d %H:%M:%S %Y")
        old = [(f"p{i}", "Mon Jan 05 10:00:00 2026", str(100 - i), "3") for i in range(10)]
        before = self.folder / "before.pod"
        before.write_bytes(nc.encode(old))
        cases = [  # (name, rows after, exit code)
            ("a new entry of Tester", [("Tester", now, "120", "4")] + old[:9], 0),
            ("another name", [("Other", now, "120", "4")] + old[:9], 1),
            ("a date of long ago", [("Tester", old[0][1], "120", "4")] + old[:9], 1),
            ("a score not a number", [("Tester", now, "0120", "4")] + old[:9], 1),
            ("the old rows not moved", [("Tester", now, "120", "4")] + old[1:], 1),
        ]
        for name, rows, code in cases:
            with self.subTest(name):
                after = self.folder / "after.pod"
                after.write_bytes(nc.encode(rows))
                self.assertEqual(self.quiet(nc.entered, str(before), str(after), "Tester"), code)

    def test_same_picture_outside_the_moving_parts(self):
        windows = pattern()
        windows_path = self.save("windows.png", windows)
        cases = [  # (name, screen, pixel changed, exit code)
            ("a balloon's column on the opening", "opening", (nc.BALLOON_XS[0] + 5, 300), 0),
            ("beside the balloons", "opening", (nc.BALLOON_XS[0] - 1, 300), 1),
            ("a next piece when paused", "paused", (nc.NEXT_XS[0] + 5, nc.NEXT_Y + 5), 0),
            ("a balloon's column when paused", "paused", (nc.BALLOON_XS[0] + 5, 300), 1),
        ]
        for name, screen, pixel, code in cases:
            with self.subTest(name):
                native = windows.copy()
                native.putpixel(pixel, (1, 2, 3))
                self.assertEqual(self.quiet(nc.same_picture, self.save("native.png", native),
                                            windows_path, screen), code)

    def test_message_line_holds_yellow_text(self):
        def shot(lines, colour=nc.YELLOW, pixels=60):
            picture = Image.new("RGB", (WIDTH, HEIGHT))
            for line in lines:
                top = nc.ENTRY_MESSAGES[1] + 16 * (line - 1)
                for i in range(pixels):
                    picture.putpixel((nc.ENTRY_MESSAGES[0] + i, top + 15), colour)
            return self.save(f"shot-{len(list(self.folder.iterdir()))}.png", picture)
        cases = [  # (name, screenshot, exit code)
            ("text on the third line", shot([3]), 0),
            ("text on the second and fourth lines only", shot([2, 4]), 1),
            ("too little of it", shot([3], pixels=40), 1),
            ("in white", shot([3], colour=(255, 255, 255)), 1),
        ]
        for name, path, code in cases:
            with self.subTest(name):
                self.assertEqual(self.quiet(nc.message_line, path, "3"), code)


if __name__ == "__main__":
    unittest.main()

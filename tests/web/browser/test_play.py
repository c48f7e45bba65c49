"""The page's other ways to play, in Chromium: the touch controls on a 360x640 phone, a game pad
through the Gamepad API, replays verified in the page with the words of `kerimo2 --verify`, a kept
replay watched, and the opening's demo."""

import os
import shutil
import struct
import subprocess
import tempfile
import time
import unittest
import zlib
from pathlib import Path

from selenium.webdriver.common.keys import Keys

import page_harness
from page_harness import SOURCE_TREE
from test_page import PLAY, OPENING, PLAYER, assets, site

import native_check  # noqa: F401  (puts the screen checks on the path)
import screen_check  # noqa: E402

PHONE = (360, 640)
EASY = 2  # the difficulty the opening's Up then RETURN starts: 初級
# The standard layout's buttons of a game pad.
PAD_A, PAD_B, PAD_BACK, PAD_START, PAD_UP, PAD_LEFT = 0, 1, 8, 9, 12, 14
# The header's recorded score, and the checksum at the file's end.
SCORE_AT = 68


def native_program():
    return os.environ.get("KERIMO2") or os.path.join(SOURCE_TREE, "build", "sdl", "kerimo2")


def native_replay():
    """A replay kerimo2 made, left by its replay suite (tests/sdl/replay_e2e.sh)."""
    named = os.environ.get("KERIMO_NATIVE_REPLAY")
    if named:
        return named
    return os.path.join(SOURCE_TREE, "build", "sdl", "replay_e2e", "data", "replays", "last.krp")


def resealed(data):
    data = bytearray(data)
    data[-4:] = struct.pack("<I", zlib.crc32(bytes(data[:-4])))
    return bytes(data)


def shape(cells):
    """A trio's cells relative to its top-left corner, with their tiles: what a turn changes."""
    left = min(column for column, _ in cells)
    top = min(row for _, row in cells)
    return sorted(((column - left, row - top), code) for (column, row), code in cells.items())


class PlayTest(unittest.TestCase):
    window = (800, 600)

    def setUp(self):
        if not os.path.exists(os.path.join(site(), "index.html")):
            self.fail(f"no site at {site()}: build the web preset first")
        self.session = page_harness.page_session(site(), self.window)
        self.server, self.start = self.session.__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        self.shots = Path(os.environ.get("KERIMO_BROWSER_SHOTS") or tempfile.mkdtemp())
        self.shots.mkdir(parents=True, exist_ok=True)
        self.board = screen_check.Assets(assets())
        self.background = self.board.background(screen_check.PLAY_BACKGROUNDS[EASY])

    def open_game(self, browser, query=f"?name={PLAYER}"):
        browser.open(self.server.address + query)
        browser.wait_for_game()
        browser.collect_console()

    def trio(self, browser, name, count=3):
        """The cells on the board, once a trio is there (the board of these games holds nothing
        else)."""
        deadline = time.monotonic() + 6
        while True:
            path = self.shots / f"{name}.png"
            path.write_bytes(browser.canvas_png())
            cells, unknown = screen_check.read_board(self.board, screen_check.load(path),
                                                     self.background)
            self.assertEqual(unknown, [], "cells showing neither the background nor a tile")
            if len(cells) == count or time.monotonic() > deadline:
                self.assertEqual(len(cells), count, f"a trio on the board: {cells}")
                browser.collect_console()
                return cells

    @staticmethod
    def columns(cells):
        return sorted(column for column, _ in cells)

    def wait_screen(self, browser, screen, what):
        browser.wait_for(f"return Module._kerimo_showing_screen() === {screen}", what=what)


class TouchTest(PlayTest):
    window = PHONE

    def phone(self, browser):
        """A phone's screen of 360x640 with touch, as Chromium's device emulation makes it."""
        browser.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": PHONE[0], "height": PHONE[1], "deviceScaleFactor": 1, "mobile": True})
        browser.driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                                       {"enabled": True, "maxTouchPoints": 5})

    def touch(self, browser, button, seconds=0.08):
        """A finger on the button's middle for `seconds`, through Chromium's touch input."""
        x, y, hit = browser.run("""
            const button = document.querySelector('.touch-' + arguments[0]);
            const r = button.getBoundingClientRect();
            const x = r.left + r.width / 2, y = r.top + r.height / 2;
            return [x, y, button.contains(document.elementFromPoint(x, y))];
        """, button)
        self.assertTrue(hit, f"the {button} button is on top where it is drawn")
        point = {"x": x, "y": y, "id": 1, "radiusX": 8, "radiusY": 8, "force": 1}
        browser.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                       {"type": "touchStart", "touchPoints": [point]})
        time.sleep(seconds)
        browser.driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                                       {"type": "touchEnd", "touchPoints": []})
        time.sleep(0.1)

    def test_the_controls_fit_a_portrait_phone_below_the_picture(self):
        browser = self.start()
        self.phone(browser)
        self.open_game(browser)
        layout = browser.run("""
            const box = (e) => { const r = e.getBoundingClientRect();
                                 return [r.left, r.top, r.right, r.bottom]; };
            return {touch: document.documentElement.classList.contains('touch'),
                    view: [innerWidth, innerHeight],
                    canvas: box(document.getElementById('screen')),
                    keys: Array.from(document.querySelectorAll('.touch-key'),
                                     (k) => [k.className, box(k)]),
                    tools: Array.from(document.querySelectorAll(
                        '#files-bar, #replays, #sound-toggle, #fullscreen'),
                        (t) => [t.id, box(t)])};
        """)
        self.assertTrue(layout["touch"], "a coarse pointer shows the touch controls")
        self.assertEqual(layout["view"], list(PHONE))
        left, top, right, bottom = layout["canvas"]
        self.assertEqual((left, top, right), (0, 0, PHONE[0]), "the picture the screen's width")
        self.assertAlmostEqual(bottom, PHONE[0] * 3 / 4, delta=1, msg="and its shape")
        self.assertEqual(len(layout["keys"]), 8)
        for name, (k_left, k_top, k_right, k_bottom) in layout["keys"]:
            self.assertGreaterEqual(k_top, bottom, f"{name} below the picture")
            self.assertLessEqual(k_bottom, PHONE[1], f"{name} on the screen")
            self.assertGreaterEqual(k_left, 0, name)
            self.assertLessEqual(k_right, PHONE[0], name)
            self.assertGreaterEqual(min(k_right - k_left, k_bottom - k_top), 44,
                                    f"{name} large enough for a thumb")
        # The page's own buttons on the screen, none over another or over a control.
        self.assertEqual(len(layout["tools"]), 4)
        boxes = layout["tools"] + layout["keys"]
        for index, (name, (a_left, a_top, a_right, a_bottom)) in enumerate(boxes):
            self.assertTrue(0 <= a_left and a_right <= PHONE[0] and 0 <= a_top and
                            a_bottom <= PHONE[1], f"{name} on the screen")
            for other, (b_left, b_top, b_right, b_bottom) in boxes[index + 1:]:
                self.assertFalse(a_left < b_right and b_left < a_right and
                                 a_top < b_bottom and b_top < a_bottom,
                                 f"{name} and {other} overlap")
        path = self.shots / "touch-360x640.png"
        path.write_bytes(browser.driver.get_screenshot_as_png())
        print(f"\nthe page on a 360x640 phone: {path}")
        browser.quit()

    def test_touches_choose_and_move_turn_and_drop_a_trio_as_the_keys_do(self):
        browser = self.start()
        self.phone(browser)
        self.open_game(browser)
        self.touch(browser, "up")  # the opening's choice up: 初級
        self.touch(browser, "enter")
        self.wait_screen(browser, PLAY, "play after the touch of Enter")
        self.touch(browser, "enter")  # out of the pause with the key help
        start = self.trio(browser, "touch-start")

        self.touch(browser, "left")
        moved = self.trio(browser, "touch-left")
        self.assertEqual(self.columns(moved), [c - 1 for c in self.columns(start)],
                         f"the touch of left moves the trio one column: {start} -> {moved}")
        browser.press(Keys.ARROW_LEFT)
        keyed = self.trio(browser, "key-left")
        self.assertEqual(self.columns(keyed), [c - 1 for c in self.columns(moved)],
                         "as the Left key does")

        self.touch(browser, "up")
        turned = self.trio(browser, "touch-clockwise")
        self.assertNotEqual(shape(turned), shape(keyed), "the touch of clockwise turns the trio")
        browser.press(Keys.SPACE)
        self.assertEqual(shape(self.trio(browser, "key-back")), shape(keyed),
                         "Space turns it back")
        browser.press(Keys.ARROW_UP)
        self.assertEqual(shape(self.trio(browser, "key-clockwise")), shape(turned),
                         "the Up key turns it as the touch did")
        self.touch(browser, "ccw")
        self.assertEqual(shape(self.trio(browser, "touch-back")), shape(keyed),
                         "the touch of counter-clockwise turns it back as Space does")

        # Held, a move repeats as a held key: the trio goes to the wall.
        self.touch(browser, "right", seconds=1.5)
        walled = self.trio(browser, "touch-held-right")
        self.assertEqual(max(self.columns(walled)), screen_check.COLUMNS - 1,
                         f"a held touch of right takes the trio to the right wall: {walled}")
        # Held, the drop drops fast: the trio lands and the next one comes.
        self.touch(browser, "drop", seconds=2.5)
        landed = self.trio(browser, "touch-drop", count=6)
        self.assertTrue(any(row == screen_check.LAST_ROW for _, row in landed),
                        f"the fast drop lands the trio on the floor: {landed}")

        self.touch(browser, "escape")
        self.wait_screen(browser, OPENING, "the opening after the touch of ESC")
        browser.quit()


class PadTest(PlayTest):
    FAKE_PAD = """
        window.fakePad = {id: 'fake pad', index: 0, connected: true, mapping: 'standard',
                          timestamp: 0, axes: [0, 0, 0, 0],
                          buttons: Array.from({length: 17}, () => ({pressed: false, value: 0}))};
        navigator.getGamepads = () => [window.fakePad.connected ? window.fakePad : null];
    """

    def pad(self, browser, button=None, down=True, axis=None, value=0.0):
        browser.run("""
            const [button, down, axis, value] = arguments;
            if (button !== null) {
                fakePad.buttons[button] = {pressed: down, value: down ? 1 : 0};
            }
            if (axis !== null) {
                fakePad.axes[axis] = value;
            }
            fakePad.timestamp += 1;
        """, button, down, axis, value)
        time.sleep(0.1)

    def tap(self, browser, button):
        self.pad(browser, button, True)
        self.pad(browser, button, False)

    def test_a_game_pad_plays_as_kerimo2s_controller(self):
        browser = self.start()
        browser.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                       {"source": self.FAKE_PAD})
        self.open_game(browser)
        self.tap(browser, PAD_UP)
        self.tap(browser, PAD_A)  # RETURN on the opening
        self.wait_screen(browser, PLAY, "play after A")
        self.tap(browser, PAD_START)  # out of the pause
        start = self.trio(browser, "pad-start")
        self.tap(browser, PAD_LEFT)
        moved = self.trio(browser, "pad-left")
        self.assertEqual(self.columns(moved), [c - 1 for c in self.columns(start)],
                         f"the d-pad's left moves the trio one column: {start} -> {moved}")
        self.tap(browser, PAD_A)  # clockwise in play
        turned = self.trio(browser, "pad-clockwise")
        self.assertNotEqual(shape(turned), shape(moved), "A turns the trio")
        self.tap(browser, PAD_B)
        self.assertEqual(shape(self.trio(browser, "pad-back")), shape(moved), "B turns it back")
        # The stick held left repeats as a held direction: to the wall.
        self.pad(browser, axis=0, value=-1.0)
        time.sleep(1.5)
        self.pad(browser, axis=0, value=0.0)
        walled = self.trio(browser, "pad-stick-left")
        self.assertEqual(min(self.columns(walled)), 0,
                         f"the stick held left takes the trio to the left wall: {walled}")
        # Unplugged and plugged in again while the game runs, then Back: the opening.
        browser.run("fakePad.connected = false;")
        time.sleep(0.2)
        browser.run("""
            fakePad.connected = true;
            const plugged = new Event('gamepadconnected');
            plugged.gamepad = fakePad;
            window.dispatchEvent(plugged);
        """)
        time.sleep(0.2)
        self.tap(browser, PAD_BACK)
        self.wait_screen(browser, OPENING, "the opening after Back")
        browser.quit()


class ReplayTest(PlayTest):
    def verify_in_page(self, browser, path):
        browser.run("document.getElementById('verify-output').dataset.code = 'waiting';")
        browser.driver.find_element("id", "verify-file").send_keys(str(path))
        code = browser.wait_for("""
            const code = document.getElementById('verify-output').dataset.code;
            return code !== 'waiting' && code !== '' ? code : null;
        """, what=f"the verification of {path.name}")
        browser.collect_console()
        return int(code), browser.run("return document.getElementById('verify-output')"
                                      ".textContent;")

    def test_a_replay_verifies_in_the_page_as_kerimo2_verify_says(self):
        program = native_program()
        made = native_replay()
        for needed, how in ((program, "build the sdl preset"),
                            (made, "run tests/sdl/replay_e2e.sh build/sdl, or name one in "
                                   "KERIMO_NATIVE_REPLAY")):
            if not os.path.exists(needed):
                self.fail(f"{needed} is missing: {how}")
        folder = Path(tempfile.mkdtemp(prefix="kerimo2-verify-"))
        self.addCleanup(shutil.rmtree, folder, True)
        golden = Path(SOURCE_TREE, "tests", "replays", "golden_normal.krp").read_bytes()
        native = Path(made).read_bytes()
        edited = bytearray(native)
        edited[SCORE_AT] ^= 1
        files = {
            "golden_normal.krp": golden,
            "kerimo2.krp": native,
            "edited-score.krp": resealed(edited),
            "short.krp": native[:200],
            "bitflip.krp": native[:-8] + bytes([native[-8] ^ 0x40]) + native[-7:],
        }
        for name, data in files.items():
            (folder / name).write_bytes(data)
        browser = self.start()
        self.open_game(browser)
        codes = set()
        for name in files:
            wanted = subprocess.run([program, "--verify", name], cwd=folder,
                                    capture_output=True, text=True, timeout=60)
            code, text = self.verify_in_page(browser, folder / name)
            self.assertEqual((code, text), (wanted.returncode, wanted.stdout + wanted.stderr),
                             name)
            codes.add(code)
        self.assertEqual(codes, {0, 1, 2}, "verified, not verified and refused all seen")
        browser.quit()

    def test_a_kept_replay_is_watched_and_nothing_is_written(self):
        browser = self.start()
        self.open_game(browser)
        golden = Path(SOURCE_TREE, "tests", "replays", "golden_normal.krp").read_bytes()
        browser.run("""
            Module.FS.mkdir('/kerimo2/replays');
            Module.FS.writeFile('/kerimo2/replays/golden.krp', new Uint8Array(arguments[0]));
            kerimoPage.filesChanged();
        """, list(golden))
        browser.wait_stored()
        browser.run("document.getElementById('replays').open = true;")
        link = browser.wait_for("""
            const link = document.querySelector('#kept-replays a');
            return link ? link.getAttribute('href') : null;
        """, what="the kept replay listed")
        self.assertEqual(link, "?replay=golden.krp")
        files_before = browser.run("return Module.FS.readdir('/kerimo2').sort();")
        self.open_game(browser, query=link)
        self.wait_screen(browser, PLAY, "the replay's game")
        frames = self.shots / "watching.png"
        time.sleep(1)
        frames.write_bytes(browser.canvas_png())
        browser.press(Keys.ENTER)  # paused: the picture stands still
        time.sleep(0.3)
        paused = browser.canvas_png()
        time.sleep(1)
        self.assertEqual(browser.canvas_png(), paused, "RETURN pauses the replay")
        browser.press(Keys.ENTER)
        browser.press(Keys.ESCAPE)
        browser.wait_for("return !location.search.includes('replay') && window.Module &&"
                         " Module.calledRun && Module._kerimo_showing_screen() === 1",
                         what="the page without the replay after ESC")
        browser.collect_console()
        self.assertEqual(browser.run("return Module.FS.readdir('/kerimo2').sort();"),
                         files_before, "nothing written while watching")
        self.assertIsNone(browser.player_file("replays/last.krp"), "no game kept")
        browser.quit()

    def test_the_opening_plays_its_demo_after_thirty_seconds(self):
        browser = self.start()
        self.open_game(browser)
        time.sleep(25)
        self.assertEqual(browser.screen(), OPENING, "no demo before its time")
        browser.wait_for(f"return Module._kerimo_showing_screen() === {PLAY}", timeout=10,
                         what="the demo after 30 s without a key")
        time.sleep(1)
        self.shots.joinpath("demo.png").write_bytes(browser.canvas_png())
        browser.press(Keys.ARROW_DOWN)
        self.wait_screen(browser, OPENING, "the opening again after a key")
        self.assertIsNone(browser.player_file("replays/last.krp"), "the demo keeps nothing")
        browser.quit()


if __name__ == "__main__":
    unittest.main()

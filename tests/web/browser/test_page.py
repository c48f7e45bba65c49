"""The page in Chromium: the opening as kerimo2 shows it, keys that play, a game to its end in the
ranking, the ranking kept over a browser's restart, and a hidden tab that stops the game."""

import os
import sys
import tempfile
import time
import unittest
from pathlib import Path

from selenium.webdriver.common.keys import Keys

import page_harness
from page_harness import SOURCE_TREE

sys.path.insert(0, os.path.join(SOURCE_TREE, "tests", "sdl"))
import native_check  # noqa: E402
import screen_check  # noqa: E402  (put on the path by native_check)

OPENING, PLAY, RANKING = 1, 2, 3
# The name the games of these tests are entered under.
PLAYER = "Tester"


def site():
    return page_harness.site_folder()


def assets():
    """The pictures as the page has them, the site's data."""
    return os.path.join(site(), "data")


def texts_drawn():
    """Whether the site draws the texts' glyphs (its glyph atlas), or only their boxes."""
    return os.path.exists(os.path.join(assets(), "glyphs.bin"))


def native_opening():
    """kerimo2's opening screenshot, left by its end-to-end suite (tests/sdl/game_e2e.sh)."""
    named = os.environ.get("KERIMO_NATIVE_OPENING")
    if named:
        return named
    return os.path.join(SOURCE_TREE, "build", "sdl", "e2e", "01-opening.png")


def opening_texts():
    """The boxes of the opening's texts, as the native suite's checks place them."""
    credit = screen_check.text_box(*screen_check.OPENING_CREDIT, 16)
    boxes = [screen_check.text_box(*screen_check.OPENING_KEY_HELP),
             (credit[0], credit[1], screen_check.WIDTH, credit[3])]
    return boxes + [screen_check.text_box(*label)
                    for label in screen_check.OPENING_LABELS.values()]


def differing(page, native, covered):
    """The pixels where the two pictures differ outside the covered boxes, and their bounds."""
    mask = screen_check.Image.new("L", (screen_check.WIDTH, screen_check.HEIGHT), 255)
    for box in covered:
        mask.paste(0, box)
    difference = screen_check.ImageChops.difference(page, native).convert("L").point(
        lambda v: 255 if v else 0)
    difference = screen_check.ImageChops.multiply(difference, mask)
    return sum(1 for v in difference.getdata() if v), difference.getbbox()


class PageTest(unittest.TestCase):
    def setUp(self):
        if not os.path.exists(os.path.join(site(), "index.html")):
            self.fail(f"no site at {site()}: build the web preset first")
        self.session = page_harness.page_session(site())
        self.server, self.start = self.session.__enter__()
        self.addCleanup(self.session.__exit__, None, None, None)
        self.shots = Path(os.environ.get("KERIMO_BROWSER_SHOTS") or tempfile.mkdtemp())
        self.shots.mkdir(parents=True, exist_ok=True)

    def open_game(self, browser, query=f"?name={PLAYER}"):
        started = time.monotonic()
        browser.open(self.server.address + query)
        browser.wait_for_game()
        browser.collect_console()
        return time.monotonic() - started

    def shot(self, browser, name):
        path = self.shots / f"{name}.png"
        path.write_bytes(browser.canvas_png())
        return path

    def check(self, result, what):
        """A check of the native suites (0: it holds; they print why not)."""
        self.assertEqual(result, 0, what)

    def test_the_opening_shows_kerimo2s_picture(self):
        native = native_opening()
        if not os.path.exists(native):
            self.fail(f"kerimo2's opening screenshot {native} is missing: run "
                      "tests/sdl/game_e2e.sh build/sdl first (or name one in "
                      "KERIMO_NATIVE_OPENING)")
        browser = self.start()
        self.open_game(browser)
        time.sleep(0.5)
        page = screen_check.load(self.shot(browser, "opening"))
        native_shot = screen_check.load(native)
        # The balloons rise in their columns at the times each program was shot.
        covered = native_check.moving_parts("opening")
        if not texts_drawn():
            # Without the glyph atlas the texts are their boxes alone: compared only where
            # kerimo2 shows a box's paper.
            boxes = opening_texts()
            covered += boxes
            for box in boxes:
                for y in range(box[1], box[3]):
                    for x in range(box[0], box[2]):
                        if native_shot.getpixel((x, y)) == screen_check.BLUE and not any(
                                b[0] <= x < b[2] for b in native_check.moving_parts("opening")):
                            self.assertEqual(page.getpixel((x, y)), screen_check.BLUE,
                                             f"text box paper at {(x, y)}")
            print("\nthe opening's texts compared as boxes only: no glyph atlas in the site",
                  file=sys.stderr)
        count, bounds = differing(page, native_shot, covered)
        self.assertEqual(count, 0, f"{count} pixels differ from kerimo2's opening within {bounds}")
        browser.quit()

    def test_keys_choose_a_difficulty_and_play(self):
        browser = self.start()
        self.open_game(browser)
        browser.press(Keys.ARROW_UP)
        browser.press(Keys.ENTER)
        browser.wait_for(f"return Module._kerimo_showing_screen() === {PLAY}",
                         what="the play screen after RETURN")
        time.sleep(0.3)
        paused = self.shot(browser, "play-paused")
        native_paused = os.path.join(os.path.dirname(native_opening()), "05-paused.png")
        if os.path.exists(native_paused):
            # kerimo2's paused game of 初級 from its end-to-end suite: the same outside the next
            # pieces, which are dealt at random.
            self.check(native_check.same_picture(paused, native_paused, "paused"),
                       "the paused play screen equals kerimo2's")
        browser.press(Keys.ENTER)  # out of the pause with the key help
        board = screen_check.Assets(assets())
        background = board.background(screen_check.PLAY_BACKGROUNDS[2])

        def board_cells(name):
            cells, unknown = screen_check.read_board(board, screen_check.load(
                self.shot(browser, name)), background)
            self.assertEqual(unknown, [], "cells showing neither the background nor a tile")
            return cells

        # The first trio comes into the spawn cells a moment after the game starts.
        deadline = time.monotonic() + 6
        before = board_cells("play")
        while not before and time.monotonic() < deadline:
            time.sleep(0.1)
            before = board_cells("play")
        self.assertEqual(len(before), 3, f"a trio on the board: {before}")
        browser.press(Keys.ARROW_LEFT)
        time.sleep(0.2)
        after = board_cells("play-left")
        self.assertEqual(len(after), 3, f"the trio after Left: {after}")
        columns_before = sorted(column for column, _ in before)
        columns_after = sorted(column for column, _ in after)
        self.assertEqual(columns_after, [c - 1 for c in columns_before],
                         f"Left moves the trio one column: {before} -> {after}")
        browser.quit()

    def play_to_the_ranking(self, browser):
        """A game of 中級, the opening's first choice, dropped fast until it ends in the
        ranking."""
        browser.press(Keys.ENTER)
        browser.wait_for(f"return Module._kerimo_showing_screen() === {PLAY}", what="play")
        browser.press(Keys.ENTER)
        for _ in range(120):
            browser.hold("ArrowDown", "ArrowDown", 0.4)
            browser.collect_console()
            if browser.screen() == RANKING:
                return
        self.fail("120 fast drops did not end the game")

    def test_a_game_to_its_end_is_ranked_and_kept_over_a_restart(self):
        browser = self.start()
        self.open_game(browser)
        self.assertIsNotNone(browser.player_file("tyuu.pod"),
                             "the ranking file of 中級 made on the first start")
        # Rows of score -1, which any game beats, put in place as the player's file; the page
        # started again reads them.
        before = native_check.encode([["", "", "-1", ""]] * 10)
        browser.run("""
            Module.FS.writeFile('/kerimo2/tyuu.pod', new Uint8Array(arguments[0]));
            kerimoPage.filesChanged();
        """, list(before))
        browser.wait_stored()
        self.open_game(browser)
        self.assertEqual(browser.player_file("tyuu.pod"), before, "the crafted tyuu.pod")
        self.play_to_the_ranking(browser)
        time.sleep(0.5)
        shot = self.shot(browser, "ranking")
        after = browser.player_file("tyuu.pod")
        folder = Path(tempfile.mkdtemp())
        (folder / "before.pod").write_bytes(before)
        (folder / "after.pod").write_bytes(after)
        self.check(native_check.entered(folder / "before.pod", folder / "after.pod", PLAYER),
                   "tyuu.pod holds the new entry of Tester in row 0")
        self.check(native_check.is_ranking(shot, assets()), "the ranking screen shows")
        if texts_drawn():
            self.check(native_check.ranking(shot, assets(), folder / "after.pod", 0),
                       "the new entry in red, the other rows in white")
        browser.wait_stored()
        kept = browser.player_file("replays/last.krp")
        self.assertIsNotNone(kept, "the game kept as replays/last.krp")
        browser.quit()

        # The same profile in a new browser: the ranking and the replay are still there.
        again = self.start()
        self.open_game(again, query="")
        self.assertEqual(again.player_file("tyuu.pod"), after, "tyuu.pod after the restart")
        self.assertEqual(again.player_file("replays/last.krp"), kept, "the kept replay")
        # F1 shows the table of the difficulty the opening starts with, 中級.
        again.press(Keys.F1)
        again.wait_for(f"return Module._kerimo_showing_screen() === {RANKING}",
                       what="the ranking after F1")
        time.sleep(0.3)
        shot = self.shot(again, "ranking-after-restart")
        self.check(native_check.is_ranking(shot, assets()), "the ranking screen shows again")
        if texts_drawn():
            self.check(native_check.ranking(shot, assets(), folder / "after.pod", -1),
                       "the rows as stored, all in white")
        again.quit()

    def test_escape_on_the_opening_ends_the_game_and_the_page_offers_another(self):
        browser = self.start()
        self.open_game(browser)
        browser.press(Keys.ESCAPE)
        browser.wait_for("return !document.getElementById('closed').hidden",
                         what="the closed notice after ESC")
        self.assertEqual(browser.screen(), 0, "no screen shows once the game has ended")
        frames = browser.run("return Module._kerimo_frames_drawn();")
        time.sleep(0.5)
        self.assertEqual(browser.run("return Module._kerimo_frames_drawn();"), frames,
                         "nothing drawn after the end")
        browser.run("document.getElementById('again').click();")
        browser.wait_for("return document.readyState === 'complete' && window.Module &&"
                         " Module.calledRun && Module._kerimo_showing_screen() === 1",
                         what="the opening again after 'start again'")
        self.assertTrue(browser.run("return document.getElementById('closed').hidden;"))
        browser.quit()

    def test_the_canvas_takes_the_largest_whole_scale_that_fits(self):
        browser = self.start()
        self.open_game(browser)
        measure = """
            const box = document.getElementById('screen').getBoundingClientRect();
            return [window.innerWidth, window.innerHeight, box.width, box.height, box.left,
                    box.top];
        """
        # Window sizes: room for 1x, for 2x, and a phone's portrait screen smaller than 1x.
        for size in ((800, 600), (1400, 1100), (360, 640)):
            browser.driver.set_window_size(*size)
            time.sleep(0.3)
            width, height, shown_width, shown_height, left, top = browser.run(measure)
            fits = min(width / 640, height / 480)
            scale = int(fits) if fits >= 1 else fits
            self.assertAlmostEqual(shown_width, int(640 * scale), delta=1, msg=str(size))
            self.assertAlmostEqual(shown_height, int(480 * scale), delta=1, msg=str(size))
            # Centred in the window.
            self.assertAlmostEqual(left, (width - shown_width) / 2, delta=1, msg=str(size))
            self.assertAlmostEqual(top, (height - shown_height) / 2, delta=1, msg=str(size))
        self.assertEqual(browser.run(
            "return getComputedStyle(document.getElementById('screen')).imageRendering;"),
            "pixelated")
        browser.quit()

    def test_a_hidden_tab_stops_the_game_and_its_frames(self):
        browser = self.start()
        self.open_game(browser)
        set_hidden = """
            const hidden = arguments[0];
            Object.defineProperty(document, 'hidden', {configurable: true, get: () => hidden});
            Object.defineProperty(document, 'visibilityState', {configurable: true,
                                  get: () => (hidden ? 'hidden' : 'visible')});
            document.dispatchEvent(new Event('visibilitychange'));
        """
        frames = "return Module._kerimo_frames_drawn();"
        time.sleep(0.5)
        moving = browser.run(frames)
        time.sleep(0.5)
        self.assertGreater(browser.run(frames), moving, "the opening's balloons draw frames")
        browser.run(set_hidden, True)
        self.assertEqual(browser.run("return Module._kerimo_game_active();"), 0,
                         "a hidden tab makes the game inactive")
        stopped = browser.run(frames)
        time.sleep(1)
        self.assertEqual(browser.run(frames), stopped, "no frame drawn while hidden")
        browser.run(set_hidden, False)
        self.assertEqual(browser.run("return Module._kerimo_game_active();"), 1,
                         "shown again, the game is active")
        time.sleep(0.5)
        self.assertGreater(browser.run(frames), stopped, "frames again once shown")
        browser.quit()


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/env python3
"""The page's sound in headless Chromium, on the game's own page: the loops are fetched after the
first frame, nothing sounds before the player's first key, after it the opening's piece plays,
looping exactly its loop; Enter starts a game and its piece; M mutes, the button unmutes, and the
choice is still there after a reload. Any console error fails.

    test_sound.py [SITE]   (build/web/site by default, or KERIMO_WEB_SITE)"""

import json
import os
import sys
import time
import unittest

from page_harness import page_session, site_folder

# The analyser's root mean square on the page's master gain: the pieces play at some 0.01 to
# 0.2, silence is 0.
SOUNDING = 0.003
OPENING, PLAY = 1, 2  # the game's screens as the page tells them
# A name in the address, so that the page starts the game rather than its name form, which would
# take the keys.
NAMED = "?name=Tester"
SITE = ""

STATE = ("const s = kerimoSound; return {context: s.context && s.context.state, "
         "piece: s.sourcePiece, loop: s.source && s.source.loop, "
         "frames: s.source && s.source.buffer.length, muted: s.muted, "
         "stored: localStorage.getItem('kerimo2.muted'), "
         "button: document.getElementById('sound-toggle').getAttribute('aria-pressed')};")


class SoundInThePage(unittest.TestCase):
    def test_music_after_the_first_key_and_a_remembered_mute(self):
        from selenium.webdriver.common.by import By
        from selenium.webdriver.common.keys import Keys

        site = SITE or site_folder()
        with open(os.path.join(site, "music.json"), encoding="utf-8") as handle:
            loops = json.load(handle)["loops"]
        with page_session(site) as (server, start):
            browser = start()
            browser.open(server.address + NAMED)
            browser.wait_for_game()
            browser.wait_for("return kerimoSound.loops.size === 2",
                             what="the loops fetched after the first frame")
            state = browser.run(STATE)
            self.assertIsNone(state["context"], "no AudioContext before the player's first key")
            self.assertIsNone(state["piece"])
            self.assertEqual(browser.run("return kerimoSound.wanted.piece;"), "music2",
                             "the opening asked for its piece")

            # The first key: a move on the opening's menu, which stays.
            browser.press(Keys.ARROW_DOWN)
            browser.wait_for("return kerimoSound.running()", what="the AudioContext after a key")
            self.assertEqual(browser.screen(), OPENING)
            opening = browser.wait_for(
                f"return kerimoSound.level() > {SOUNDING} && kerimoSound.level()",
                what="the opening's piece heard")
            state = browser.run(STATE)
            self.assertEqual((state["piece"], state["loop"], state["frames"]),
                             ("music2", True, loops["music2"]["frames"]),
                             "the opening's piece loops exactly its loop")

            browser.press("m")
            browser.wait_for(f"return kerimoSound.level() <= {SOUNDING}", what="muted by M")
            state = browser.run(STATE)
            self.assertEqual((state["muted"], state["stored"], state["button"], state["piece"]),
                             (True, "1", "true", "music2"), "muted, the music going on unheard")

            # Reloaded: still muted, before and after the first key.
            browser.open(server.address + NAMED)
            browser.wait_for_game()
            state = browser.run(STATE)
            self.assertEqual((state["muted"], state["button"]), (True, "true"))
            browser.press(Keys.ARROW_DOWN)
            browser.wait_for("return kerimoSound.sourcePiece === 'music2'",
                             what="the opening's piece after the reload")
            time.sleep(0.3)
            self.assertLessEqual(browser.run("return kerimoSound.level();"), SOUNDING,
                                 "still muted after a reload")

            browser.driver.find_element(By.ID, "sound-toggle").click()
            browser.wait_for(f"return kerimoSound.level() > {SOUNDING}",
                             what="the music once the button unmutes it")
            self.assertEqual(browser.run(STATE)["stored"], "0")

            # Enter starts a game: the play's piece, looping exactly its loop.
            browser.press(Keys.ENTER)
            browser.wait_for("return kerimoSound.sourcePiece === 'music1'", what="the play's piece")
            self.assertEqual(browser.screen(), PLAY)
            playing = browser.wait_for(
                f"return kerimoSound.level() > {SOUNDING} && kerimoSound.level()",
                what="the play's piece heard")
            self.assertEqual(browser.run(STATE)["frames"], loops["music1"]["frames"])
            browser.quit()
        print(f"levels: opening {opening:.3f}, play {playing:.3f}")


if __name__ == "__main__":
    SITE = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else site_folder()
    del sys.argv[1:]
    unittest.main(verbosity=2)

#!/usr/bin/env python3
"""The page's sound in headless Chromium: nothing sounds before the player's first key, the
opening's piece asked for before it plays after it, looping its loop's exact length; the clap
sounds; the scenes' stop and play change the piece; M and the button mute and unmute, and the
choice is still there after a reload. Chromium decodes each loop to exactly its length. Any
console error fails.

    sound_browser_test.py PAGE_DIR SITE_DIR   (the test page's folder, the site's sound files)"""

import http.server
import json
import os
import shutil
import sys
import tempfile
import threading
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

PAGE_DIR = ""
SITE_DIR = ""
# The analyser's root mean square: the pieces play at some 0.05 to 0.2, silence is 0.
SOUNDING = 0.005


class TwoFolders(http.server.SimpleHTTPRequestHandler):
    """Serves the test page's folder, then the site's, from 127.0.0.1 only."""

    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".ogg": "audio/ogg", ".js": "text/javascript",
                      ".json": "application/json", ".wav": "audio/wav"}

    def translate_path(self, path):
        for root in (PAGE_DIR, SITE_DIR):
            self.directory = root
            candidate = super().translate_path(path)
            if os.path.exists(candidate):
                return candidate
        return candidate

    def log_message(self, *args):
        pass


def wait_for(driver, script, what, timeout=20.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = driver.execute_script(f"return {script};")
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError(f"waited {timeout:.0f} s for {what} ({script})")


class SoundInChromium(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), TwoFolders)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.address = f"http://127.0.0.1:{cls.server.server_address[1]}/"
        cls.profile = tempfile.mkdtemp(prefix="kerimo2-sound-profile-")
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for argument in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage",
                         f"--user-data-dir={cls.profile}", "--window-size=800,600"):
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        cls.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        cls.driver.set_script_timeout(30)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()
        cls.server.server_close()
        shutil.rmtree(cls.profile, ignore_errors=True)

    def tearDown(self):
        errors = [entry["message"] for entry in self.driver.get_log("browser")
                  if entry["level"] == "SEVERE"]
        self.assertEqual(errors, [], "console errors")

    def open_page(self):
        self.driver.get(self.address)
        wait_for(self.driver, "window.soundLoaded === true", "the sound files")
        self.assertEqual(self.driver.execute_script("return window.loaded;"), 2,
                         "both music files' names chose a loop")
        self.assertEqual(self.driver.execute_script("return window.asked;"), 0,
                         "the opening's piece was asked for")

    def level(self, wanted_sounding, what):
        """Waits until the sound is (or is not) heard, and says how loud."""
        script = (f"kerimoSound.level() {'>' if wanted_sounding else '<='} {SOUNDING} "
                  "&& kerimoSound.level()")
        if wanted_sounding:
            return wait_for(self.driver, script, what, timeout=5.0)
        wait_for(self.driver, f"kerimoSound.level() <= {SOUNDING}", what, timeout=5.0)
        return self.driver.execute_script("return kerimoSound.level();")

    def key(self, key):
        ActionChains(self.driver).send_keys(key).perform()

    def state(self):
        return self.driver.execute_script(
            "const s = kerimoSound; return {context: s.context && s.context.state, "
            "piece: s.sourcePiece, loop: s.source && s.source.loop, "
            "frames: s.source && s.source.buffer.length, muted: s.muted, "
            "stored: localStorage.getItem('kerimo2.muted'), "
            "button: document.getElementById('sound-toggle').getAttribute('aria-pressed')};")

    def test_sound_after_the_first_key_and_a_remembered_mute(self):
        with open(os.path.join(SITE_DIR, "music.json"), encoding="utf-8") as handle:
            loops = json.load(handle)["loops"]
        self.open_page()
        # Before any gesture: no sound at all, the opening's piece waiting.
        before = self.state()
        self.assertIsNone(before["context"], "no AudioContext before the player's first key")
        self.assertIsNone(before["piece"])
        time.sleep(0.3)
        self.assertEqual(self.driver.execute_script("return kerimoSound.level();"), 0)

        self.key(Keys.ENTER)
        wait_for(self.driver, "kerimoSound.running()", "the AudioContext to run after a key")
        opening = self.level(True, "the opening's piece after the first key")
        state = self.state()
        self.assertEqual((state["piece"], state["loop"], state["frames"]),
                         ("music2", True, loops["music2"]["frames"]),
                         "the opening's piece loops exactly its loop")

        # The scenes' calls: into play (stop, then the play's piece), a burst's clap, silence.
        self.driver.execute_script("Module._SoundTestPlay(1);")
        wait_for(self.driver, "kerimoSound.sourcePiece === 'music1'", "the play's piece")
        self.assertEqual(self.state()["frames"], loops["music1"]["frames"])
        self.level(True, "the play's piece")
        self.driver.execute_script("Module._SoundTestStop();")
        quiet = self.level(False, "silence after the music library's stop")
        self.assertIsNone(self.state()["piece"])
        self.driver.execute_script("Module._SoundTestClap(); Module._SoundTestClap();")
        clap = self.level(True, "the clap")
        self.level(False, "the clap's end")

        # Muted with M: the music goes on unheard; the choice is kept.
        self.driver.execute_script("Module._SoundTestPlay(0);")
        self.level(True, "the opening's piece again")
        self.key("m")
        muted = self.level(False, "silence once muted with M")
        self.assertEqual((self.state()["muted"], self.state()["stored"], self.state()["button"]),
                         (True, "1", "true"))
        self.driver.execute_script("Module._SoundTestClap();")
        time.sleep(0.1)
        self.assertLessEqual(self.driver.execute_script("return kerimoSound.level();"), SOUNDING,
                             "a clap is silent while muted")

        # After a reload the page is still muted, before and after the first key.
        self.open_page()
        self.assertEqual((self.state()["muted"], self.state()["button"]), (True, "true"))
        self.key(Keys.ARROW_DOWN)
        wait_for(self.driver, "kerimoSound.sourcePiece === 'music2'", "the opening's piece")
        time.sleep(0.3)
        self.assertLessEqual(self.driver.execute_script("return kerimoSound.level();"), SOUNDING,
                             "still muted after a reload")
        # The button unmutes, and the keys stay the game's.
        self.driver.find_element(By.ID, "sound-toggle").click()
        self.level(True, "the music once unmuted by the button")
        self.assertEqual((self.state()["muted"], self.state()["stored"]), (False, "0"))
        print(f"levels: opening {opening:.3f}, stopped {quiet:.4f}, clap {clap:.3f}, "
              f"muted {muted:.4f}")

    def test_chromium_decodes_each_loop_to_its_exact_length(self):
        # The module pads or cuts a loop to its length; a decoder that did either would put a
        # click at the seam, so Chromium's own decoding is held to the length.
        with open(os.path.join(SITE_DIR, "music.json"), encoding="utf-8") as handle:
            loops = json.load(handle)["loops"]
        self.driver.get(self.address)
        for piece, loop in sorted(loops.items()):
            decoded = self.driver.execute_async_script("""
                const [file, rate, done] = arguments;
                const decoder = new OfflineAudioContext(2, 1, rate);
                fetch(file).then((answer) => answer.arrayBuffer())
                    .then((bytes) => decoder.decodeAudioData(bytes))
                    .then((buffer) => done([buffer.length, buffer.sampleRate]),
                          (error) => done(String(error)));
            """, loop["file"], loop["rate"])
            self.assertEqual(decoded, [loop["frames"], loop["rate"]], piece)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    PAGE_DIR, SITE_DIR = (os.path.abspath(p) for p in sys.argv[1:])
    del sys.argv[1:]
    unittest.main(verbosity=2)

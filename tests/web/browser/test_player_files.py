"""The player's files in the page, in Debian's Chromium: the name form takes Japanese text and
refuses a 17th byte with kerimo2's message; a second tab says the game runs elsewhere and starts
when the first closes; an export imported into a fresh profile shows the same ranking, and a
damaged archive is refused with nothing changed; the service worker serves the page with the
server stopped. Any console error fails a test.

Usage: player_files_test.py  (the site from KERIMO_WEB_SITE, else build/web/site; screenshots
into KERIMO_BROWSER_SHOTS, else build/web/browser)
"""
import io
import json
import os
import shutil
import sys
import tempfile
import time
import unittest

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_harness  # noqa: E402

sys.path.insert(0, os.path.join(page_harness.SOURCE_TREE, "tools", "web"))
import offline_site  # noqa: E402

SITE = page_harness.site_folder()
SHOTS = os.environ.get("KERIMO_BROWSER_SHOTS",
                       os.path.join(page_harness.SOURCE_TREE, "build", "web", "browser"))
OPENING = 1
RANKING = 3
RANK_FILE_SIZE = 590


def texts():
    with open(os.path.join(SITE, "name_entry_texts.json"), encoding="utf-8") as file:
        return json.load(file)


def ranking_file(rows):
    """A ranking file's stored bytes: (name, date, score, popped) rows in the game's four blocks,
    every byte shifted by 0x80."""
    plain = bytearray(RANK_FILE_SIZE)
    for row, (name, date, score, popped) in enumerate(rows):
        for at, width, text in ((16 * row, 16, name), (160 + 29 * row, 29, date.encode()),
                                (450 + 9 * row, 9, str(score).encode()),
                                (540 + 5 * row, 5, str(popped).encode())):
            plain[at:at + len(text)] = text[:width]
    return bytes((byte - 0x80) % 256 for byte in plain)


A_RANKING = ranking_file([("ケリモⅡ".encode("cp932"), "Thu Dec 17 00:48:07 2026", 12340, 56),
                          (b"tester", "Thu Dec 17 00:50:00 2026", 980, 7)])


class PageCase(unittest.TestCase):
    def page(self, start):
        return start()

    def open_game(self, browser, server):
        browser.open(server.address)
        browser.wait_for_game()

    def player_file(self, browser, name):
        """A file of the player's folder, as bytes; None when missing."""
        values = browser.run(
            "try { return Array.from(Module.FS.readFile('/kerimo2/' + arguments[0])); }"
            " catch (e) { return null; }", name)
        return None if values is None else bytes(values)

    def stored(self, browser):
        """Until the page has put its folder into the browser's storage, with nothing pending."""
        browser.wait_for("return kerimoPage.syncsDone > 0 && !kerimoPage.syncing &&"
                         " !kerimoPage.syncWanted", what="the folder stored")

    def shot(self, browser, name):
        os.makedirs(SHOTS, exist_ok=True)
        path = os.path.join(SHOTS, name)
        browser.driver.save_screenshot(path)
        return path


class NameForm(PageCase):
    def test_japanese_name_taken_and_a_17th_byte_refused(self):
        from selenium.webdriver.common.by import By

        messages = texts()["messages"]
        with page_harness.page_session(SITE) as (server, start):
            browser = self.page(start)
            self.open_game(browser, server)
            browser.wait_for("return !document.getElementById('name-form').hidden",
                             what="the name form without a stored name")
            field = browser.driver.find_element(By.ID, "name-input")
            self.assertEqual(browser.run("return document.activeElement.id"), "name-input")
            field.send_keys("ケリモⅡ")
            field.send_keys("漢字四文")
            self.assertEqual(field.get_attribute("value"), "ケリモⅡ漢字四文")
            self.assertEqual(browser.run("return document.getElementById('name-bytes')"
                                         ".textContent"), "16/16" + texts()["bytes"])
            field.send_keys("あ")
            self.assertEqual(field.get_attribute("value"), "ケリモⅡ漢字四文")
            message = browser.run("return document.getElementById('name-message').innerText")
            self.assertEqual(message.split("\n"), messages["tooLong"])
            self.shot(browser, "name-form-refused.png")
            # A character code page 932 lacks, even with room.
            field.send_keys("\b\b")
            field.send_keys("é")
            self.assertEqual(field.get_attribute("value"), "ケリモⅡ漢字")
            message = browser.run("return document.getElementById('name-message').innerText")
            self.assertEqual(message.split("\n"), messages["notInCodePage"])
            field.send_keys("様")
            self.assertEqual(browser.run(
                "return document.getElementById('name-message').innerText"), "")
            self.shot(browser, "name-form-japanese.png")
            # An input method's composition, as the browser reports it: left alone while it
            # composes (the field shows what is composed), judged whole at its commit.
            composing = browser.run("""
                const field = document.getElementById('name-input');
                const before = field.value;
                field.dispatchEvent(new CompositionEvent('compositionstart', {data: ''}));
                field.value = before + 'かんじへんかん';
                field.dispatchEvent(new InputEvent('input', {isComposing: true,
                                                            inputType: 'insertCompositionText'}));
                const during = [field.value,
                                document.getElementById('name-message').innerText];
                field.dispatchEvent(new CompositionEvent('compositionend',
                                                         {data: 'かんじへんかん'}));
                return during.concat([field.value,
                                      document.getElementById('name-message').innerText]);
            """)
            self.assertEqual(composing[:2], ["ケリモⅡ漢字様かんじへんかん", ""])
            self.assertEqual(composing[2], "ケリモⅡ漢字様")
            self.assertEqual(composing[3].split("\n"), messages["tooLong"])
            field.send_keys("\b")
            field.send_keys("様")
            self.assertEqual(field.get_attribute("value"), "ケリモⅡ漢字様")
            # Help: the manual served with the page, in a tab of its own.
            form_tab = browser.driver.current_window_handle
            browser.driver.find_element(By.ID, "name-help").click()
            deadline = time.monotonic() + 10
            while len(browser.driver.window_handles) < 2 and time.monotonic() < deadline:
                time.sleep(0.1)
            manual_tab = [h for h in browser.driver.window_handles if h != form_tab][0]
            browser.driver.switch_to.window(manual_tab)
            browser.wait_for("return document.readyState === 'complete'", what="the manual")
            self.assertIn("ケリモⅡ", browser.run("return document.body.innerText"))
            self.assertTrue(browser.driver.current_url.endswith("/manual.html"),
                            browser.driver.current_url)
            browser.driver.close()
            browser.driver.switch_to.window(form_tab)
            browser.driver.find_element(By.ID, "name-start").click()
            browser.wait_for("return document.getElementById('name-form').hidden",
                             what="the form gone after Start")
            stored = self.player_file(browser, "krm.ini")
            self.assertEqual(stored, "ケリモⅡ漢字様".encode("cp932").ljust(17, b"\0"))
            self.stored(browser)
            # Stored: the next start goes straight to the game, the form still at hand.
            browser.open(server.address)
            browser.wait_for_game()
            # The bar shows when the form would have opened.
            browser.wait_for("return !document.getElementById('files-bar').hidden",
                             what="the files' bar")
            self.assertTrue(browser.run("return document.getElementById('name-form').hidden"))
            browser.driver.find_element(By.ID, "name-open").click()
            self.assertEqual(browser.driver.find_element(By.ID, "name-input")
                             .get_attribute("value"), "ケリモⅡ漢字様")
            browser.collect_console()


class OneWriter(PageCase):
    def test_a_second_tab_waits_and_takes_over(self):
        with page_harness.page_session(SITE) as (server, start):
            browser = self.page(start)
            self.open_game(browser, server)
            first = browser.driver.current_window_handle
            browser.driver.switch_to.new_window("tab")
            browser.open(server.address)
            browser.wait_for("return !document.getElementById('running-elsewhere').hidden",
                             what="the second tab's notice")
            notice = browser.run(
                "return document.getElementById('running-elsewhere').innerText")
            self.assertIn("すでに動いています", notice)
            time.sleep(1.0)
            self.assertFalse(browser.run("return Module.calledRun === true"))
            second = browser.driver.current_window_handle
            browser.driver.switch_to.window(first)
            browser.driver.close()
            browser.driver.switch_to.window(second)
            browser.wait_for_game()
            self.assertTrue(browser.run(
                "return document.getElementById('running-elsewhere').hidden"))
            browser.collect_console()


class ExportImport(PageCase):
    def download_export(self, browser, folder):
        from selenium.webdriver.common.by import By

        browser.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                       {"behavior": "allow", "downloadPath": folder})
        browser.driver.find_element(By.ID, "files-bar")
        browser.wait_for("return !document.getElementById('files-bar').hidden",
                         what="the files' bar")
        browser.run("document.getElementById('files-export').click()")
        path = os.path.join(folder, "kerimo2-files.zip")
        deadline = time.monotonic() + 10
        while not os.path.exists(path) and time.monotonic() < deadline:
            time.sleep(0.1)
        self.assertTrue(os.path.exists(path), "the export was not downloaded")
        with open(path, "rb") as file:
            return file.read()

    def pick(self, browser, *paths):
        from selenium.webdriver.common.by import By

        browser.wait_for("return !document.getElementById('files-bar').hidden",
                         what="the files' bar")
        browser.run("document.getElementById('files-message').textContent = ''")
        browser.driver.find_element(By.ID, "files-picker").send_keys("\n".join(paths))
        return browser.wait_for("return document.getElementById('files-message').textContent",
                                what="the import's message")

    def ranking_screen(self, browser):
        """The ranking of the opening's difficulty, by F1, as the canvas shows it; back to the
        opening after."""
        from selenium.webdriver.common.keys import Keys

        browser.run("document.getElementById('screen').focus()")
        browser.press(Keys.F1)
        browser.wait_for(f"return Module._kerimo_showing_screen() === {RANKING}",
                         what="the ranking screen")
        time.sleep(0.5)
        png = browser.canvas_png()
        os.makedirs(SHOTS, exist_ok=True)
        with open(os.path.join(SHOTS, "files-ranking.png"), "wb") as file:
            file.write(png)
        picture = Image.open(io.BytesIO(png)).convert("RGB").tobytes()
        browser.press(Keys.RETURN)
        browser.wait_for(f"return Module._kerimo_showing_screen() === {OPENING}",
                         what="the opening again")
        return picture

    def test_export_into_a_fresh_profile_gives_the_same_ranking(self):
        work = tempfile.TemporaryDirectory()
        self.addCleanup(work.cleanup)
        pods = os.path.join(work.name, "windows")
        os.makedirs(pods)
        # The Windows programs' ranking file, as a player picks it from their folder.
        for name in ("TYUU.POD",):
            with open(os.path.join(pods, name), "wb") as file:
                file.write(A_RANKING)
        with page_harness.page_session(SITE) as (server, start):
            browser = self.page(start)
            self.open_game(browser, server)
            empty = self.ranking_screen(browser)
            said = self.pick(browser, os.path.join(pods, "TYUU.POD"))
            self.assertIn("ランキング1つ", said)
            self.assertEqual(self.player_file(browser, "tyuu.pod"), A_RANKING)
            shown = self.ranking_screen(browser)
            self.assertNotEqual(shown, empty, "the imported ranking is not shown")
            self.stored(browser)
            archive = self.download_export(browser, os.path.join(work.name, "a"))
        exported = os.path.join(work.name, "kerimo2-files.zip")
        with open(exported, "wb") as file:
            file.write(archive)
        damaged = bytearray(archive)
        damaged[archive.index(b"tyuu.pod") + 8 + 100] ^= 0x01
        damaged_path = os.path.join(work.name, "damaged.zip")
        with open(damaged_path, "wb") as file:
            file.write(damaged)

        with page_harness.page_session(SITE) as (server, start):
            browser = self.page(start)
            self.open_game(browser, server)
            before = self.player_file(browser, "tyuu.pod")
            said = self.pick(browser, damaged_path)
            self.assertIn("「tyuu.pod」が壊れています", said)
            self.assertIn("何も変えていません", said)
            self.assertEqual(self.player_file(browser, "tyuu.pod"), before)
            self.assertIsNone(self.player_file(browser, "krm.ini"))
            said = self.pick(browser, exported)
            self.assertIn("ランキング", said)
            self.assertEqual(self.player_file(browser, "tyuu.pod"), A_RANKING)
            self.assertEqual(self.ranking_screen(browser), shown)
            self.stored(browser)
            again = self.download_export(browser, os.path.join(work.name, "b"))
            self.assertEqual(again, archive)
            browser.collect_console()


class Offline(PageCase):
    def test_the_page_plays_with_the_server_stopped(self):
        with page_harness.page_session(SITE) as (server, start):
            browser = self.page(start)
            self.open_game(browser, server)
            browser.wait_for("return navigator.serviceWorker.controller !== null",
                             what="the page under its service worker")
            server.stop()
            browser.open(server.address)
            browser.wait_for_game()
            browser.wait_for(f"return Module._kerimo_showing_screen() === {OPENING}",
                             what="the opening offline")
            browser.collect_console()


class NewVersion(PageCase):
    """A copy of the site changed as a new build changes it: the page says a new version is
    ready, keeps running on the old one until the player takes it, then runs on the new one
    alone, the old version's cache gone."""

    def test_a_new_version_replaces_the_old_when_taken(self):
        work = tempfile.TemporaryDirectory()
        self.addCleanup(work.cleanup)
        site = os.path.join(work.name, "site")
        shutil.copytree(SITE, site)
        worker_template = os.path.join(page_harness.SOURCE_TREE, "game", "web", "page", "sw.js")
        cache_names = "return caches.keys().then((names) => names.sort().join(' '));"
        with page_harness.page_session(site) as (server, start):
            browser = start()
            self.open_game(browser, server)
            browser.wait_for("return navigator.serviceWorker.controller !== null",
                             what="the page under its service worker")
            old_caches = browser.run(cache_names)
            self.assertEqual(len(old_caches.split()), 1, old_caches)
            # The new build: a file of the site changed, and its worker written again.
            with open(os.path.join(site, "player_files.css"), "a", encoding="utf-8") as file:
                file.write("\n/* the next version */\n")
            self.assertEqual(offline_site.main(site, worker_template), 0)
            browser.open(server.address)
            browser.wait_for_game()
            browser.wait_for("return !document.getElementById('update-ready').hidden",
                             what="the new version offered")
            # Until taken, the page runs on the old version's files only.
            served = browser.run("return fetch('player_files.css').then((r) => r.text());")
            self.assertNotIn("the next version", served)
            self.assertIn(old_caches, browser.run(cache_names).split())
            browser.run("document.getElementById('update-now').click()")
            browser.wait_for("return document.readyState === 'complete' && window.Module &&"
                             " Module.calledRun && document.getElementById('update-ready').hidden"
                             " && navigator.serviceWorker.controller !== null",
                             what="the page reloaded on the new version")
            browser.wait_for_game()
            served = browser.run("return fetch('player_files.css').then((r) => r.text());")
            self.assertIn("the next version", served)
            new_caches = browser.wait_for(
                "return caches.keys().then((names) => names.length === 1 ? names[0] : '');",
                what="the old cache deleted")
            self.assertNotEqual(new_caches, old_caches)
            browser.collect_console()


if __name__ == "__main__":
    unittest.main()

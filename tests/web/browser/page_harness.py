"""The page in a real browser: the site served on 127.0.0.1, Debian's Chromium driven headless
through selenium on a profile of its own, every console message collected (an error fails the
test), the canvas read back, keys sent, the browser restarted on the same profile."""

import base64
import contextlib
import os
import shutil
import socket
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_TREE = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
# The run command's server of the site: the tests serve the page as a player's run does.
sys.path.insert(0, os.path.join(SOURCE_TREE, "tools"))
import serve_site  # noqa: E402

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"


class SiteServer:
    """The site served from `folder` on a free port of 127.0.0.1 until stopped."""

    def __init__(self, folder):
        self.server = serve_site.make_server(folder)
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    @property
    def address(self):
        return f"http://127.0.0.1:{self.port}/"

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class ConsoleError(AssertionError):
    """The page wrote an error to the console."""


class PageBrowser:
    """Headless Chromium on a profile folder that outlives it, so that a browser started again on
    the same profile finds the page's storage."""

    def __init__(self, profile, window=(800, 600)):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service

        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                         "--autoplay-policy=no-user-gesture-required",
                         f"--user-data-dir={profile}", f"--window-size={window[0]},{window[1]}",
                         "--no-first-run", "--disable-background-networking",
                         f"--remote-debugging-port={free_port()}"):
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        self.messages = []

    def open(self, address):
        self.driver.get(address)

    def collect_console(self):
        """The console's messages since the last call, kept in `messages`; an error raises."""
        fresh = self.driver.get_log("browser")
        self.messages += fresh
        errors = [entry["message"] for entry in fresh if entry["level"] == "SEVERE"]
        if errors:
            raise ConsoleError("console errors:\n" + "\n".join(errors))
        return fresh

    def run(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def wait_for(self, script, timeout=20, what="the page"):
        """Waits until the script returns a true value, and returns it."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.run(script)
            if value:
                return value
            self.collect_console()
            if time.monotonic() > deadline:
                raise AssertionError(f"{what}: not so after {timeout} s ({script})")
            time.sleep(0.05)

    def wait_for_game(self):
        """Until the game has started and drawn its first frame."""
        self.wait_for("return window.Module && Module.calledRun && Module._kerimo_frames_drawn &&"
                      " Module._kerimo_frames_drawn() > 0", what="the game's first frame")

    def canvas_png(self):
        url = self.run("return document.getElementById('screen').toDataURL('image/png');")
        return base64.b64decode(url.split(",", 1)[1])

    def press(self, *keys, pause=0.05):
        """Presses and releases each key (selenium's Keys) in turn on the page."""
        from selenium.webdriver.common.action_chains import ActionChains

        for key in keys:
            ActionChains(self.driver).key_down(key).pause(pause).key_up(key).perform()
            time.sleep(pause)

    def hold(self, key, code, seconds, every=0.03):
        """Holds a key down for `seconds` with the keyboard's repeats (keydown events marked as
        repeats, `every` seconds apart), then lets it go. The repeats are the page's own events:
        WebDriver presses a key once."""
        self.run("""
            const [key, code, seconds, every] = arguments;
            const send = (type, repeat) => window.dispatchEvent(
                new KeyboardEvent(type, {key, code, repeat, bubbles: true, cancelable: true}));
            send('keydown', false);
            let left = Math.max(0, Math.floor(seconds / every) - 1);
            const timer = setInterval(() => {
                if (left-- > 0) {
                    send('keydown', true);
                } else {
                    clearInterval(timer);
                    send('keyup', false);
                }
            }, every * 1000);
        """, key, code, seconds, every)
        time.sleep(seconds + 0.1)

    def screen(self):
        """Which screen the game shows: 0 none, 1 the opening, 2 play, 3 the ranking."""
        return self.run("return Module._kerimo_showing_screen();")

    def player_file(self, name):
        """The bytes of a file of the player's folder, None when it is missing."""
        values = self.run("""
            const path = '/kerimo2/' + arguments[0];
            return Module.FS.analyzePath(path).exists ? Array.from(Module.FS.readFile(path)) : null;
        """, name)
        return None if values is None else bytes(values)

    def wait_stored(self):
        """Until every change of the player's files is in the browser's storage."""
        self.wait_for("return kerimoPage.syncsDone > 0 && !kerimoPage.syncing &&"
                      " !kerimoPage.syncWanted", what="the player's files stored")

    def quit(self):
        try:
            self.collect_console()
        finally:
            self.driver.quit()


@contextlib.contextmanager
def page_session(site, window=(800, 600)):
    """A served site and a fresh profile; yields (server, start), where start() opens a browser
    on the profile (again after the last one quit). Everything is cleaned up afterwards."""
    server = SiteServer(site)
    profile = tempfile.mkdtemp(prefix="kerimo2-browser-")
    browsers = []

    def start():
        browser = PageBrowser(profile, window)
        browsers.append(browser)
        return browser

    try:
        yield server, start
    finally:
        for browser in browsers:
            with contextlib.suppress(Exception):
                browser.driver.quit()
        server.stop()
        shutil.rmtree(profile, ignore_errors=True)


def site_folder():
    """The site to test: KERIMO_WEB_SITE, else build/web/site of the source tree."""
    named = os.environ.get("KERIMO_WEB_SITE")
    if named:
        return named
    return os.path.join(SOURCE_TREE, "build", "web", "site")

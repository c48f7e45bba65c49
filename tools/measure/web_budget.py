"""The browser build's budgets: what a first visit transfers (compressed as a web server sends
it), the time from navigation to the page's first frame in headless Chromium, and the processor
that Chromium's processes for the page take beside kerimo2 on the same screen, in one run.

Usage: web_budget.py transfer SITE
       web_budget.py first-frame SITE [VISITS]
       web_budget.py processor SITE SECONDS KERIMO2_PID XVFB_PID DISPLAY WINDOW
The processor measurement presses Down in both games on the opening (a first key lets the page's
music play, as kerimo2's does), then Return twice, as the native measurement does, so that both
play the same difficulty."""

import gzip
import os
import statistics
import subprocess
import sys
import time
from pathlib import Path

# Files a web server sends as they are: compressing them again gains nothing.
ALREADY_COMPRESSED = {".ogg", ".opus", ".png", ".ico", ".zip", ".gz"}
# The page's music, fetched after the first frame.
MUSIC = {".ogg", ".opus"}
# gzip's level as common servers use it for their on-the-fly compression.
SERVER_GZIP_LEVEL = 6


def sent_size(path):
    """The bytes a server sends for the file: gzip-compressed unless it is compressed already."""
    data = Path(path).read_bytes()
    if Path(path).suffix.lower() in ALREADY_COMPRESSED:
        return len(data)
    return min(len(data), len(gzip.compress(data, SERVER_GZIP_LEVEL, mtime=0)))


def site_files(site):
    """Every file of the site, as its path from the site's folder, in a stable order; the packed
    archive of the site is not part of it."""
    root = Path(site)
    return sorted(str(path.relative_to(root)) for path in root.rglob("*")
                  if path.is_file() and path.suffix != ".zip")


def transfer(site):
    """(with music, without music, rows): bytes sent for the whole site on a first visit (the
    service worker fetches every file of it), and each file's raw and sent size."""
    rows = []
    total = 0
    music = 0
    for name in site_files(site):
        path = Path(site) / name
        raw = path.stat().st_size
        sent = sent_size(path)
        rows.append((name, raw, sent))
        total += sent
        if path.suffix.lower() in MUSIC:
            music += sent
    return total, total - music, rows


def descendants(root_pid, parents):
    """The processes below root_pid, by a {pid: parent pid} map."""
    found = []
    frontier = [root_pid]
    while frontier:
        pid = frontier.pop()
        children = [child for child, parent in parents.items() if parent == pid]
        found += children
        frontier += children
    return found


def process_table(proc="/proc"):
    """{pid: (parent pid, user + system ticks)} of every process readable in /proc."""
    table = {}
    for entry in os.listdir(proc):
        if not entry.isdigit():
            continue
        try:
            stat = Path(proc, entry, "stat").read_text()
        except OSError:
            continue
        # The name between the parentheses may hold spaces; the fields follow the last ")".
        fields = stat[stat.rindex(")") + 2:].split()
        table[int(entry)] = (int(fields[1]), int(fields[11]) + int(fields[12]))
    return table


def ticks_of(pids, table):
    return sum(table[pid][1] for pid in pids if pid in table)


def share(ticks, seconds, hz):
    """Ticks over a window as a percentage of one core."""
    return 100.0 * ticks / hz / seconds


REFERENCE_PAGES = Path(__file__).resolve().parent / "reference"


def first_frame_at(folder, address_tail, moment):
    """The milliseconds from navigation to the page's first frame, on a fresh profile (nothing
    cached, no service worker yet); `moment` is the page's expression for it, false until then."""
    import page_harness

    with page_harness.page_session(folder) as (server, start):
        browser = start()
        browser.open(server.address + address_tail)
        shown = browser.wait_for(f"return {moment}", what="the first frame")
        browser.quit()
    return shown


def first_frame(site, runs=5):
    """(the game page's times, the reference page's times), in milliseconds: the visits taken in
    turns, so that both see the machine as it is."""
    game, reference = [], []
    for _ in range(runs):
        game.append(first_frame_at(site, "?name=Measure",
                                   "typeof kerimoPage !== 'undefined' && kerimoPage.firstFrameAt"))
        reference.append(first_frame_at(REFERENCE_PAGES, "first-frame.html",
                                        "window.referenceFirstFrameAt"))
    return game, reference


def keys(display, window, *names):
    """Types xdotool's key names into kerimo2's window."""
    subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "--delay", "200", *names],
                   env=dict(os.environ, DISPLAY=display), check=True)


# The kinds of Chromium's processes, by their command line's --type (and a utility's service).
PROCESS_KINDS = (("renderer", "renderer"), ("gpu-process", "GPU"), ("AudioService", "audio"),
                 ("NetworkService", "network"))


def process_kind(pid, proc="/proc"):
    """What a Chromium process does: renderer, GPU, audio, network, browser (the first process,
    without --type) or other."""
    try:
        command = Path(proc, str(pid), "cmdline").read_bytes().replace(b"\0", b" ").decode(
            errors="replace")
    except OSError:
        return "other"
    if "--type=" not in command:
        return "browser"
    for marker, kind in PROCESS_KINDS:
        if marker in command:
            return kind
    return "other"


def chromium_share(browser, seconds, hz):
    """(share, {kind: share}) of every process of this Chromium over the next `seconds`."""
    root = browser.driver.service.process.pid
    table = process_table()
    pids = descendants(root, {pid: row[0] for pid, row in table.items()})
    before = {pid: table[pid][1] for pid in pids if pid in table}
    started = time.monotonic()
    time.sleep(seconds)
    table = process_table()
    elapsed = time.monotonic() - started
    kinds = {}
    for pid, ticks in before.items():
        if pid in table:
            kind = process_kind(pid)
            kinds[kind] = kinds.get(kind, 0.0) + share(table[pid][1] - ticks, elapsed, hz)
    return sum(kinds.values()), kinds


def kinds_text(kinds):
    return ", ".join(f"{kind} {value:.1f}" for kind, value in
                     sorted(kinds.items(), key=lambda row: -row[1]) if value >= 0.05)


def processor(site, seconds, game_pid, xvfb_pid, display, window):
    import page_harness
    from selenium.webdriver.common.keys import Keys

    hz = os.sysconf("SC_CLK_TCK")
    ratios = []

    def measure(screen, browser):
        table = process_table()
        before_game = ticks_of([game_pid], table)
        before_x = ticks_of([xvfb_pid], table)
        started = time.monotonic()
        page_share, kinds = chromium_share(browser, seconds, hz)
        table = process_table()
        elapsed = time.monotonic() - started
        game_share = share(ticks_of([game_pid], table) - before_game, elapsed, hz)
        x_share = share(ticks_of([xvfb_pid], table) - before_x, elapsed, hz)
        ours = game_share + x_share
        ratio = page_share / ours if ours > 0 else float("inf")
        print(f"{screen}: Chromium {page_share:.1f} % ({kinds_text(kinds)});"
              f" kerimo2 {game_share:.1f} % + its Xvfb {x_share:.1f} % = {ours:.1f} %;"
              f" ratio {ratio:.2f}")
        browser.collect_console()
        return ratio

    with page_harness.page_session(site) as (server, start):
        browser = start()
        browser.open(server.address + "?name=Measure")
        browser.wait_for_game()
        # A first key, so that the browser lets the page's music play as kerimo2's plays: a move
        # on the opening's menu, in both games.
        browser.press(Keys.ARROW_DOWN)
        keys(display, window, "Down")
        time.sleep(2)
        ratios.append(measure("the page's opening", browser))
        browser.press(Keys.RETURN, Keys.RETURN, pause=0.2)
        keys(display, window, "Return", "Return")
        time.sleep(2)
        if browser.screen() != 2:
            raise AssertionError("the page does not show the play screen")
        ratios.append(measure("the page's play", browser))
        browser.quit()
    # For comparison (no budget), each in a Chromium of its own beside kerimo2 still playing: the
    # browser showing nothing, and a page doing the least a game page does (one area of a canvas
    # changed 12.5 times a second, as the opening's animation).
    with page_harness.page_session(site) as (server, start):
        browser = start()
        browser.open("about:blank")
        time.sleep(2)
        measure("for comparison, Chromium on an empty page", browser)
        browser.quit()
    with page_harness.page_session(REFERENCE_PAGES) as (server, start):
        browser = start()
        browser.open(server.address + "animation.html")
        time.sleep(2)
        measure("for comparison, a canvas changing one area 12.5 times a second", browser)
        browser.quit()
    return ratios


def verdict(kept):
    return "within the budget" if kept else "OVER THE BUDGET"


def main(argv):
    sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "web" / "browser"))
    command = argv[1] if len(argv) > 1 else ""
    if command == "transfer" and len(argv) == 3:
        total, without_music, rows = transfer(argv[2])
        for name, raw, sent in rows:
            print(f"  {name:40} {raw:>10,} bytes, sent {sent:>10,}")
        print(f"first visit: {total / 1e6:.2f} MB with the music (budget 2.5 MB),"
              f" {without_music / 1e6:.2f} MB without it (budget 0.8 MB): "
              + verdict(total <= 2.5e6 and without_music <= 0.8e6))
        return 0
    if command == "first-frame" and len(argv) in (3, 4):
        game, reference = first_frame(argv[2], int(argv[3]) if len(argv) == 4 else 5)
        typical = statistics.median(game)
        print("first frame after navigation: " + ", ".join(f"{t:.0f}" for t in game) +
              f" ms, median {typical:.0f} ms (budget 1000 ms): " + verdict(typical <= 1000))
        print("  for comparison, a page that fills its canvas at once, in the same turns: " +
              ", ".join(f"{t:.0f}" for t in reference) +
              f" ms, median {statistics.median(reference):.0f} ms")
        return 0
    if command == "processor" and len(argv) == 8:
        ratios = processor(argv[2], float(argv[3]), int(argv[4]), int(argv[5]), argv[6], argv[7])
        print("processor, the page against kerimo2 (budget at most 2): " +
              verdict(max(ratios) <= 2))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))

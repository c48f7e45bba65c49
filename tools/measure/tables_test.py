"""Tests of the measurements' tables: frames and processor shares under Wine beside LTris, and
the memory table, on logs written by the test."""

import shutil
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import frames_table as ft  # noqa: E402
import memory_table as mt  # noqa: E402
import web_budget as wb  # noqa: E402


class FramesTableTest(unittest.TestCase):
    def test_flips_are_read_from_the_trace_on_its_clock(self):
        trace = ["1.500:0024:trace:ddraw:ddraw_surface1_Flip iface 0x1, dst 0x0, flags 0\n",
                 "1.600:0024:trace:ddraw:ddraw_surface1_Blt iface 0x1\n",
                 "2.250:0024:trace:ddraw:ddraw_surface1_Flip iface 0x1, dst 0x0, flags 0\n"]
        self.assertEqual(ft.flip_times(trace), [1500.0, 2250.0])

    def test_frames_per_second_count_the_window_with_its_ends(self):
        times = [999, 1000, 1500, 3000, 3001]
        self.assertEqual(ft.per_second(times, 1000, 3000), 1.5)

    def test_shares_of_one_core_over_the_screens_window(self):
        cpu = [line.split() for line in (
            "play start toburo.exe 100 1000", "play end toburo.exe 150 3000",
            "play start Xvfb 10 1000", "play end Xvfb 30 5000",
            "opening start toburo.exe 0 0", "opening end toburo.exe 900 1000",
            "play start ltris 5 1000")]
        # 50 ticks of 10 ms in 2 s: 25 %; 20 ticks in 4 s: 5 %; ltris without its end: none.
        self.assertEqual(ft.shares(cpu, "play", 100), {"toburo.exe": 25.0, "Xvfb": 5.0})

    def test_the_table_of_a_run(self):
        work = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, work)
        (work / "session").mkdir()
        flip = "trace:ddraw:ddraw_surface1_Flip iface 0x1\n"
        (work / "session" / "frames.log").write_text(
            "".join(f"{t:.3f}:0024:{flip}" for t in (0.5, 1.0, 1.5, 2.5, 4.5)))
        (work / "frames.windows").write_text("opening 0 2000\nplay 2000 4000\npaused 4000 6000\n")
        (work / "cpu.windows").write_text("opening 0 1000\nplay 1000 2000\npaused 2000 3000\n")
        (work / "peer-presents.log").write_text("100\n200\n1500\n")
        (work / "cpu.cpu").write_text("".join(
            f"{screen} {when} {label} {ticks} {ms}\n"
            for screen, (a, b) in (("opening", (0, 1000)), ("play", (1000, 2000)),
                                   ("paused", (2000, 3000)))
            for label, per in (("toburo.exe", 20), ("ltris", 10))
            for when, ticks, ms in (("start", 0, a), ("end", per, b))))
        lines = ft.table(work, 100, "1")
        rows = {line.split()[0]: line.split() for line in lines[2:5]}
        cases = [  # (screen, game's frames/s, toburo %, game's sum, peer's frames/s, ltris %,
            #        ratio)
            ("opening", "1.5", "20.0", "20.0", "2.0", "10.0", "2.00"),
            ("play", "0.5", "20.0", "20.0", "1.0", "10.0", "2.00"),
            ("paused", "0.5", "20.0", "20.0", "0.0", "10.0", "2.00"),
        ]
        for screen, fps, toburo, game_sum, peer_fps, ltris, ratio in cases:
            with self.subTest(screen):
                row = rows[screen]
                self.assertEqual((row[1], row[2], row[5], row[8], row[9], row[13]),
                                 (fps, toburo, game_sum, peer_fps, ltris, ratio))
        self.assertIn("clock ticks of 10 ms", lines[-1])


class MemoryTableTest(unittest.TestCase):
    def test_steady_is_the_median_of_the_later_half(self):
        # Start-up's low samples do not count; the steady size is not swayed by one high sample.
        samples = ["opening 1024\n", "opening 1024\n", "opening 1024\n", "opening 4096\n",
                   "opening 99999\n", "play 10240\n"]
        self.assertEqual(mt.table(samples, "20480"), [
            "opening  steady    4.0 MiB   highest sample   97.7 MiB   (5 samples)",
            "play     steady   10.0 MiB   highest sample   10.0 MiB   (1 samples)",
            "peak over the whole run (VmHWM): 20.0 MiB"])


class WebBudgetTest(unittest.TestCase):
    def setUp(self):
        self.work = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.work)

    def test_a_first_visit_counts_every_file_as_a_server_sends_it(self):
        site = self.work / "site"
        (site / "data").mkdir(parents=True)
        (site / "index.html").write_text("<p>ケリモⅡ</p>" * 400)  # compresses well
        (site / "data" / "music1.ogg").write_bytes(bytes(range(256)) * 10)  # sent as it is
        (site / "data" / "fhsprite.bmp").write_bytes(bytes(range(256)))  # gzip would grow it
        (site / "kerimo2-web.zip").write_bytes(b"the packed site is no part of it")
        total, without_music, rows = wb.transfer(site)
        by_name = {name: (raw, sent) for name, raw, sent in rows}
        self.assertEqual(sorted(by_name), ["data/fhsprite.bmp", "data/music1.ogg", "index.html"])
        raw_page, sent_page = by_name["index.html"]
        self.assertLess(sent_page, raw_page / 10)
        self.assertEqual(by_name["data/music1.ogg"], (2560, 2560))
        self.assertEqual(by_name["data/fhsprite.bmp"], (256, 256))
        self.assertEqual(total, sent_page + 2560 + 256)
        self.assertEqual(without_music, total - 2560)

    def test_the_pages_processes_are_everything_below_its_driver(self):
        parents = {10: 1, 11: 10, 12: 11, 13: 11, 20: 1, 21: 20}
        self.assertEqual(sorted(wb.descendants(10, parents)), [11, 12, 13])
        self.assertEqual(wb.descendants(13, parents), [])

    def test_ticks_are_read_past_a_name_with_spaces_and_parentheses(self):
        proc = self.work / "proc"
        rest = " S 7 " + " ".join(["0"] * 9) + " 30 12 0 0"
        for pid, name in ((42, "Chrome_ChildIOT"), (43, "a (b) c")):
            (proc / str(pid)).mkdir(parents=True)
            (proc / str(pid) / "stat").write_text(f"{pid} ({name}){rest}\n")
        (proc / "self").mkdir()
        table = wb.process_table(str(proc))
        self.assertEqual(table, {42: (7, 42), 43: (7, 42)})
        self.assertEqual(wb.ticks_of([42, 43, 99], table), 84)
        self.assertEqual(wb.share(50, 2.0, 100), 25.0)

    def test_chromiums_processes_are_told_apart_by_their_command_lines(self):
        proc = self.work / "proc"
        commands = {
            1: ("/usr/lib/chromium/chromium --headless=new --user-data-dir=/tmp/p", "browser"),
            2: ("/usr/lib/chromium/chromium --type=renderer --enable-blink-features", "renderer"),
            3: ("/usr/lib/chromium/chromium --type=gpu-process --disable-gpu", "GPU"),
            4: ("/usr/lib/chromium/chromium --type=utility --utility-sub-type="
                "audio.mojom.AudioService", "audio"),
            5: ("/usr/lib/chromium/chromium --type=utility --utility-sub-type="
                "network.mojom.NetworkService", "network"),
            6: ("/usr/lib/chromium/chromium --type=zygote", "other"),
        }
        for pid, (command, _) in commands.items():
            (proc / str(pid)).mkdir(parents=True)
            # Chromium rewrites its command line as one text; a plain process has NULs.
            text = command if pid % 2 else command.replace(" ", "\0")
            (proc / str(pid) / "cmdline").write_text(text)
        for pid, (_, kind) in commands.items():
            self.assertEqual(wb.process_kind(pid, str(proc)), kind, commands[pid][0])
        self.assertEqual(wb.process_kind(99, str(proc)), "other")


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/python3
"""The table of tools/measure-frames.sh: frames drawn per second and processor shares per
screen of toburo.exe under Wine, beside LTris's demo game.

Usage: frames_table.py WORK TICKS_PER_SECOND SECONDS
WORK holds session/frames.log (Wine's DirectDraw trace with timestamps), peer-presents.log
(LTris's picture updates, one time in ms a line), frames.windows and cpu.windows ("SCREEN START
END" in ms a line: each screen's window of time in the traced and the untraced run) and cpu.cpu
("SCREEN start|end LABEL TICKS MS" a line: each process's processor ticks at a window's ends).
"""

import sys
from pathlib import Path

SCREENS = ("opening", "play", "paused")
LABELS = ("toburo.exe", "wineserver", "explorer.exe", "Xvfb", "ltris", "ltris-Xvfb")


def flip_times(trace_lines):
    """The times in ms of the Flip calls of Wine's trace (its clock is seconds of its tick
    count, which runs with the clock the windows were taken on)."""
    return [float(line.split(":", 1)[0]) * 1000 for line in trace_lines
            if "trace:ddraw:ddraw_surface1_Flip iface" in line]


def windows(lines):
    result = {}
    for line in lines:
        screen, start, end = line.split()
        result[screen] = (float(start), float(end))
    return result


def per_second(times, start, end):
    return sum(1 for t in times if start <= t <= end) / ((end - start) / 1000)


def shares(cpu_lines, screen, ticks_per_second):
    """Each process's share of one core in % over SCREEN's window, where both ends were read."""
    result = {}
    for label in LABELS:
        samples = {w: (int(t), float(ms)) for s, w, lb, t, ms in cpu_lines
                   if s == screen and lb == label}
        if "start" in samples and "end" in samples:
            ticks = samples["end"][0] - samples["start"][0]
            wall = (samples["end"][1] - samples["start"][1]) / 1000
            result[label] = 100.0 * ticks / ticks_per_second / wall
    return result


def table(work, ticks_per_second, seconds):
    flips = flip_times((work / "session" / "frames.log").read_text(errors="replace").splitlines())
    presents = [float(line) for line in (work / "peer-presents.log").read_text().split()]
    cpu_lines = [line.split() for line in (work / "cpu.cpu").read_text().splitlines()]
    traced = windows((work / "frames.windows").read_text().splitlines())
    timed = windows((work / "cpu.windows").read_text().splitlines())
    lines = [
        f"{'':8} {'toburo.exe under Wine':^54} | {'LTris demo game':^30} |",
        f"{'screen':8} {'frames/s':>8} {'toburo':>7} {'wineserv':>8} {'Xvfb':>6} {'= sum':>7}"
        f" {'(explorer)':>11} | {'frames/s':>8} {'ltris':>6} {'Xvfb':>6} {'= sum':>7} |"
        f" {'ratio':>5}"]
    for screen in SCREENS:
        fps = per_second(flips, *traced[screen])
        peer_fps = per_second(presents, *timed[screen])
        share = shares(cpu_lines, screen, ticks_per_second)

        def get(label):
            return share.get(label, 0.0)
        game_sum = get("toburo.exe") + get("wineserver") + get("Xvfb")
        peer_sum = get("ltris") + get("ltris-Xvfb")
        ratio = f"{game_sum / peer_sum:5.2f}" if peer_sum > 0 else "    -"
        lines.append(
            f"{screen:8} {fps:8.1f} {get('toburo.exe'):7.1f} {get('wineserver'):8.1f}"
            f" {get('Xvfb'):6.1f} {game_sum:7.1f} {get('explorer.exe'):11.1f} |"
            f" {peer_fps:8.1f} {get('ltris'):6.1f} {get('ltris-Xvfb'):6.1f} {peer_sum:7.1f} |"
            f" {ratio}")
    lines.append(
        f"(processor in % of one core; {seconds} s per screen; the game's frames from the traced"
        f" run, everything else from the untraced one, LTris playing through it; LTris's frames"
        f" are its picture updates; clock ticks of {1000 / ticks_per_second:.0f} ms)")
    return lines


def main(argv):
    if len(argv) != 4:
        print(__doc__)
        return 2
    print("\n".join(table(Path(argv[1]), int(argv[2]), argv[3])))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

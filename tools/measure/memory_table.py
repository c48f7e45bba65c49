#!/usr/bin/python3
"""The memory table of tools/measure-budgets.sh: per screen, the steady resident set (the median
of the later half of its samples) and the highest sample, then the peak over the whole run.

Usage: memory_table.py SAMPLES PEAK_KB
SAMPLES holds "SCREEN KB" lines, the resident set in kB every half second, screen by screen.
"""

import statistics
import sys


def table(sample_lines, peak_kb):
    samples = {}
    for line in sample_lines:
        screen, kb = line.split()
        samples.setdefault(screen, []).append(int(kb))
    lines = []
    for screen, values in samples.items():
        later = values[len(values) // 2:]
        lines.append(f"{screen:8} steady {statistics.median(later) / 1024:6.1f} MiB"
                     f"   highest sample {max(values) / 1024:6.1f} MiB   ({len(values)} samples)")
    lines.append(f"peak over the whole run (VmHWM): {int(peak_kb) / 1024:.1f} MiB")
    return lines


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    with open(argv[1]) as samples:
        print("\n".join(table(samples, argv[2])))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

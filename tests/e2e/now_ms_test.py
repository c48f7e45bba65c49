"""The tests' clock, run as the harness runs it: its reading lies between two readings of the raw
monotonic clock taken around it, in ms, as a number the shell and the checks can read."""

import subprocess
import sys
import time
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parent / "now_ms.py"


def raw_ms():
    return time.clock_gettime(time.CLOCK_MONOTONIC_RAW) * 1000


class NowMsTest(unittest.TestCase):
    def test_reads_the_raw_monotonic_clock_in_ms(self):
        before = raw_ms()
        output = subprocess.run([sys.executable, "-B", str(SCRIPT)], check=True,
                                capture_output=True, text=True).stdout
        after = raw_ms()
        self.assertRegex(output, r"^\d+\.\d{3}\n$")
        self.assertLessEqual(before - 0.001, float(output))
        self.assertLessEqual(float(output), after + 0.001)


if __name__ == "__main__":
    unittest.main()

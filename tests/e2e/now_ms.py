"""The clock of the end-to-end tests, in ms with three decimals: the monotonic clock that does not
slew (CLOCK_MONOTONIC_RAW), the one Wine's QueryPerformanceCounter counts on Linux, so that the
times of the screenshots and those the Windows programs log can be set side by side."""

import time


def now_ms():
    return time.clock_gettime(time.CLOCK_MONOTONIC_RAW) * 1000


if __name__ == "__main__":
    print("%.3f" % now_ms())

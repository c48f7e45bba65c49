#include "counter_clock.h"

namespace {

constexpr int64_t MICROS_PER_SECOND = 1000000;
constexpr int64_t LARGEST_EXACT_FREQUENCY = INT64_MAX / MICROS_PER_SECOND;

}  // namespace

int64_t MicrosFromCounter(int64_t counter, int64_t frequency) {
    if (frequency <= 0 || counter <= 0) {
        return 0;
    }
    const int64_t seconds = counter / frequency;
    int64_t remainder = counter % frequency;
    if (seconds > (INT64_MAX - MICROS_PER_SECOND) / MICROS_PER_SECOND) {
        return INT64_MAX;
    }
    // remainder < frequency: its product with a million fits unless the frequency itself is
    // beyond any real counter's (9.2 THz); then both lose low bits alike, keeping their ratio.
    while (frequency > LARGEST_EXACT_FREQUENCY) {
        frequency >>= 1;
        remainder >>= 1;
    }
    return seconds * MICROS_PER_SECOND + remainder * MICROS_PER_SECOND / frequency;
}

// The frame clock: performance-counter ticks to microseconds, exact over the counter's whole range,
// where counter × 1,000,000 / frequency overflows after days.
#include <gtest/gtest.h>

#include <cstdint>

#include "display/counter_clock.h"

namespace {

// The exact value, from 128-bit arithmetic the game's own code does without.
__extension__ typedef unsigned __int128 Wide;

int64_t ExactMicros(int64_t counter, int64_t frequency) {
    const Wide micros = static_cast<Wide>(counter) * 1000000 / static_cast<Wide>(frequency);
    return micros > static_cast<Wide>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(micros);
}

// Counter frequencies found on real machines: the legacy timer chip, the ACPI power-management
// timer, today's usual 10 MHz, the 24 MHz of many ARM boards, and processor clocks.
const int64_t FREQUENCIES[] = {1193182,    3579545,    10000000,  24000000,
                               1000000000, 2904000000, 3900000000};

TEST(CounterClock, ExactAtTheLargestCounterValues) {
    for (int64_t frequency : FREQUENCIES) {
        SCOPED_TRACE(frequency);
        const int64_t counters[] = {
            INT64_MAX,
            INT64_MAX - 1,
            INT64_MAX - INT64_MAX % frequency,      // a whole second
            INT64_MAX - INT64_MAX % frequency - 1,  // just before it
            INT64_MAX / 1000000,                    // where counter × 1,000,000 overflows
            INT64_MAX / 1000000 + 1,
        };
        for (int64_t counter : counters) {
            EXPECT_EQ(MicrosFromCounter(counter, frequency), ExactMicros(counter, frequency))
                << "counter " << counter;
        }
    }
    // 10 MHz: 10.7 days of counting, where the plain formula wrapped to a negative time.
    EXPECT_EQ(MicrosFromCounter(9223372036855, 10000000), 922337203685);
    EXPECT_EQ(MicrosFromCounter(INT64_MAX, 10000000), INT64_MAX / 10);
}

TEST(CounterClock, ExactAcrossTheCountersRange) {
    // Counters spread over the whole range, at every frequency: each reading exact, and the
    // readings in counter order never go back (the pacer sees no false jump).
    for (int64_t frequency : FREQUENCIES) {
        SCOPED_TRACE(frequency);
        int64_t previous = 0;
        for (int64_t counter = 1; counter < INT64_MAX / 2; counter = counter / 2 * 3 + 7) {
            const int64_t micros = MicrosFromCounter(counter, frequency);
            ASSERT_EQ(micros, ExactMicros(counter, frequency)) << "counter " << counter;
            ASSERT_GE(micros, previous) << "counter " << counter;
            previous = micros;
        }
    }
}

TEST(CounterClock, ReadingsAroundASecondsBoundary) {
    // One tick apart, on both sides of the 10th second: whole seconds and the remainder meet
    // without a step back or a gap.
    struct Case {
        int64_t frequency;
        int64_t counter;
        int64_t micros;
    };
    const Case cases[] = {
        {10000000, 99999999, 9999999},       {10000000, 100000000, 10000000},
        {10000000, 100000001, 10000000},     {3579545, 35795449, 9999999},
        {3579545, 35795450, 10000000},       {3900000000, 38999999999, 9999999},
        {3900000000, 39000000000, 10000000}, {1, 10, 10000000},
        {1000000, 10000001, 10000001},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MicrosFromCounter(c.counter, c.frequency), c.micros)
            << c.counter << " ticks at " << c.frequency << " Hz";
    }
}

TEST(CounterClock, ReadingsOutsideTheUsualRange) {
    struct Case {
        const char* what;
        int64_t counter;
        int64_t frequency;
        int64_t micros;
    };
    const Case cases[] = {
        {"no frequency", 123456789, 0, 0},
        {"a negative frequency", 123456789, -10000000, 0},
        {"a negative counter", -1, 10000000, 0},
        {"the most negative counter", INT64_MIN, 10000000, 0},
        {"counter zero", 0, 10000000, 0},
        // Slow counters run out of microseconds before they run out of ticks.
        {"1 Hz at the largest counter", INT64_MAX, 1, INT64_MAX},
        {"1 Hz just inside the range", INT64_MAX / 1000000 - 1, 1,
         (INT64_MAX / 1000000 - 1) * 1000000},
        {"the largest frequency, one second", INT64_MAX, INT64_MAX, 1000000},
        {"the largest frequency, half a second", INT64_MAX / 2 + 1, INT64_MAX, 500000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MicrosFromCounter(c.counter, c.frequency), c.micros) << c.what;
    }
    // Frequencies above any real counter's still give the exact value, give or take one
    // microsecond.
    const int64_t huge[] = {INT64_MAX / 1000000 + 1, INT64_MAX / 3, INT64_MAX - 1};
    for (int64_t frequency : huge) {
        for (int64_t counter :
             {frequency - 1, frequency / 3, INT64_MAX, INT64_MAX - frequency / 7}) {
            const int64_t micros = MicrosFromCounter(counter, frequency);
            const int64_t exact = ExactMicros(counter, frequency);
            EXPECT_LE(micros - exact, 1) << counter << " ticks at " << frequency << " Hz";
            EXPECT_GE(micros - exact, -1) << counter << " ticks at " << frequency << " Hz";
        }
    }
}

}  // namespace

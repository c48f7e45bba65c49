// The frame clock's reading: a high-resolution counter (ticks at a fixed frequency since some
// start, as the system's performance counter gives them) turned into microseconds.
#pragma once

#include <cstdint>

// Microseconds of `counter` ticks at `frequency` ticks a second, rounded down. Whole seconds and
// the remainder are converted separately, so no product overflows: `counter` × 1,000,000 alone
// passes 64 bits after 10.7 days at 10 MHz and after under an hour at a processor's clock rate.
// A negative counter counts as 0; a frequency that is not positive gives 0; a result beyond the
// range (some 292,000 years) stays at INT64_MAX.
int64_t MicrosFromCounter(int64_t counter, int64_t frequency);

// The music is synthesised at half the device's rate, which halves the synthesizer's work, and
// doubled here for the device. Every synthesised frame passes unchanged; the frame between two of
// them comes from a windowed-sinc half-band filter, so everything below a quarter of the device's
// rate passes and the mirror images above it are removed (some 70 dB down, 60 at the top of the
// band). The pieces hold almost nothing above that: at 44 100 Hz, above 11 kHz, some 44 dB less
// than the whole.
#pragma once

#include <array>

// Synthesised frames on each side of a frame the filter makes.
constexpr int RATE_DOUBLER_REACH = 16;
// Frames taken at a time, so that any amount passes through one fixed window.
constexpr int RATE_DOUBLER_CHUNK = 256;
// The filter looks ahead: a synthesised frame comes out this many output frames late.
constexpr int RATE_DOUBLER_DELAY = 2 * RATE_DOUBLER_REACH;

// Stereo, interleaved. Starts silent.
struct RateDoubler {
    // The last 2 * REACH - 1 synthesised frames, then room for the chunk after them.
    std::array<float, 2 * (2 * RATE_DOUBLER_REACH - 1 + RATE_DOUBLER_CHUNK)> window{};
};

// Doubles `frames` stereo frames of `in` into 2 * `frames` frames of `out`, carrying on from
// where the last call ended. Never allocates: it runs on the audio thread.
void DoubleRate(RateDoubler& doubler, const float* in, int frames, float* out);

#include "sdl/audio/logic/rate_doubler.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int HISTORY = 2 * RATE_DOUBLER_REACH - 1;
// The Kaiser window's shape: some 60 dB of stopband.
constexpr double KAISER_BETA = 6.0;

double BesselI0(double x) {
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 30; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}

// The filter's weights for the frames half a step, one and a half steps, ... away: a Kaiser-
// windowed sinc, scaled so that a constant passes exactly.
std::array<float, RATE_DOUBLER_REACH> MakeWeights() {
    const double pi = std::acos(-1.0);
    std::array<double, RATE_DOUBLER_REACH> weights{};
    double sum = 0.0;
    for (int j = 0; j < RATE_DOUBLER_REACH; ++j) {
        const double t = j + 0.5;
        const double ratio = t / RATE_DOUBLER_REACH;
        const double window =
            BesselI0(KAISER_BETA * std::sqrt(1.0 - ratio * ratio)) / BesselI0(KAISER_BETA);
        weights[j] = std::sin(pi * t) / (pi * t) * window;
        sum += 2.0 * weights[j];
    }
    std::array<float, RATE_DOUBLER_REACH> scaled{};
    for (int j = 0; j < RATE_DOUBLER_REACH; ++j) {
        scaled[j] = static_cast<float>(weights[j] / sum);
    }
    return scaled;
}

}  // namespace

void DoubleRate(RateDoubler& doubler, const float* in, int frames, float* out) {
    static const std::array<float, RATE_DOUBLER_REACH> weights = MakeWeights();
    float* window = doubler.window.data();
    while (frames > 0) {
        const int chunk = std::min(frames, RATE_DOUBLER_CHUNK);
        std::copy(in, in + 2 * chunk, window + 2 * HISTORY);
        for (int n = 0; n < chunk; ++n) {
            // Window frames n .. n + HISTORY: the frame passed on sits at n + REACH - 1, the one
            // made lies half a step after it.
            const float* before = window + 2 * (n + RATE_DOUBLER_REACH - 1);
            const float* after = before + 2;
            for (int channel = 0; channel < 2; ++channel) {
                float made = 0.0f;
                for (int j = 0; j < RATE_DOUBLER_REACH; ++j) {
                    made += weights[j] * (before[channel - 2 * j] + after[channel + 2 * j]);
                }
                out[4 * n + channel] = before[channel];
                out[4 * n + 2 + channel] = made;
            }
        }
        std::copy(window + 2 * chunk, window + 2 * (chunk + HISTORY), window);
        in += 2 * chunk;
        out += 4 * chunk;
        frames -= chunk;
    }
}

// The music's doubling from the synthesizer's rate to the device's: what passes unchanged, what
// the filter makes between, that the mirror images are gone, and that the cut of the stream into
// calls changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sdl/audio/logic/rate_doubler.h"

namespace {

constexpr double RATE = 22050.0;  // the synthesizer's; the output's is twice it
const double PI = std::acos(-1.0);

// Stereo frames of a sine of `hertz` at RATE on the left, silence on the right.
std::vector<float> Sine(double hertz, int frames) {
    std::vector<float> samples(2 * frames, 0.0f);
    for (int i = 0; i < frames; ++i) {
        samples[2 * i] = static_cast<float>(0.5 * std::sin(2.0 * PI * hertz * i / RATE));
    }
    return samples;
}

std::vector<float> Doubled(const std::vector<float>& in, int piece) {
    RateDoubler doubler;
    const int frames = static_cast<int>(in.size() / 2);
    std::vector<float> out(2 * in.size());
    for (int at = 0; at < frames; at += piece) {
        const int count = std::min(piece, frames - at);
        DoubleRate(doubler, in.data() + 2 * at, count, out.data() + 4 * at);
    }
    return out;
}

// The strength of `hertz` in the left channel of `out` (at twice RATE), from frame `from` on:
// the amplitude of a sine at that frequency.
double Strength(const std::vector<float>& out, double hertz, int from) {
    double re = 0.0;
    double im = 0.0;
    const int frames = static_cast<int>(out.size() / 2);
    for (int i = from; i < frames; ++i) {
        re += out[2 * i] * std::cos(2.0 * PI * hertz * i / (2.0 * RATE));
        im += out[2 * i] * std::sin(2.0 * PI * hertz * i / (2.0 * RATE));
    }
    return 2.0 * std::hypot(re, im) / (frames - from);
}

TEST(RateDoubler, SynthesisedFramesPassUnchangedAndTheOnesBetweenFollowTheWave) {
    const std::vector<float> in = Sine(1000.0, 2000);
    const std::vector<float> out = Doubled(in, 2000);
    for (int i = 0; i + RATE_DOUBLER_DELAY < 4000; ++i) {
        const float left = out[2 * (i + RATE_DOUBLER_DELAY)];
        if (i % 2 == 0) {
            ASSERT_EQ(left, in[i]) << "frame " << i;
        } else if (i > 2 * RATE_DOUBLER_REACH) {  // the filter's reach is past the start
            ASSERT_NEAR(left, 0.5 * std::sin(2.0 * PI * 1000.0 * (i / 2.0) / RATE), 1e-3)
                << "frame " << i;
        }
        ASSERT_EQ(out[2 * i + 1], 0.0f) << "the silent channel, frame " << i;
    }
}

TEST(RateDoubler, AConstantStaysConstant) {
    const std::vector<float> in(2 * 300, 0.25f);
    const std::vector<float> out = Doubled(in, 300);
    for (int i = 2 * RATE_DOUBLER_DELAY; i < 600; ++i) {
        ASSERT_NEAR(out[2 * i], 0.25f, 1e-6) << "frame " << i;
    }
}

// Doubling a sound at f also makes its mirror image at 2 * RATE / 2 - f unless it is filtered:
// repeating each frame leaves it some 10 dB down, a straight line between frames some 25 dB.
TEST(RateDoubler, MirrorImagesAreRemoved) {
    for (const double hertz : {440.0, 3000.0, 8000.0, 9500.0}) {
        const std::vector<float> out = Doubled(Sine(hertz, 8000), 8000);
        const double wanted = Strength(out, hertz, 100);
        const double image = Strength(out, RATE - hertz, 100);
        EXPECT_NEAR(wanted, 0.5, 0.01) << hertz << " Hz passes";
        EXPECT_LT(20.0 * std::log10(image / wanted), -55.0) << "its image, " << hertz << " Hz";
    }
}

TEST(RateDoubler, TheStreamsCutIntoCallsChangesNothing) {
    const std::vector<float> in = Sine(2500.0, 1000);
    const std::vector<float> whole = Doubled(in, 1000);
    for (const int piece : {1, 7, RATE_DOUBLER_CHUNK, RATE_DOUBLER_CHUNK + 3}) {
        EXPECT_EQ(Doubled(in, piece), whole) << "in pieces of " << piece;
    }
}

}  // namespace

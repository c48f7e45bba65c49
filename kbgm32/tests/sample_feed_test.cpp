// Feeding a software synthesizer: each message on the frame of its absolute time, passes that
// follow one another without a seam and without drift, events taken buffer by buffer exactly
// once, and the end of a song played once.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sample_feed.h"

namespace {

using kbgm::MidiSong;
using kbgm::SampleFeed;

constexpr uint32_t RATE = 44100;

// Notes at 0, 400 and 999.99 ms of a song that ends at 1000.01 ms: not a whole number of frames.
MidiSong ThreeNotes() {
    MidiSong song;
    song.events = {{0, 0x403C90}, {400000, 0x003C90}, {999990, 0x404090}};
    song.lengthUs = 1000010;
    return song;
}

struct Taken {
    uint64_t frame;
    uint32_t message;
};

// Everything the feed gives before `endFrame`, asked for in buffers of `buffer` frames.
std::vector<Taken> TakeUntil(SampleFeed& feed, uint64_t fromFrame, uint64_t endFrame,
                             uint64_t buffer) {
    std::vector<Taken> out;
    for (uint64_t start = fromFrame; start < endFrame; start += buffer) {
        const uint64_t end = start + buffer < endFrame ? start + buffer : endFrame;
        uint64_t frame = 0;
        uint32_t message = 0;
        while (feed.Next(end, frame, message)) {
            out.push_back({frame, message});
        }
    }
    return out;
}

uint64_t ExactFrame(uint64_t us) {
    return (us * RATE + 500000) / 1000000;  // round(µs × 44100 / 10⁶)
}

TEST(SampleFeed, EachEventOnTheFrameOfItsTimeFromTheStartFrame) {
    const MidiSong song = ThreeNotes();
    SampleFeed feed(song, false, RATE, 1000);
    const auto taken = TakeUntil(feed, 1000, 1000 + 2 * RATE, 512);
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].frame, 1000u);
    EXPECT_EQ(taken[1].frame, 1000u + 17640u);  // 400 ms
    EXPECT_EQ(taken[2].frame, 1000u + 44100u);  // 999.99 ms rounds to 44099.56 -> 44100
    EXPECT_EQ(taken[0].message, 0x403C90u);
    EXPECT_EQ(taken[2].message, 0x404090u);
    EXPECT_TRUE(feed.Finished());
}

TEST(SampleFeed, BufferSizeDoesNotChangeWhatIsPlayedWhen) {
    const MidiSong song = ThreeNotes();
    // A loop of about 3.5 passes, cut into buffers of many sizes, even one frame long.
    for (uint64_t buffer : {1u, 64u, 441u, 1024u, 4096u, 100000u}) {
        SampleFeed reference(song, true, RATE, 0);
        SampleFeed cut(song, true, RATE, 0);
        const auto whole = TakeUntil(reference, 0, 155000, 155000);
        const auto pieces = TakeUntil(cut, 0, 155000, buffer);
        ASSERT_EQ(whole.size(), pieces.size()) << "buffers of " << buffer;
        for (size_t i = 0; i < whole.size(); ++i) {
            EXPECT_EQ(whole[i].frame, pieces[i].frame)
                << "event " << i << ", buffers of " << buffer;
        }
    }
}

TEST(SampleFeed, LoopsWithoutSeamAndWithoutDrift) {
    const MidiSong song = ThreeNotes();
    SampleFeed feed(song, true, RATE, 0);
    const uint64_t passes = 1000;
    const auto taken = TakeUntil(feed, 0, ExactFrame(passes * song.lengthUs), 2048);
    ASSERT_EQ(taken.size(), passes * 3);
    for (uint64_t pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < 3; ++i) {
            // The event of pass p lies at the frame of p song lengths plus its own time, rounded
            // once: the loop never gains or loses a frame, however long it plays.
            const uint64_t wanted = ExactFrame(pass * song.lengthUs + song.events[i].timeUs);
            ASSERT_EQ(taken[pass * 3 + i].frame, wanted) << "pass " << pass << " event " << i;
        }
    }
    // The gap from the last note of a pass to the first of the next is the song's own.
    EXPECT_EQ(taken[3].frame - taken[2].frame, ExactFrame(1000010) - ExactFrame(999990));
    EXPECT_FALSE(feed.Finished());
}

TEST(SampleFeed, NothingBeforeItsFrameAndNothingTwice) {
    const MidiSong song = ThreeNotes();
    SampleFeed feed(song, false, RATE, 0);
    uint64_t frame = 0;
    uint32_t message = 0;
    ASSERT_TRUE(feed.Next(1, frame, message));  // the first event, at frame 0
    EXPECT_FALSE(feed.Next(17640, frame, message)) << "400 ms is frame 17640, not before it";
    EXPECT_TRUE(feed.Next(17641, frame, message));
    EXPECT_EQ(frame, 17640u);
    EXPECT_FALSE(feed.Next(17641, frame, message));
    EXPECT_FALSE(feed.Finished());
    EXPECT_TRUE(feed.Next(UINT64_MAX, frame, message));
    EXPECT_FALSE(feed.Next(UINT64_MAX, frame, message)) << "a song played once ends";
    EXPECT_TRUE(feed.Finished());
}

}  // namespace

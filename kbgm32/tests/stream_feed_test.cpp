// Feeding the stream: a 1 ms clock set by the first event, each message at its absolute time
// rounded to the millisecond, passes that follow one another without a seam, and the end of a
// song played once.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "smf_bytes.h"
#include "stream_feed.h"

namespace {

using kbgm::MidiSong;
using kbgm::StreamEvent;
using kbgm::StreamFeed;
using kbgm_test::Message;

// What the stream plays, one event a line: its time on the stream's clock, then its kind. The
// buffer starts `startTick` into the stream.
std::string Played(const std::vector<StreamEvent>& events, uint64_t startTick = 0) {
    std::string out;
    uint64_t tick = startTick;
    for (const StreamEvent& event : events) {
        tick += event.deltaTicks;
        char line[48];
        const uint32_t value = event.event & 0x00FFFFFFu;
        switch (event.event >> 24) {
            case 0x00:
                std::snprintf(line, sizeof line, "%llu %06x", static_cast<unsigned long long>(tick),
                              value);
                break;
            case 0x01:
                std::snprintf(line, sizeof line, "%llu tempo %u",
                              static_cast<unsigned long long>(tick), value);
                break;
            case 0x02:
                std::snprintf(line, sizeof line, "%llu nop", static_cast<unsigned long long>(tick));
                break;
            default:
                std::snprintf(line, sizeof line, "type %x", event.event >> 24);
                break;
        }
        out += line;
        out += event.streamId == 0 ? "\n" : " (stream id set)\n";
    }
    return out;
}

std::vector<StreamEvent> Feed(StreamFeed& feed, size_t count, size_t* messages = nullptr) {
    std::vector<StreamEvent> buffer(count, StreamEvent{7, 7, 0x7F000000});
    const size_t written = feed.Fill(buffer.data(), buffer.size());
    if (messages != nullptr) {
        *messages = written;
    }
    return buffer;
}

// Notes at 0, 400, 800 and 1000 ms of a song that ends at 1200 ms.
MidiSong FourNotes() {
    MidiSong song;
    song.events = {{0, Message(0x90, 60, 100)},
                   {400000, Message(0x90, 62, 100)},
                   {800000, Message(0x90, 64, 100)},
                   {1000000, Message(0x80, 64, 0)}};
    song.lengthUs = 1200000;
    return song;
}

TEST(StreamFeed, LoopsPassAfterPassWithoutASeam) {
    const MidiSong song = FourNotes();
    StreamFeed feed(song, true);
    // One quarter note a second at 1000 ticks a quarter: a tick is a millisecond. Each pass
    // starts where the last one ended, 1200 ms later.
    EXPECT_EQ(Played(Feed(feed, 6)),
              "0 tempo 1000000\n0 643c90\n400 643e90\n800 644090\n1000 004080\n1200 643c90\n");
    EXPECT_EQ(Played(Feed(feed, 6), 1200),
              "1600 643e90\n2000 644090\n2200 004080\n2400 643c90\n2800 643e90\n3200 644090\n")
        << "the next buffer goes on from the last event of the one before";
}

TEST(StreamFeed, RoundingNeverAddsUp) {
    // One note 0.4 ms into a song of 1000.6 ms, a thousand passes over many buffers: pass k
    // sounds at k * 1000.6 + 0.4 ms rounded, so the thousandth at 1 000 600 ms, not at the
    // 1 001 000 ms that rounding each pass would give.
    MidiSong song;
    song.events = {{400, Message(0x90, 60, 100)}};
    song.lengthUs = 1000600;
    StreamFeed feed(song, true);
    std::vector<uint64_t> times;
    uint64_t tick = 0;
    while (times.size() <= 1000) {
        for (const StreamEvent& event : Feed(feed, 100)) {
            tick += event.deltaTicks;
            if ((event.event >> 24) == 0) {
                times.push_back(tick);
            }
        }
    }
    EXPECT_EQ(times[0], 0u);
    EXPECT_EQ(times[1], 1001u);
    EXPECT_EQ(times[2], 2002u);
    EXPECT_EQ(times[3], 3002u);
    EXPECT_EQ(times[1000], 1000600u);
}

TEST(StreamFeed, ASongPlayedOnceEndsInNoOps) {
    const MidiSong song = FourNotes();
    StreamFeed feed(song, false);
    size_t messages = 0;
    EXPECT_EQ(Played(Feed(feed, 3, &messages)), "0 tempo 1000000\n0 643c90\n400 643e90\n");
    EXPECT_EQ(messages, 2u);
    EXPECT_FALSE(feed.Finished());
    EXPECT_EQ(Played(Feed(feed, 4, &messages), 400),
              "800 644090\n1000 004080\n1000 nop\n1000 nop\n");
    EXPECT_EQ(messages, 2u);
    EXPECT_TRUE(feed.Finished());
    EXPECT_EQ(Played(Feed(feed, 2, &messages)), "0 nop\n0 nop\n");
    EXPECT_EQ(messages, 0u);
}

TEST(StreamFeed, PlayableSongsHaveAMessageAndLastATickOfTheClock) {
    MidiSong song = FourNotes();
    EXPECT_TRUE(kbgm::IsPlayable(song));
    song.lengthUs = 999;
    song.events = {{0, Message(0x90, 60, 100)}};
    EXPECT_FALSE(kbgm::IsPlayable(song)) << "shorter than a tick";
    song.lengthUs = 1000;
    EXPECT_TRUE(kbgm::IsPlayable(song));
    song.events.clear();
    EXPECT_FALSE(kbgm::IsPlayable(song)) << "nothing to send";
}

}  // namespace

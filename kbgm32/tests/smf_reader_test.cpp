// Reading Standard MIDI Files: times from the division and the tempo map, tracks merged into one
// timeline, running status, what is skipped, and every kind of damaged file refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "smf_bytes.h"
#include "smf_reader.h"

namespace {

using kbgm::MidiSong;
using kbgm::ReadStandardMidiFile;
using kbgm::SmfStatus;
using kbgm_test::Bytes;
using kbgm_test::END_OF_TRACK;
using kbgm_test::Header;
using kbgm_test::Join;
using kbgm_test::Message;
using kbgm_test::Track;

// The song as text, one event a line ("500000 903c00"), then its length, so that a failure
// shows the whole timeline read and wanted.
std::string Timeline(const MidiSong& song) {
    std::string out;
    char line[40];
    for (const kbgm::SongEvent& event : song.events) {
        std::snprintf(line, sizeof line, "%llu %06x\n",
                      static_cast<unsigned long long>(event.timeUs), event.message);
        out += line;
    }
    std::snprintf(line, sizeof line, "length %llu\n",
                  static_cast<unsigned long long>(song.lengthUs));
    return out + line;
}

struct Expected {
    uint64_t timeUs;
    uint32_t message;
};
std::string Timeline(const std::vector<Expected>& events, uint64_t lengthUs) {
    MidiSong song;
    for (const Expected& event : events) {
        song.events.push_back({event.timeUs, event.message});
    }
    song.lengthUs = lengthUs;
    return Timeline(song);
}

MidiSong Read(const Bytes& file, SmfStatus expected = SmfStatus::Ok) {
    MidiSong song;
    EXPECT_EQ(ReadStandardMidiFile(file.data(), file.size(), song), expected);
    return song;
}

// Format 1 at 96 ticks a quarter: a tempo track (400 000 us a quarter, from tick 192 on
// 200 000 us, from tick 288 on 100 000 us) and two tracks whose notes interleave. Ticks 0, 48,
// 96, 192, 288 and the end at 384 fall at 0, 200, 400, 800, 1000 and 1100 ms.
Bytes TempoMapFile() {
    return Join({Header(1, 3, 96),
                 Track({0x00, 0xFF, 0x51, 0x03, 0x06, 0x1A, 0x80,        // 400 000 us
                        0x81, 0x40, 0xFF, 0x51, 0x03, 0x03, 0x0D, 0x40,  // tick 192: 200 000 us
                        0x60, 0xFF, 0x51, 0x03, 0x01, 0x86, 0xA0,        // tick 288: 100 000 us
                        0x00, 0xFF, 0x2F, 0x00}),
                 Track({0x00, 0x90, 0x3C, 0x64,        // tick 0
                        0x60, 0x80, 0x3C, 0x40,        // tick 96
                        0x60, 0x90, 0x3E, 0x64,        // tick 192
                        0x60, 0x80, 0x3E, 0x40,        // tick 288
                        0x60, 0xFF, 0x2F, 0x00}),      // ends at 384
                 Track({0x30, 0x91, 0x24, 0x50,        // tick 48
                        0x81, 0x10, 0x81, 0x24, 0x40,  // tick 192
                        0x00, 0xFF, 0x2F, 0x00})});
}

TEST(SmfReader, Format0AtTheDefaultTempoWithRunningStatus) {
    // 96 ticks a quarter at the default 120 quarters a minute: 96 ticks are 500 ms.
    const MidiSong song =
        Read(Join({Header(0, 1, 96), Track({0x00, 0x90, 0x3C, 0x64,  // note on
                                            0x60, 0x3C, 0x00,        // running status
                                            0x00, 0x40, 0x64,        // running status
                                            0x60, 0x40, 0x00,        // running status
                                            0x00, 0xC0, 0x05,        // one data byte
                                            0x00, 0x06,              // running status, one byte
                                            0x00, 0xFF, 0x2F, 0x00})}));
    EXPECT_EQ(Timeline(song), Timeline({{0, Message(0x90, 0x3C, 0x64)},
                                        {500000, Message(0x90, 0x3C, 0x00)},
                                        {500000, Message(0x90, 0x40, 0x64)},
                                        {1000000, Message(0x90, 0x40, 0x00)},
                                        {1000000, Message(0xC0, 0x05)},
                                        {1000000, Message(0xC0, 0x06)}},
                                       1000000));
}

TEST(SmfReader, Format1MergesTheTracksOnTheTempoMap) {
    // At tick 192 both music tracks have an event: the earlier track's comes first. The tempo
    // that changes at tick 288 holds from that tick on.
    EXPECT_EQ(Timeline(Read(TempoMapFile())), Timeline({{0, Message(0x90, 0x3C, 0x64)},
                                                        {200000, Message(0x91, 0x24, 0x50)},
                                                        {400000, Message(0x80, 0x3C, 0x40)},
                                                        {800000, Message(0x90, 0x3E, 0x64)},
                                                        {800000, Message(0x81, 0x24, 0x40)},
                                                        {1000000, Message(0x80, 0x3E, 0x40)}},
                                                       1100000));
}

TEST(SmfReader, SkipsWhatIsNotPlayed) {
    // An unknown chunk, system exclusive in both forms, text and time signature, and bytes
    // after the end of the track: only the note remains, and the song ends with its track.
    const MidiSong song = Read(Join(
        {Header(0, 1, 96), kbgm_test::Chunk("XFIH", {1, 2, 3}),
         Track({0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7, 0x00, 0xF7, 0x02, 0xF3, 0x01, 0x00, 0xFF,
                0x03, 0x04, 'T',  'u',  'n',  'e',  0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18,
                0x08, 0x00, 0x92, 0x45, 0x70, 0x60, 0xFF, 0x2F, 0x00, 0x00, 0x92, 0x45, 0x00})}));
    EXPECT_EQ(Timeline(song), Timeline({{0, Message(0x92, 0x45, 0x70)}}, 500000));
}

TEST(SmfReader, FrameDivisionsCountRealTimeAndIgnoreTheTempo) {
    // 25 frames of 40 ticks: a tick is 1 ms. 29.97 frames of 100 ticks: 30 000 ticks are 300
    // frames, 10.01 s.
    const Bytes tempo = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};
    const MidiSong at25 =
        Read(Join({Header(0, 1, 0xE728),
                   Track(Join({tempo, {0x87, 0x68, 0x90, 0x3C, 0x64}, END_OF_TRACK}))}));
    EXPECT_EQ(Timeline(at25), Timeline({{1000000, Message(0x90, 0x3C, 0x64)}}, 1000000));
    const MidiSong at2997 = Read(Join(
        {Header(0, 1, 0xE364), Track(Join({{0x81, 0xEA, 0x30, 0x90, 0x3C, 0x64}, END_OF_TRACK}))}));
    EXPECT_EQ(Timeline(at2997), Timeline({{10010000, Message(0x90, 0x3C, 0x64)}}, 10010000));
}

TEST(SmfReader, EveryTruncationIsRefused) {
    const Bytes file = TempoMapFile();
    for (size_t size = 0; size < file.size(); ++size) {
        MidiSong song;
        song.lengthUs = 1;
        const SmfStatus status = ReadStandardMidiFile(file.data(), size, song);
        EXPECT_TRUE(status == SmfStatus::Damaged || status == SmfStatus::NotMidiFile)
            << "cut after " << size << " bytes";
        EXPECT_EQ(Timeline(song), Timeline({}, 0)) << "cut after " << size << " bytes";
    }
}

struct Refusal {
    const char* what;
    Bytes file;
    SmfStatus status;
};

Bytes Format0(const Bytes& events) {
    return Join({Header(0, 1, 96), Track(events)});
}

// 17 deltas of the largest quantity, each before an empty text, pass 2^32 ticks.
Bytes PastTheLastTick() {
    Bytes events;
    for (int i = 0; i < 17; ++i) {
        events.insert(events.end(), {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x00});
    }
    events.insert(events.end(), END_OF_TRACK.begin(), END_OF_TRACK.end());
    return Format0(events);
}

// Over a million notes: more than any music file needs.
Bytes TooManyEvents() {
    Bytes events = {0x00, 0x90, 0x3C, 0x64};
    for (int i = 0; i < (1 << 20); ++i) {
        events.insert(events.end(), {0x00, 0x3C, 0x64});
    }
    events.insert(events.end(), END_OF_TRACK.begin(), END_OF_TRACK.end());
    return Format0(events);
}

TEST(SmfReader, RefusesDamagedAndUnplayableFiles) {
    const Bytes note = {0x00, 0x90, 0x3C, 0x64};
    const std::vector<Refusal> refusals = {
        {"empty", {}, SmfStatus::NotMidiFile},
        {"a wave file",
         {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'},
         SmfStatus::NotMidiFile},
        {"format 2", Join({Header(2, 1, 96), Track(END_OF_TRACK)}), SmfStatus::UnsupportedFormat},
        {"header shorter than 6",
         Join({{'M', 'T', 'h', 'd', 0, 0, 0, 4, 0, 0, 0, 1}, Track(END_OF_TRACK)}),
         SmfStatus::Damaged},
        {"format 0 with two tracks",
         Join({Header(0, 2, 96), Track(END_OF_TRACK), Track(END_OF_TRACK)}), SmfStatus::Damaged},
        {"no tracks", Header(1, 0, 96), SmfStatus::Damaged},
        {"division 0", Join({Header(0, 1, 0), Track(END_OF_TRACK)}), SmfStatus::Damaged},
        {"23 frames a second", Join({Header(0, 1, 0xE928), Track(END_OF_TRACK)}),
         SmfStatus::Damaged},
        {"0 ticks a frame", Join({Header(0, 1, 0xE700), Track(END_OF_TRACK)}), SmfStatus::Damaged},
        {"track longer than the file",
         Join({Header(0, 1, 96), kbgm_test::Chunk("MTrk", END_OF_TRACK, 5)}), SmfStatus::Damaged},
        {"fewer tracks than announced", Join({Header(1, 2, 96), Track(END_OF_TRACK)}),
         SmfStatus::Damaged},
        {"no end of track", Format0(note), SmfStatus::Damaged},
        {"data before any status", Format0(Join({{0x00, 0x3C, 0x64}, END_OF_TRACK})),
         SmfStatus::Damaged},
        {"running status after a meta event",
         Format0(Join({note, {0x00, 0xFF, 0x01, 0x00, 0x00, 0x3C, 0x00}, END_OF_TRACK})),
         SmfStatus::Damaged},
        {"running status after system exclusive",
         Format0(Join({note, {0x00, 0xF0, 0x01, 0xF7, 0x00, 0x3C, 0x00}, END_OF_TRACK})),
         SmfStatus::Damaged},
        {"status byte as data", Format0(Join({{0x00, 0x90, 0x3C, 0x90}, END_OF_TRACK})),
         SmfStatus::Damaged},
        {"five-byte quantity",
         Format0(Join({{0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 0x3C, 0x64}, END_OF_TRACK})),
         SmfStatus::Damaged},
        {"tempo of two bytes",
         Format0(Join({{0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1}, note, END_OF_TRACK})),
         SmfStatus::Damaged},
        {"tempo of 0",
         Format0(Join({{0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00}, note, END_OF_TRACK})),
         SmfStatus::Damaged},
        {"clock byte", Format0(Join({note, {0x00, 0xF8}, END_OF_TRACK})), SmfStatus::Damaged},
        {"meta longer than the track",
         Format0({0x00, 0xFF, 0x01, 0x09, 'a', 0x00, 0xFF, 0x2F, 0x00}), SmfStatus::Damaged},
        {"system exclusive longer than the track", Format0({0x00, 0xF0, 0x7F, 0xF7}),
         SmfStatus::Damaged},
        {"past the last tick", PastTheLastTick(), SmfStatus::TooLarge},
        {"longer than an hour",  // 216 ticks of 16.78 s
         Join({Header(0, 1, 1),
               Track({0x00, 0xFF, 0x51, 0x03, 0xFF, 0xFF, 0xFF, 0x81, 0x58, 0xFF, 0x2F, 0x00})}),
         SmfStatus::TooLarge},
        {"too many events", TooManyEvents(), SmfStatus::TooLarge},
    };
    for (const Refusal& refusal : refusals) {
        MidiSong song;
        EXPECT_EQ(ReadStandardMidiFile(refusal.file.data(), refusal.file.size(), song),
                  refusal.status)
            << refusal.what;
        EXPECT_TRUE(song.events.empty()) << refusal.what;
    }
}

TEST(SmfReader, ANullBufferIsNoFile) {
    MidiSong song;
    EXPECT_EQ(ReadStandardMidiFile(nullptr, 100, song), SmfStatus::NotMidiFile);
}

}  // namespace

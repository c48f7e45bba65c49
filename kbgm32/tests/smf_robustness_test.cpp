// Damaged files by the thousand: bytes of a good file changed, cut, doubled and shuffled at
// random (seeded, so every run tries the same files). Each is read whole or refused; run under
// the address and undefined-behaviour sanitizers, a read past the end fails the test. Whatever
// is read must be playable as it stands.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "smf_bytes.h"
#include "smf_reader.h"

namespace {

using kbgm::MidiSong;
using kbgm::SmfStatus;
using kbgm_test::Bytes;
using kbgm_test::Header;
using kbgm_test::Join;
using kbgm_test::Track;

// A small file that uses every kind of event the reader knows.
Bytes Seed() {
    return Join({Header(1, 2, 96),
                 Track({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x03, 0x02, 'h', 'i',
                        0x83, 0x00, 0xFF, 0x51, 0x03, 0x03, 0x0D, 0x40, 0x00, 0xFF, 0x2F, 0x00}),
                 Track({0x00, 0xC0, 0x05, 0x00, 0xB0, 0x07, 0x64, 0x00, 0xF0, 0x02, 0x7E,
                        0xF7, 0x00, 0x90, 0x3C, 0x64, 0x60, 0x3C, 0x00, 0x00, 0x40, 0x64,
                        0x81, 0x00, 0x80, 0x40, 0x00, 0x00, 0xE0, 0x00, 0x40, 0x00, 0xD0,
                        0x20, 0x10, 0x30, 0x00, 0xF7, 0x01, 0x01, 0x60, 0xFF, 0x2F, 0x00})});
}

Bytes Mutate(const Bytes& seed, std::mt19937& random) {
    Bytes file = seed;
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < changes && !file.empty(); ++i) {
        const size_t at = random() % file.size();
        switch (random() % 5) {
            case 0:
                file[at] = static_cast<uint8_t>(random());
                break;
            case 1:
                file[at] ^= static_cast<uint8_t>(1u << (random() % 8));
                break;
            case 2:
                file.resize(at);
                break;
            case 3:
                file.insert(file.begin() + static_cast<std::ptrdiff_t>(at),
                            static_cast<uint8_t>(random()));
                break;
            default:
                file.erase(file.begin() + static_cast<std::ptrdiff_t>(at));
                break;
        }
    }
    return file;
}

// What the player relies on in a song that was read.
void ExpectPlayable(const MidiSong& song, const Bytes& file) {
    uint64_t lastUs = 0;
    for (const kbgm::SongEvent& event : song.events) {
        const uint32_t status = event.message & 0xFF;
        ASSERT_TRUE(status >= 0x80 && status < 0xF0) << "not a channel message";
        ASSERT_EQ(event.message & 0xFF808000u, 0u) << "data bytes must stay below 0x80";
        ASSERT_GE(event.timeUs, lastUs) << "time ran backwards";
        lastUs = event.timeUs;
    }
    ASSERT_GE(song.lengthUs, lastUs) << "the song ends before its last event";
    ASSERT_LE(song.lengthUs, uint64_t{3600} * 1000000) << file.size();
}

TEST(SmfRobustness, MutatedFilesAreReadWholeOrRefused) {
    const Bytes seed = Seed();
    MidiSong song;
    ASSERT_EQ(kbgm::ReadStandardMidiFile(seed.data(), seed.size(), song), SmfStatus::Ok);
    ASSERT_FALSE(song.events.empty());

    std::mt19937 random(20240611);
    int read = 0;
    for (int round = 0; round < 20000; ++round) {
        const Bytes file = Mutate(seed, random);
        if (kbgm::ReadStandardMidiFile(file.data(), file.size(), song) == SmfStatus::Ok) {
            ++read;
            ExpectPlayable(song, file);
        } else {
            ASSERT_TRUE(song.events.empty());
        }
    }
    // Both ways must have been taken, or the mutations prove nothing.
    EXPECT_GT(read, 100);
    EXPECT_LT(read, 19900);
}

}  // namespace

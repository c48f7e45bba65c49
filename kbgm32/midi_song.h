// A music file as the player needs it: every channel message of every track on one timeline, in
// the order they sound, with the tempo changes already worked into their times.
#pragma once

#include <cstdint>
#include <vector>

namespace kbgm {

struct SongEvent {
    uint64_t timeUs;   // from the start of the song
    uint32_t message;  // status | first data byte << 8 | second data byte << 16, as sent
};

struct MidiSong {
    std::vector<SongEvent> events;  // in playing order; times never decrease
    // Where the song ends (the end of its longest track); a loop starts again from here. Never
    // before the last event.
    uint64_t lengthUs = 0;
};

}  // namespace kbgm

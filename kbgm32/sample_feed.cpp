#include "sample_feed.h"

namespace kbgm {

SampleFeed::SampleFeed(const MidiSong& song, bool loop, uint32_t sampleRate, uint64_t startFrame)
    : song_(song), loop_(loop), sampleRate_(sampleRate), startFrame_(startFrame) {}

uint64_t SampleFeed::FrameOf(uint64_t timeUs) const {
    // Songs are at most an hour long and loop for days at most before the product nears 2^64.
    return startFrame_ + (timeUs * sampleRate_ + 500000) / 1000000;
}

bool SampleFeed::Next(uint64_t endFrame, uint64_t& frame, uint32_t& message) {
    if (next_ == song_.events.size()) {
        if (!loop_ || song_.events.empty()) {
            return false;
        }
        passStartUs_ += song_.lengthUs;
        next_ = 0;
    }
    const SongEvent& event = song_.events[next_];
    const uint64_t at = FrameOf(passStartUs_ + event.timeUs);
    if (at >= endFrame) {
        return false;
    }
    frame = at;
    message = event.message;
    ++next_;
    return true;
}

bool SampleFeed::Finished() const {
    return !loop_ && next_ == song_.events.size();
}

}  // namespace kbgm

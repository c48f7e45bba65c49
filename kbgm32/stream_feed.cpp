/*
 * Hands out a song as stream events timed by difference, with the place in the song, the start of
 * the pass and the last tick kept between Fill calls, so a buffer may end anywhere.
 */
#include "stream_feed.h"

namespace kbgm {

bool IsPlayable(const MidiSong& song) {
    return !song.events.empty() && song.lengthUs >= MIN_SONG_US;
}

StreamFeed::StreamFeed(const MidiSong& song, bool loop) : song_(song), loop_(loop) {}

size_t StreamFeed::Fill(StreamEvent* buffer, size_t count) {
    size_t messages = 0;
    for (size_t i = 0; i < count; ++i) {
        StreamEvent& out = buffer[i];
        out.deltaTicks = 0;
        out.streamId = 0;
        if (!tempoSent_) {
            out.event = STREAM_TEMPO | STREAM_QUARTER_US;
            tempoSent_ = true;
            continue;
        }
        // Wraps only when a slot needs an event; a looping song without events still ends at the
        // no-op below.
        if (next_ == song_.events.size() && loop_) {
            passStartUs_ += song_.lengthUs;
            next_ = 0;
        }
        if (next_ == song_.events.size()) {
            out.event = STREAM_NOP;
            continue;
        }
        const SongEvent& event = song_.events[next_++];
        // Adding 500 rounds to the nearest tick: 1499 us gives 1, 1500 us gives 2.
        const uint64_t tick = (passStartUs_ + event.timeUs + 500) / 1000;
        // Songs are at most an hour long, so one delta always fits.
        out.deltaTicks = static_cast<uint32_t>(tick - lastTick_);
        out.event = STREAM_SHORT_MESSAGE | (event.message & 0x00FFFFFFu);
        lastTick_ = tick;
        ++messages;
    }
    return messages;
}

bool StreamFeed::Finished() const {
    return tempoSent_ && !loop_ && next_ == song_.events.size();
}

}  // namespace kbgm

// Turns a song into the buffers of the system's MIDI stream, pass after pass when it loops.
//
// The stream runs on a clock of one tick per millisecond (a division of 1000 ticks a quarter note
// at one quarter note a second). Each event's tick is its absolute time rounded to the
// millisecond, so rounding never adds up however long the music plays, and the first event of a
// new pass follows the song's end with the song's own gap: the loop has no seam.
#pragma once

#include <cstddef>
#include <cstdint>

#include "midi_song.h"

namespace kbgm {

// One event of a stream buffer, laid out as the system reads it (MIDIEVENT without parameters).
struct StreamEvent {
    uint32_t deltaTicks;  // since the event before, on the stream's clock
    uint32_t streamId;    // always 0
    uint32_t event;       // event type in the top byte, its value below
};
static_assert(sizeof(StreamEvent) == 12, "a stream event is three 32-bit words");

// Event types (the top byte of StreamEvent::event).
constexpr uint32_t STREAM_SHORT_MESSAGE = 0x00000000;
constexpr uint32_t STREAM_TEMPO = 0x01000000;
constexpr uint32_t STREAM_NOP = 0x02000000;

// The stream's clock: its division, and the tempo its first event sets.
constexpr uint32_t STREAM_TICKS_PER_QUARTER = 1000;
constexpr uint32_t STREAM_QUARTER_US = 1000000;

// The shortest song that can be played: one tick of the stream's clock.
constexpr uint64_t MIN_SONG_US = 1000;

// True when the song has something to send and lasts long enough for the stream's clock.
bool IsPlayable(const MidiSong& song);

class StreamFeed {
  public:
    // `song` must be playable and outlive the feed.
    StreamFeed(const MidiSong& song, bool loop);

    // Fills all `count` events of `buffer` with what plays next. A song that does not loop pads
    // its last buffer with no-ops. Returns how many of the song's messages went in: 0 once a song
    // that does not loop has been given out whole.
    size_t Fill(StreamEvent* buffer, size_t count);

    // True once a song that does not loop has been given out whole: nothing more to queue.
    bool Finished() const;

  private:
    const MidiSong& song_;
    bool loop_;
    bool tempoSent_ = false;
    size_t next_ = 0;           // the next event of the song
    uint64_t passStartUs_ = 0;  // when the current pass began
    uint64_t lastTick_ = 0;     // stream tick of the event given out last
};

}  // namespace kbgm

// Plays a song at sample-exact places of an audio stream, pass after pass when it loops: for a
// software synthesizer that renders the music itself.
//
// Each event falls on the frame of its absolute time, round(time in µs × rate / 10⁶), counted
// from the frame the song started on, so rounding never adds up however long the music plays, and
// the first event of a new pass follows the song's end with the song's own gap: the loop has no
// seam.
#pragma once

#include <cstddef>
#include <cstdint>

#include "midi_song.h"

namespace kbgm {

class SampleFeed {
  public:
    // `song` must be playable (IsPlayable) and outlive the feed; it starts at `startFrame`.
    SampleFeed(const MidiSong& song, bool loop, uint32_t sampleRate, uint64_t startFrame);

    // Takes the next event when it falls before `endFrame`: true with its frame and message.
    // Events are taken in playing order; frames never decrease.
    bool Next(uint64_t endFrame, uint64_t& frame, uint32_t& message);

    // True once a song that does not loop has been given out whole.
    bool Finished() const;

  private:
    uint64_t FrameOf(uint64_t timeUs) const;

    const MidiSong& song_;
    bool loop_;
    uint32_t sampleRate_;
    uint64_t startFrame_;
    size_t next_ = 0;           // the next event of the song
    uint64_t passStartUs_ = 0;  // when the current pass began, from the song's start
};

}  // namespace kbgm

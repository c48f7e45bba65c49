// Where the library's music goes: the system's MIDI stream in the DLL, a recording stand-in in the
// tests.
#pragma once

#include <cstdint>

#include "midi_song.h"

namespace kbgm {

class MusicOutput {
  public:
    virtual ~MusicOutput() = default;
    // Starts the song from its beginning on MIDI output `device` (opening it if need be) and
    // returns at once; false when the output cannot be opened. The song must stay untouched until
    // Stop.
    virtual bool Start(const MidiSong& song, bool loop, int32_t device) = 0;
    // Silences whatever plays, at once; harmless when nothing plays. The output stays open.
    virtual void Stop() = 0;
    // Stops and releases the output; harmless when it is not open.
    virtual void Close() = 0;
};

}  // namespace kbgm

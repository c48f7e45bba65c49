// The library's state behind the six calls: whether it is open, the loaded music files under
// their handles, and which of them plays. Every call checks that it fits the state, so that any
// call in any order is harmless. Results are the KBGM_ codes of kbgm32.h.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "midi_song.h"
#include "music_output.h"

namespace kbgm {

class MusicLibrary {
  public:
    explicit MusicLibrary(MusicOutput& output);

    int32_t Open(int32_t slots, int32_t device);
    int32_t LoadFile(int32_t* handle, const char* fileName);
    int32_t Play(int32_t handle, int32_t mode);
    int32_t Stop();
    int32_t Free(int32_t handle);
    int32_t Close();

  private:
    // The song under `handle`, or null when the handle names none.
    const MidiSong* Song(int32_t handle) const;

    MusicOutput& output_;
    bool open_ = false;
    int32_t device_ = 0;
    // Handle h is slot h - 1; an empty pointer is a free slot. Songs stay where they are while
    // loaded, because the output reads them as it plays.
    std::vector<std::unique_ptr<MidiSong>> slots_;
    int32_t playing_ = 0;  // handle of the song started last, 0 when silent
};

}  // namespace kbgm

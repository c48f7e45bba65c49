// The library as KBGM32.dll and kerimo2 play it: a loaded music file is the song read from its
// Standard MIDI File, played on a MIDI output. The six calls' rules are MusicSlots'.
#pragma once

#include <cstdint>
#include <memory>

#include "midi_song.h"
#include "music_output.h"
#include "music_slots.h"

namespace kbgm {

// Songs are held by pointer, so that each stays where it is while the output reads it.
class MusicLibrary : public MusicSlots<MusicLibrary, std::unique_ptr<MidiSong>> {
  public:
    explicit MusicLibrary(MusicOutput& output);

  private:
    friend class MusicSlots<MusicLibrary, std::unique_ptr<MidiSong>>;

    static bool IsFree(const std::unique_ptr<MidiSong>& song) { return !song; }
    int32_t Load(const char* fileName, std::unique_ptr<MidiSong>& song);
    int32_t Start(const std::unique_ptr<MidiSong>& song, bool repeat, int32_t device);
    void Silence();
    void Release();

    MusicOutput& output_;
};

}  // namespace kbgm

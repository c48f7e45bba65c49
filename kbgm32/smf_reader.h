// Reading a Standard MIDI File (format 0 or 1) into a MidiSong. Every read is bounds-checked: any
// input, however damaged, is either read whole or refused.
#pragma once

#include <cstddef>
#include <cstdint>

#include "midi_song.h"

namespace kbgm {

enum class SmfStatus {
    Ok,
    NotMidiFile,        // no "MThd" header at the start
    UnsupportedFormat,  // format 2: independent patterns cannot be played as one piece
    Damaged,            // truncated or malformed anywhere
    TooLarge,           // more events or a longer time than a music file needs
};

// Reads the file's bytes into `song` (replacing what it held). On anything but Ok, `song` is
// left empty.
SmfStatus ReadStandardMidiFile(const uint8_t* data, size_t size, MidiSong& song);

}  // namespace kbgm

// The game's sound on SDL: one audio stream on which the clap and the music (FluidSynth, fed by
// the music library) are mixed. Without an audio device or a sound font the game plays on in
// silence, after one line on stderr.
#pragma once

#include <string>

struct AudioSettings {
    bool music = true;
    std::string soundFont;  // empty: the default General MIDI set
    std::string clapFile;   // "Clap.wav" in the data folder
};

// The default General MIDI set: Debian's timgm6mb-soundfont.
constexpr const char* DEFAULT_SOUND_FONT = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// Opens the audio device and loads the clap. Never fails: what cannot be had is left silent.
void OpenAudio(const AudioSettings& settings);
// Loads the sound font (once; later calls do nothing). Called after the first frame is shown,
// so that the game appears without waiting for it; a piece asked for before starts now.
void OpenMusic();
// Closes the device and releases the synthesizer. Call after KBGMClose.
void CloseAudio();

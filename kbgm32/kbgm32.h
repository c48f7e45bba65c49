// KBGM32.dll: background music from Standard MIDI Files, played in a loop on the system's MIDI
// output while the caller goes on. These are the only declarations of its six calls: the game takes
// them from here too (game/platform.h includes this header).
//
// Calls in the order of a run:
//   KBGMOpen(10, -1)                  room for ten music files, played through the MIDI mapper
//   KBGMLoadFile(&handle, "x.mid")    reads and checks the whole file once; handle 0 on failure
//   KBGMPlay(handle, 1)               starts the music from its beginning, loops, returns at once
//   KBGMStop()                        silences it at once; never waits for the music
//   KBGMFree(handle), KBGMClose()     KBGMClose also releases the MIDI output
// Any call in any order is harmless: a call that does not fit the library's state, or a handle
// that names no loaded file, changes nothing and returns an error. A missing or broken music file
// only means silence.
#pragma once

#include <cstdint>

#if defined(_WIN32) && defined(KBGM32_BUILDING_DLL)
#define KBGM32_API __declspec(dllexport)
#elif defined(_WIN32)
#define KBGM32_API __declspec(dllimport)
#else
#define KBGM32_API
#endif

// Results of every call.
constexpr int32_t KBGM_OK = 0;
constexpr int32_t KBGM_ERR_STATE = -1;     // the library is not open (or, for KBGMOpen, already)
constexpr int32_t KBGM_ERR_ARGUMENT = -2;  // a value outside its range, or a null pointer
constexpr int32_t KBGM_ERR_HANDLE = -3;    // no music file is loaded under this handle
constexpr int32_t KBGM_ERR_FILE = -4;      // the file is missing, unreadable or too large
constexpr int32_t KBGM_ERR_FORMAT = -5;    // not a Standard MIDI File that can be played
constexpr int32_t KBGM_ERR_FULL = -6;      // every slot holds a music file already
constexpr int32_t KBGM_ERR_DEVICE = -7;    // the MIDI output could not be opened

// KBGMOpen's first value: how many music files can be loaded at the same time.
constexpr int32_t KBGM_MAX_SLOTS = 64;
// KBGMOpen's second value: the MIDI output device number, or this for the system's MIDI mapper.
constexpr int32_t KBGM_DEVICE_MAPPER = -1;
// KBGMPlay's second value.
constexpr int32_t KBGM_PLAY_ONCE = 0;  // to the end of the file, then silence
constexpr int32_t KBGM_PLAY_LOOP = 1;  // from the start again at the file's end, until KBGMStop

// Handles are 1 and up; 0 is never a handle.
extern "C" {
// Opens the library with `slots` (1 to KBGM_MAX_SLOTS) places for music files, to play on MIDI
// output `device` (KBGM_DEVICE_MAPPER or 0 and up). The output itself is opened by the first
// KBGMPlay and kept until KBGMClose, so that neither Play nor Stop waits for a device.
KBGM32_API int32_t KBGMOpen(int32_t slots, int32_t device);
// Reads the named file (relative to the working directory) and writes its handle to *handle, or
// 0 when it cannot be played.
KBGM32_API int32_t KBGMLoadFile(int32_t* handle, const char* fileName);
// Stops whatever plays, then starts the file's music from its beginning and returns at once.
// mode: KBGM_PLAY_LOOP or KBGM_PLAY_ONCE.
KBGM32_API int32_t KBGMPlay(int32_t handle, int32_t mode);
// Silences the music at once (all sound off and all notes off on every channel). KBGM_OK also
// when nothing plays.
KBGM32_API int32_t KBGMStop();
// Forgets the music file, stopping it first if it plays.
KBGM32_API int32_t KBGMFree(int32_t handle);
// Stops the music, releases the MIDI output, forgets every file and closes the library; it can
// be opened again.
KBGM32_API int32_t KBGMClose();
}

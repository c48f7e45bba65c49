// The music library's six calls as the page plays them: the library's own rules for every call in
// any order, with the same results, but a music file is known by its name alone. The page plays
// the loop the build rendered from that file, so nothing of the MIDI file is read in the browser.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace web {

// The pieces the build renders into loops for the page, by their music files' names.
constexpr const char* LOOPED_PIECES[] = {"music1", "music2"};

// Where the music goes: the page's sound module, a recording stand-in in the tests.
class LoopOutput {
  public:
    virtual ~LoopOutput() = default;
    // Starts the named piece's loop from its start, over and over while `repeat`, once
    // otherwise; whatever played before has been stopped.
    virtual void Play(const std::string& piece, bool repeat) = 0;
    // Silences the music at once; harmless when nothing plays.
    virtual void Stop() = 0;
};

// The piece a music file's name plays: its last path part without ".mid" when that names one of
// LOOPED_PIECES; empty otherwise, as a file kerimo2 could not load.
std::string PieceOfMusicFile(const char* fileName);

class MusicLoops {
  public:
    explicit MusicLoops(LoopOutput& output);

    int32_t Open(int32_t slots, int32_t device);
    int32_t LoadFile(int32_t* handle, const char* fileName);
    int32_t Play(int32_t handle, int32_t mode);
    int32_t Stop();
    int32_t Free(int32_t handle);
    int32_t Close();

  private:
    // The piece under `handle`, or null when the handle names none.
    const std::string* Piece(int32_t handle) const;

    LoopOutput& output_;
    bool open_ = false;
    // Handle h is slot h - 1; an empty name is a free slot.
    std::vector<std::string> slots_;
    int32_t playing_ = 0;  // handle of the piece started last, 0 when silent
};

}  // namespace web

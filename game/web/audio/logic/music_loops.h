// The music library's six calls as the page plays them: the library's own rules for every call in
// any order, with the same results, but a music file is known by its name alone. The page plays
// the loop the build rendered from that file, so nothing of the MIDI file is read in the browser.
#pragma once

#include <cstdint>
#include <string>

#include "music_slots.h"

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

// The library's six calls (kbgm::MusicSlots), each loaded file standing for its piece's loop.
class MusicLoops : public kbgm::MusicSlots<MusicLoops, std::string> {
  public:
    explicit MusicLoops(LoopOutput& output);

  private:
    friend class kbgm::MusicSlots<MusicLoops, std::string>;

    static bool IsFree(const std::string& piece) { return piece.empty(); }
    int32_t Load(const char* fileName, std::string& piece);
    int32_t Start(const std::string& piece, bool repeat, int32_t device);
    void Silence();
    void Release() {}

    LoopOutput& output_;
};

}  // namespace web

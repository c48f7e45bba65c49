/*
 * Works out which of the page's loops a music file's path stands for and passes starts and stops
 * on to the output. Load turns a path into a piece name, and Start hands such a name to
 * LoopOutput; no file is opened on the way.
 */
#include "music_loops.h"

#include <cstring>

#include "kbgm32.h"

namespace web {

std::string PieceOfMusicFile(const char* fileName) {
    if (fileName == nullptr) {
        return {};
    }
    std::string name = fileName;
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) {
        name.erase(0, slash + 1);
    }
    constexpr const char* EXTENSION = ".mid";
    const size_t extension = std::strlen(EXTENSION);
    // A bare ".mid" is turned away as well, as it would leave no name; case counts, so
    // "MUSIC1.MID" gives nothing.
    if (name.size() <= extension ||
        name.compare(name.size() - extension, extension, EXTENSION) != 0) {
        return {};
    }
    name.resize(name.size() - extension);
    for (const char* piece : LOOPED_PIECES) {
        if (name == piece) {
            return name;
        }
    }
    return {};
}

MusicLoops::MusicLoops(LoopOutput& output) : output_(output) {}

int32_t MusicLoops::Load(const char* fileName, std::string& piece) {
    // On failure `piece` is left empty, which is what IsFree takes for a free slot.
    piece = PieceOfMusicFile(fileName);
    return piece.empty() ? KBGM_ERR_FILE : KBGM_OK;
}

int32_t MusicLoops::Start(const std::string& piece, bool repeat, int32_t /*device*/) {
    output_.Play(piece, repeat);
    return KBGM_OK;
}

void MusicLoops::Silence() {
    output_.Stop();
}

}  // namespace web

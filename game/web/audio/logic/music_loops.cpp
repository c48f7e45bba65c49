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

int32_t MusicLoops::Open(int32_t slots, int32_t device) {
    if (open_) {
        return KBGM_ERR_STATE;
    }
    if (slots < 1 || slots > KBGM_MAX_SLOTS || device < KBGM_DEVICE_MAPPER) {
        return KBGM_ERR_ARGUMENT;
    }
    slots_.assign(static_cast<size_t>(slots), std::string());
    playing_ = 0;
    open_ = true;
    return KBGM_OK;
}

int32_t MusicLoops::LoadFile(int32_t* handle, const char* fileName) {
    if (handle == nullptr) {
        return KBGM_ERR_ARGUMENT;
    }
    *handle = 0;
    if (!open_) {
        return KBGM_ERR_STATE;
    }
    if (fileName == nullptr) {
        return KBGM_ERR_ARGUMENT;
    }
    size_t slot = 0;
    while (slot < slots_.size() && !slots_[slot].empty()) {
        ++slot;
    }
    if (slot == slots_.size()) {
        return KBGM_ERR_FULL;
    }
    std::string piece = PieceOfMusicFile(fileName);
    if (piece.empty()) {
        return KBGM_ERR_FILE;
    }
    slots_[slot] = std::move(piece);
    *handle = static_cast<int32_t>(slot) + 1;
    return KBGM_OK;
}

int32_t MusicLoops::Play(int32_t handle, int32_t mode) {
    if (!open_) {
        return KBGM_ERR_STATE;
    }
    const std::string* piece = Piece(handle);
    if (piece == nullptr) {
        return KBGM_ERR_HANDLE;
    }
    if (mode != KBGM_PLAY_LOOP && mode != KBGM_PLAY_ONCE) {
        return KBGM_ERR_ARGUMENT;
    }
    Stop();
    output_.Play(*piece, mode == KBGM_PLAY_LOOP);
    playing_ = handle;
    return KBGM_OK;
}

int32_t MusicLoops::Stop() {
    if (!open_) {
        return KBGM_ERR_STATE;
    }
    if (playing_ != 0) {
        output_.Stop();
        playing_ = 0;
    }
    return KBGM_OK;
}

int32_t MusicLoops::Free(int32_t handle) {
    if (!open_) {
        return KBGM_ERR_STATE;
    }
    if (Piece(handle) == nullptr) {
        return KBGM_ERR_HANDLE;
    }
    if (handle == playing_) {
        Stop();
    }
    slots_[static_cast<size_t>(handle) - 1].clear();
    return KBGM_OK;
}

int32_t MusicLoops::Close() {
    if (!open_) {
        return KBGM_ERR_STATE;
    }
    Stop();
    slots_.clear();
    open_ = false;
    return KBGM_OK;
}

const std::string* MusicLoops::Piece(int32_t handle) const {
    if (handle < 1 || static_cast<size_t>(handle) > slots_.size() ||
        slots_[static_cast<size_t>(handle) - 1].empty()) {
        return nullptr;
    }
    return &slots_[static_cast<size_t>(handle) - 1];
}

}  // namespace web

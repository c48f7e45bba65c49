#include "music_library.h"

#include "file_bytes.h"
#include "kbgm32.h"
#include "smf_reader.h"
#include "stream_feed.h"

namespace kbgm {

MusicLibrary::MusicLibrary(MusicOutput& output) : output_(output) {}

int32_t MusicLibrary::Open(int32_t slots, int32_t device) {
    if (open_) {
        return KBGM_ERR_STATE;
    }
    if (slots < 1 || slots > KBGM_MAX_SLOTS || device < KBGM_DEVICE_MAPPER) {
        return KBGM_ERR_ARGUMENT;
    }
    slots_.clear();
    slots_.resize(static_cast<size_t>(slots));
    device_ = device;
    playing_ = 0;
    open_ = true;
    return KBGM_OK;
}

int32_t MusicLibrary::LoadFile(int32_t* handle, const char* fileName) {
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
    while (slot < slots_.size() && slots_[slot]) {
        ++slot;
    }
    if (slot == slots_.size()) {
        return KBGM_ERR_FULL;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(fileName, MAX_MUSIC_FILE_BYTES, bytes)) {
        return KBGM_ERR_FILE;
    }
    auto song = std::make_unique<MidiSong>();
    if (ReadStandardMidiFile(bytes.data(), bytes.size(), *song) != SmfStatus::Ok ||
        !IsPlayable(*song)) {
        return KBGM_ERR_FORMAT;
    }
    slots_[slot] = std::move(song);
    *handle = static_cast<int32_t>(slot) + 1;
    return KBGM_OK;
}

int32_t MusicLibrary::Play(int32_t handle, int32_t mode) {
    if (!open_) {
        return KBGM_ERR_STATE;
    }
    const MidiSong* song = Song(handle);
    if (song == nullptr) {
        return KBGM_ERR_HANDLE;
    }
    if (mode != KBGM_PLAY_LOOP && mode != KBGM_PLAY_ONCE) {
        return KBGM_ERR_ARGUMENT;
    }
    Stop();
    if (!output_.Start(*song, mode == KBGM_PLAY_LOOP, device_)) {
        return KBGM_ERR_DEVICE;
    }
    playing_ = handle;
    return KBGM_OK;
}

int32_t MusicLibrary::Stop() {
    if (!open_) {
        return KBGM_ERR_STATE;
    }
    if (playing_ != 0) {
        output_.Stop();
        playing_ = 0;
    }
    return KBGM_OK;
}

int32_t MusicLibrary::Free(int32_t handle) {
    if (!open_) {
        return KBGM_ERR_STATE;
    }
    if (Song(handle) == nullptr) {
        return KBGM_ERR_HANDLE;
    }
    if (handle == playing_) {
        Stop();
    }
    slots_[static_cast<size_t>(handle) - 1].reset();
    return KBGM_OK;
}

int32_t MusicLibrary::Close() {
    if (!open_) {
        return KBGM_ERR_STATE;
    }
    Stop();
    output_.Close();
    slots_.clear();
    open_ = false;
    return KBGM_OK;
}

const MidiSong* MusicLibrary::Song(int32_t handle) const {
    if (handle < 1 || static_cast<size_t>(handle) > slots_.size()) {
        return nullptr;
    }
    return slots_[static_cast<size_t>(handle) - 1].get();
}

}  // namespace kbgm

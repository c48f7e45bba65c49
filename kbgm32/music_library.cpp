/*
 * Supplies the file reading and sound that MusicSlots calls once it has checked state and handle,
 * so nothing here checks them again.
 */
#include "music_library.h"

#include <vector>

#include "file_bytes.h"
#include "kbgm32.h"
#include "smf_reader.h"
#include "stream_feed.h"

namespace kbgm {

MusicLibrary::MusicLibrary(MusicOutput& output) : output_(output) {}

int32_t MusicLibrary::Load(const char* fileName, std::unique_ptr<MidiSong>& song) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(fileName, MAX_MUSIC_FILE_BYTES, bytes)) {
        return KBGM_ERR_FILE;
    }
    auto read = std::make_unique<MidiSong>();
    // The order matters: IsPlayable sees just a song that was read whole. On failure the caller's
    // song stays untouched.
    if (ReadStandardMidiFile(bytes.data(), bytes.size(), *read) != SmfStatus::Ok ||
        !IsPlayable(*read)) {
        return KBGM_ERR_FORMAT;
    }
    song = std::move(read);
    return KBGM_OK;
}

int32_t MusicLibrary::Start(const std::unique_ptr<MidiSong>& song, bool repeat, int32_t device) {
    // MusicSlots passes an occupied slot, so song is not null here.
    return output_.Start(*song, repeat, device) ? KBGM_OK : KBGM_ERR_DEVICE;
}

void MusicLibrary::Silence() {
    output_.Stop();
}

void MusicLibrary::Release() {
    output_.Close();
}

}  // namespace kbgm

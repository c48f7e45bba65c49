// The page's reach into the player's files (game/web/page/player_files.js): the name form's rule
// and its Start, the export and the import. The page hands bytes over in one buffer of this
// module's and reads answers back from it; everything is done by the game's own file code in the
// player's folder, the game's working directory.
#include <emscripten.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "files/player_name.h"
#include "web/files/player_transfer.h"

namespace {

std::vector<uint8_t> buffer;
std::vector<uint8_t> answer;
std::string message;
std::vector<ArchiveFile> picked;
size_t judgedBytes = 0;

std::string BufferText() {
    return std::string(buffer.begin(), buffer.end());
}

const char* Answer(const std::string& text) {
    answer.assign(text.begin(), text.end());
    answer.push_back(0);
    return reinterpret_cast<const char*>(answer.data());
}

}  // namespace

// Room for `size` bytes the page writes before its next call.
extern "C" EMSCRIPTEN_KEEPALIVE uint8_t* kerimo_files_buffer(int size) {
    buffer.assign(static_cast<size_t>(size), 0);
    return buffer.data();
}

// The buffer's UTF-8 text judged as a name: 0 fits, 1 not in code page 932, 2 too long, 3 a
// control character (NameJudgement's order).
extern "C" EMSCRIPTEN_KEEPALIVE int kerimo_name_judge() {
    std::string cp932;
    const NameJudgement judgement = JudgeName(BufferText(), cp932);
    judgedBytes = cp932.size();
    return static_cast<int>(judgement);
}

// The code page 932 bytes of the name judged last (of a refused one too, as far as it converts).
extern "C" EMSCRIPTEN_KEEPALIVE int kerimo_name_bytes() {
    return static_cast<int>(judgedBytes);
}

// Start: the buffer's name stored in "krm.ini" as the launcher stores it. 1 when stored; 0 when
// the name breaks the rule or the file could not be written.
extern "C" EMSCRIPTEN_KEEPALIVE int kerimo_name_store() {
    std::string cp932;
    if (JudgeName(BufferText(), cp932) != NameJudgement::FITS) {
        return 0;
    }
    return StorePlayerName(cp932.c_str()) ? 1 : 0;
}

// Whether "krm.ini" exists, and the name it holds as the form shows it (UTF-8).
extern "C" EMSCRIPTEN_KEEPALIVE int kerimo_name_stored() {
    return HasStoredName() ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* kerimo_name_stored_text() {
    return Answer(StoredNameUtf8());
}

// The export: the archive's size; its bytes at kerimo_files_answer().
extern "C" EMSCRIPTEN_KEEPALIVE int kerimo_files_export() {
    answer = WriteStoredZip(GatherPlayerFiles());
    return static_cast<int>(answer.size());
}

extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* kerimo_files_answer() {
    return answer.data();
}

// The import of an archive whose bytes are in the buffer: 1 done, 0 refused with nothing
// changed; kerimo_files_message() says what happened.
extern "C" EMSCRIPTEN_KEEPALIVE int kerimo_files_import_archive() {
    return ImportPlayerArchive(buffer.data(), buffer.size(), message) ? 1 : 0;
}

// The import of files picked one by one (ranking files of a Windows folder): each added with its
// name (the buffer's first nameLength bytes) and its bytes (the rest), then all judged and written
// together.
extern "C" EMSCRIPTEN_KEEPALIVE void kerimo_files_pick(int nameLength) {
    const auto split = buffer.begin() + nameLength;
    picked.push_back(
        {std::string(buffer.begin(), split), std::vector<uint8_t>(split, buffer.end())});
}

extern "C" EMSCRIPTEN_KEEPALIVE int kerimo_files_import_picked() {
    const bool done = ImportPlayerFiles(picked, message);
    picked.clear();
    return done ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* kerimo_files_message() {
    return Answer(message);
}

// Fuzz target: a name file "krm.ini" of any content and any length, as the game reads it
// (ReadPlayerName: the first 16 bytes as they stand) and as the launcher reads it (LoadPlayerName:
// one text line). Besides crashes and out-of-bounds accesses (the sanitizers), it stops on a name
// that breaks either reading's rules.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "files/player_name.h"
#include "files/rank_table.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The game: byte for byte, zero where the file ends, and always a NUL at offset 16.
    char game[NAME_FIELD_SIZE];
    NameFromFileBytes(data, size, game);
    for (size_t i = 0; i < NAME_FIELD_SIZE; ++i) {
        const char wanted = i < NAME_TEXT_MAX && i < size ? static_cast<char>(data[i]) : '\0';
        Require(game[i] == wanted);
    }

    // The launcher: at most 16 bytes, ended by a NUL with only zero bytes after it; a line feed
    // only as the last byte; every byte from the file in order, a carriage return and line feed
    // pair counting as one line feed.
    char launcher[NAME_FIELD_SIZE];
    NameFromTextLine(data, size, launcher);
    size_t length = 0;
    while (length < NAME_FIELD_SIZE && launcher[length] != '\0') {
        ++length;
    }
    Require(length <= NAME_TEXT_MAX);
    for (size_t i = length; i < NAME_FIELD_SIZE; ++i) {
        Require(launcher[i] == '\0');
    }
    size_t from = 0;
    for (size_t i = 0; i < length; ++i) {
        Require(from < size);
        const bool pair = data[from] == '\r' && from + 1 < size && data[from + 1] == '\n';
        Require(launcher[i] == (pair ? '\n' : static_cast<char>(data[from])));
        Require(launcher[i] != '\n' || i + 1 == length);
        from += pair ? 2 : 1;
    }
    // It stops only where the rules stop it: 16 bytes, a line feed, a NUL or the end of the file.
    Require(length == NAME_TEXT_MAX || (length > 0 && launcher[length - 1] == '\n') ||
            from == size || data[from] == '\0');
    return 0;
}

/*
 * Each way of reading the name is split in two: one function fetches the bytes of the name file,
 * another turns any bytes into a zero-padded name. Since that second step clears the whole field
 * and fills at most 16 bytes, the 17th stays NUL whatever the file held.
 */
#include "player_name.h"

#include <cstring>

#include "game_files.h"

void NameFromFileBytes(const uint8_t* bytes, size_t length, char (&name)[NAME_FIELD_SIZE]) {
    std::memset(name, 0, sizeof name);
    for (size_t i = 0; i < NAME_TEXT_MAX && i < length; ++i) {
        name[i] = static_cast<char>(bytes[i]);
    }
}

bool ReadPlayerName(char (&name)[NAME_FIELD_SIZE]) {
    uint8_t bytes[NAME_TEXT_MAX];
    size_t length = 0;
    if (!ReadExistingFile(PLAYER_NAME_FILE, bytes, sizeof bytes, length)) {
        return false;
    }
    NameFromFileBytes(bytes, length, name);
    return true;
}

void NameFromTextLine(const uint8_t* bytes, size_t length, char (&name)[NAME_FIELD_SIZE]) {
    std::memset(name, 0, sizeof name);
    size_t taken = 0;
    size_t i = 0;
    while (taken < NAME_TEXT_MAX && i < length) {
        char c = static_cast<char>(bytes[i]);
        // Raw and stored bytes are counted apart because a pair takes two of the first and gives
        // one of the second: 15 letters and a pair use 17 raw bytes but fill 16. A carriage return
        // without a line feed stays in the name.
        const bool pair = c == '\r' && i + 1 < length && bytes[i + 1] == '\n';
        i += pair ? 2 : 1;
        c = pair ? '\n' : c;
        if (c == '\0') {
            break;  // the name ends at its first NUL
        }
        name[taken++] = c;
        if (c == '\n') {
            break;
        }
    }
}

void LoadPlayerName(char (&name)[NAME_FIELD_SIZE]) {
    uint8_t bytes[NAME_LINE_RAW_MAX];
    size_t length = 0;
    if (!ReadExistingFile(PLAYER_NAME_FILE, bytes, sizeof bytes, length)) {
        length = 0;
    }
    NameFromTextLine(bytes, length, name);
}

bool StorePlayerName(const char* name) {
    uint8_t bytes[NAME_FIELD_SIZE] = {};
    for (size_t i = 0; i < NAME_TEXT_MAX && name[i] != '\0'; ++i) {
        bytes[i] = static_cast<uint8_t>(name[i]);
    }
    return WriteNewFile(PLAYER_NAME_FILE, bytes, sizeof bytes);
}

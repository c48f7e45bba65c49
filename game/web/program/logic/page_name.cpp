/*
 * Accepts a typed name only if its bytes are all below 0x80 and CheckNameBytes passes it, then
 * copies it unchanged; a refusal leaves `cp932` untouched.
 */
#include "web/program/logic/page_name.h"

#include <cstring>

#include "files/name_limit.h"
#include "files/player_name.h"

bool PageNameForNameFile(const char* typed, std::string& cp932, std::string& problem) {
    const size_t length = std::strlen(typed);
    for (size_t i = 0; i < length; ++i) {
        // Where char is signed, a byte such as 0xE3 would be negative without the cast and pass as
        // ASCII.
        if (static_cast<unsigned char>(typed[i]) >= 0x80) {
            problem = "only letters, digits and signs of ASCII for now";
            return false;
        }
    }
    switch (CheckNameBytes(typed, length, NAME_TEXT_MAX)) {
        case NameCheck::FITS:
            cp932.assign(typed, length);
            return true;
        case NameCheck::TOO_LONG:
            problem = "longer than 16 bytes";
            return false;
        case NameCheck::CONTROL_CHARACTER:
            problem = "a control character";
            return false;
        case NameCheck::BROKEN_CHARACTER:
            break;
    }
    problem = "not a whole character";
    return false;
}

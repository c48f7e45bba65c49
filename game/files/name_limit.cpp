#include "name_limit.h"

#include "../cp932_bytes.h"

namespace {

// Bytes that code page 932 leaves without a character of their own.
bool IsNoCharacter(unsigned char byte) {
    return byte == 0x80 || byte == 0xA0 || byte >= 0xFD;
}

bool IsControlByte(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

}  // namespace

NameCheck CheckNameBytes(const char* bytes, size_t length, size_t maxBytes) {
    // Characters are judged first, so that a text cut in the middle of a character is reported as
    // such even when it is also too long.
    size_t i = 0;
    while (i < length) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (IsCp932LeadByte(byte)) {
            if (i + 1 >= length || !IsCp932TrailByte(static_cast<unsigned char>(bytes[i + 1]))) {
                return NameCheck::BROKEN_CHARACTER;
            }
            i += 2;
            continue;
        }
        if (IsNoCharacter(byte)) {
            return NameCheck::BROKEN_CHARACTER;
        }
        if (IsControlByte(byte)) {
            return NameCheck::CONTROL_CHARACTER;
        }
        ++i;
    }
    return length > maxBytes ? NameCheck::TOO_LONG : NameCheck::FITS;
}

#include "name_limit.h"

namespace {

bool IsCp932TrailByte(unsigned char byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// Bytes that code page 932 leaves without a character of their own.
bool IsNoCharacter(unsigned char byte) {
    return byte == 0x80 || byte == 0xA0 || byte >= 0xFD;
}

bool IsControlByte(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

}  // namespace

bool IsCp932LeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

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

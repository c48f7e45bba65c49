// Code page 932 read byte by byte: which bytes start a double-byte character and which may stand
// second in one. The screens' text grid, the native build's text layout and the launcher's name
// rule all split their texts into characters by these ranges.
#pragma once

constexpr bool IsCp932LeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

constexpr bool IsCp932TrailByte(unsigned char byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// The bytes of the character that starts at `at` in a zero-terminated text: 2 for a lead byte
// with a byte after it, else 1 (a lead byte cut off at the end of a text stands for itself).
constexpr int CharacterBytesAt(const char* at) {
    return IsCp932LeadByte(static_cast<unsigned char>(at[0])) && at[1] != '\0' ? 2 : 1;
}

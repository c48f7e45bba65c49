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

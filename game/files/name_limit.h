// The rule of the launcher's name box: the name is stored in "krm.ini" as code page 932 bytes, at
// most 16 of them, and must come back exactly at the next start. So a double-byte character counts
// two bytes, a character is never cut in half, and nothing that ends a text line (or any other
// control character) may enter it.
#pragma once

#include <cstddef>

enum class NameCheck {
    FITS,
    TOO_LONG,           // more bytes than the limit
    BROKEN_CHARACTER,   // a lead byte without its trail byte, or a byte that is no character
    CONTROL_CHARACTER,  // a line end, NUL, tab or other control byte
};

// Judges a would-be name, given as code page 932 bytes, against a limit of maxBytes (16 for the
// name file).
NameCheck CheckNameBytes(const char* bytes, size_t length, size_t maxBytes);

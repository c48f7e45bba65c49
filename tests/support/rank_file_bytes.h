// Ranking files built by hand for the tests, from the layout as the game's players' files have it:
// row r's name at 16·r (16 bytes), its date at 160 + 29·r (29 bytes), its score text at 450 + 9·r
// (9 bytes) and its popped text at 540 + 5·r (5 bytes); 590 bytes in all, every byte stored as
// (plain − RANK_TEXT_OFFSET) mod 256.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "files/rank_table.h"

struct PlainRow {
    std::string name;
    std::string date;
    std::string scoreText;
    std::string poppedText;
};

// Copies text into bytes at the offset; a text longer than the width is a mistake of the test.
inline void PutField(std::vector<uint8_t>& bytes, size_t at, size_t width,
                     const std::string& text) {
    for (size_t i = 0; i < text.size() && i < width; ++i) {
        bytes[at + i] = static_cast<uint8_t>(text[i]);
    }
}

// The plain 590 bytes of up to ten rows; missing rows and the rest of every field are zero.
inline std::vector<uint8_t> PlainRankFile(const std::vector<PlainRow>& rows) {
    std::vector<uint8_t> plain(590, 0);
    for (size_t r = 0; r < rows.size() && r < 10; ++r) {
        PutField(plain, 16 * r, 16, rows[r].name);
        PutField(plain, 160 + 29 * r, 29, rows[r].date);
        PutField(plain, 450 + 9 * r, 9, rows[r].scoreText);
        PutField(plain, 540 + 5 * r, 5, rows[r].poppedText);
    }
    return plain;
}

inline std::vector<uint8_t> StoredBytes(std::vector<uint8_t> plain) {
    for (uint8_t& b : plain) {
        b = static_cast<uint8_t>(b - RANK_TEXT_OFFSET);
    }
    return plain;
}

inline std::vector<uint8_t> PlainBytes(std::vector<uint8_t> stored) {
    for (uint8_t& b : stored) {
        b = static_cast<uint8_t>(b + RANK_TEXT_OFFSET);
    }
    return stored;
}

inline std::vector<uint8_t> StoredRankFile(const std::vector<PlainRow>& rows) {
    return StoredBytes(PlainRankFile(rows));
}

// A text as it reads in a failure message: bytes outside printable ASCII as \xNN.
inline std::string Visible(const char* text, size_t length) {
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x20 && b < 0x7F && b != '\\') {
            out += static_cast<char>(b);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        }
    }
    return out;
}

inline std::string Visible(const std::string& text) {
    return Visible(text.data(), text.size());
}

// The byte ranges of code page 932 that every text of the game and the launcher is split by.
#include <gtest/gtest.h>

#include "cp932_bytes.h"

namespace {

TEST(Cp932Bytes, LeadBytes) {
    // The two lead-byte ranges and the bytes just outside them.
    const unsigned char leads[] = {0x81, 0x9F, 0xE0, 0xFC};
    const unsigned char others[] = {0x7F, 0x80, 0xA0, 0xA1, 0xDF, 0xFD, 'A', '\\'};
    for (unsigned char byte : leads) {
        EXPECT_TRUE(IsCp932LeadByte(byte)) << static_cast<int>(byte);
    }
    for (unsigned char byte : others) {
        EXPECT_FALSE(IsCp932LeadByte(byte)) << static_cast<int>(byte);
    }
}

TEST(Cp932Bytes, TrailBytes) {
    // Both trail-byte ranges with their ends; the backslash is the second byte of ソ (0x835C). The
    // DEL byte splits the ranges, and nothing below '@' or above 0xFC follows a lead byte.
    const unsigned char trails[] = {0x40, '\\', 0x7E, 0x80, 0xA0, 0xFC};
    const unsigned char others[] = {0x00, 0x0A, 0x3F, 0x7F, 0xFD, 0xFF};
    for (unsigned char byte : trails) {
        EXPECT_TRUE(IsCp932TrailByte(byte)) << static_cast<int>(byte);
    }
    for (unsigned char byte : others) {
        EXPECT_FALSE(IsCp932TrailByte(byte)) << static_cast<int>(byte);
    }
}

}  // namespace

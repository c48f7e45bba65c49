// Standard MIDI Files written byte by byte, so that each test shows exactly the bytes it reads.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace kbgm_test {

using Bytes = std::vector<uint8_t>;

inline void AppendBigEndian(Bytes& out, uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// "MThd", length 6, format, number of tracks, division.
inline Bytes Header(uint32_t format, uint32_t tracks, uint32_t division) {
    Bytes out = {'M', 'T', 'h', 'd'};
    AppendBigEndian(out, 6, 4);
    AppendBigEndian(out, format, 2);
    AppendBigEndian(out, tracks, 2);
    AppendBigEndian(out, division, 2);
    return out;
}

// A chunk of the given kind around `body`; its length is the body's unless given.
inline Bytes Chunk(const char* kind, const Bytes& body, int64_t length = -1) {
    Bytes out(kind, kind + 4);
    AppendBigEndian(
        out, static_cast<uint32_t>(length < 0 ? static_cast<int64_t>(body.size()) : length), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A track chunk of raw event bytes: delta times as variable-length quantities, then the event.
inline Bytes Track(const Bytes& events) {
    return Chunk("MTrk", events);
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// The end-of-track event at delta 0.
inline const Bytes END_OF_TRACK = {0x00, 0xFF, 0x2F, 0x00};

// A short message as the MIDI output takes it.
constexpr uint32_t Message(uint32_t status, uint32_t first, uint32_t second = 0) {
    return status | first << 8 | second << 16;
}

}  // namespace kbgm_test

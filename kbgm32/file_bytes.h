// Reading a whole file into memory, with a limit on its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kbgm {

// Music files are small; anything larger than this is not one of them.
constexpr size_t MAX_MUSIC_FILE_BYTES = size_t{4} << 20;

// Reads the named file whole into `bytes`. False (and `bytes` empty) when it is missing,
// unreadable or larger than `maxBytes`.
bool ReadWholeFile(const char* fileName, size_t maxBytes, std::vector<uint8_t>& bytes);

}  // namespace kbgm

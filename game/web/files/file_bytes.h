// The game's data (pictures, sounds) read whole from the page's file system.
#pragma once

#include <cstdint>
#include <vector>

// False when the file cannot be opened or read.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes);

/*
 * Reads a file in chunks until fread returns nothing, then asks ferror whether that was the end or
 * a failure.
 */
#include "web/files/file_bytes.h"

#include <cstdio>

bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    // Cleared only after the file has opened, so a failed open leaves the caller's bytes alone.
    bytes.clear();
    uint8_t chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    const bool read = std::ferror(file) == 0;
    std::fclose(file);
    return read;
}

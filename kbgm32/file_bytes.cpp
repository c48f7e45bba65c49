#include "file_bytes.h"

#include <cstdio>

namespace kbgm {

bool ReadWholeFile(const char* fileName, size_t maxBytes, std::vector<uint8_t>& bytes) {
    bytes.clear();
    std::FILE* file = std::fopen(fileName, "rb");
    if (file == nullptr) {
        return false;
    }
    // Read in pieces up to one byte past the limit, so that a file is never taken for smaller than
    // it is and a huge one is never read whole.
    bool ok = true;
    uint8_t piece[4096];
    for (;;) {
        const size_t got = std::fread(piece, 1, sizeof piece, file);
        if (bytes.size() + got > maxBytes) {
            ok = false;
            break;
        }
        bytes.insert(bytes.end(), piece, piece + got);
        if (got < sizeof piece) {
            ok = std::ferror(file) == 0;
            break;
        }
    }
    std::fclose(file);
    if (!ok) {
        bytes.clear();
    }
    return ok;
}

}  // namespace kbgm

// The game's files on Windows. Every open shares the file with no one, and the ranking files are
// opened only if they exist: the game never creates one.
#include "game_files.h"

#include <cstring>

#include "windows_api.h"

namespace {

// The largest piece handed to one ReadFile or WriteFile.
constexpr size_t MAX_CHUNK = 0x10000000;

DWORD ChunkOf(size_t remaining) {
    return static_cast<DWORD>(remaining < MAX_CHUNK ? remaining : MAX_CHUNK);
}

bool WriteAll(HANDLE file, const uint8_t* bytes, size_t length) {
    size_t done = 0;
    while (done < length) {
        DWORD written = 0;
        if (WriteFile(file, bytes + done, ChunkOf(length - done), &written, nullptr) == 0 ||
            written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

}  // namespace

bool ReadExistingFile(const char* fileName, uint8_t* buffer, size_t capacity, size_t& length) {
    length = 0;
    HANDLE file = CreateFileA(fileName, GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    while (length < capacity) {
        DWORD got = 0;
        if (ReadFile(file, buffer + length, ChunkOf(capacity - length), &got, nullptr) == 0 ||
            got == 0) {
            break;  // the end of the file, or a failed read: what arrived is what the file gave
        }
        length += got;
    }
    CloseHandle(file);
    return true;
}

bool ReplaceExistingFile(const char* fileName, const uint8_t* bytes, size_t length) {
    // Opening the file for writing proves that it exists and is neither read-only nor locked; the
    // handle keeps every other opener out while the new content is written.
    HANDLE old = CreateFileA(fileName, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (old == INVALID_HANDLE_VALUE) {
        return false;
    }
    // Windows refuses that open for a read-only file already; asking for the attribute as well
    // keeps the file safe where the open is let through all the same (Wine run by root).
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileInformationByHandle(old, &information) == 0 ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        CloseHandle(old);
        return false;
    }
    char newName[MAX_PATH];
    const size_t nameLength = std::strlen(fileName);
    constexpr char SUFFIX[] = ".new";
    if (nameLength + sizeof SUFFIX > sizeof newName) {
        CloseHandle(old);
        return false;
    }
    std::memcpy(newName, fileName, nameLength);
    std::memcpy(newName + nameLength, SUFFIX, sizeof SUFFIX);

    HANDLE fresh = CreateFileA(newName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    bool written = fresh != INVALID_HANDLE_VALUE;
    written = written && WriteAll(fresh, bytes, length);
    written = written && FlushFileBuffers(fresh) != 0;
    if (fresh != INVALID_HANDLE_VALUE) {
        written = CloseHandle(fresh) != 0 && written;
    }
    // The old file must be closed before it can be replaced; the replacement is one step.
    CloseHandle(old);
    const bool replaced =
        written &&
        MoveFileExA(newName, fileName, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!replaced) {
        DeleteFileA(newName);
    }
    return replaced;
}

bool WriteNewFile(const char* fileName, const uint8_t* bytes, size_t length) {
    // Opened without truncating, so that the read-only attribute can be asked before anything
    // changes: Windows refuses the open already, Wine run by root lets it through.
    HANDLE file = CreateFileA(fileName, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileInformationByHandle(file, &information) == 0 ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        CloseHandle(file);
        return false;
    }
    // The new bytes, then the end of the file right after them: a longer old file is cut.
    const bool written = WriteAll(file, bytes, length) && SetEndOfFile(file) != 0;
    return CloseHandle(file) != 0 && written;
}

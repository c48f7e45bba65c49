// The game's files on Windows. Every open shares the file with no one, and the ranking files are
// opened only if they exist: the game never creates one.
#include "game_files.h"

#include <cstdio>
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

char lastProblem[64] = "";

void NoteProblem(const char* text) {
    std::snprintf(lastProblem, sizeof lastProblem, "%s", text);
}

void NoteLastError() {
    std::snprintf(lastProblem, sizeof lastProblem, "Windows error %lu", GetLastError());
}

// Windows refuses to open a read-only file for writing already; asking for the attribute as well
// keeps the file safe where the open is let through all the same (Wine run by root).
bool IsWritable(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileInformationByHandle(file, &information) == 0) {
        NoteLastError();
        return false;
    }
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
        NoteProblem("read-only");
        return false;
    }
    return true;
}

// Writes the whole content into a new file beside fileName, flushed, then moves it over fileName
// in one step, so that a failed write leaves the old file whole. `old`, the old file held with no
// sharing while the new one is written (or INVALID_HANDLE_VALUE when there is none), is closed
// before the move, which could not replace it otherwise.
bool PutInPlace(const char* fileName, const uint8_t* bytes, size_t length, HANDLE old) {
    char newName[MAX_PATH];
    const size_t nameLength = std::strlen(fileName);
    constexpr char SUFFIX[] = ".new";
    if (nameLength + sizeof SUFFIX > sizeof newName) {
        if (old != INVALID_HANDLE_VALUE) {
            CloseHandle(old);
        }
        NoteProblem("name too long");
        return false;
    }
    std::memcpy(newName, fileName, nameLength);
    std::memcpy(newName + nameLength, SUFFIX, sizeof SUFFIX);

    HANDLE fresh = CreateFileA(newName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    bool written = fresh != INVALID_HANDLE_VALUE;
    written = written && WriteAll(fresh, bytes, length);
    written = written && FlushFileBuffers(fresh) != 0;
    if (!written) {
        NoteLastError();
    }
    if (fresh != INVALID_HANDLE_VALUE) {
        written = CloseHandle(fresh) != 0 && written;
    }
    if (old != INVALID_HANDLE_VALUE) {
        CloseHandle(old);
    }
    const bool replaced =
        written &&
        MoveFileExA(newName, fileName, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!replaced) {
        if (written) {
            NoteLastError();
        }
        DeleteFileA(newName);
    }
    return replaced;
}

}  // namespace

const char* LastFileProblem() {
    return lastProblem;
}

bool ReadExistingFile(const char* fileName, uint8_t* buffer, size_t capacity, size_t& length) {
    length = 0;
    HANDLE file = CreateFileA(fileName, GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        NoteLastError();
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
        NoteLastError();
        return false;
    }
    if (!IsWritable(old)) {
        CloseHandle(old);
        return false;
    }
    return PutInPlace(fileName, bytes, length, old);
}

bool WriteNewFile(const char* fileName, const uint8_t* bytes, size_t length) {
    // An existing file is held as a ranking file is, and a read-only one is left as it is.
    HANDLE old = CreateFileA(fileName, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (old == INVALID_HANDLE_VALUE) {
        if (GetLastError() != ERROR_FILE_NOT_FOUND) {
            NoteLastError();
            return false;
        }
    } else if (!IsWritable(old)) {
        CloseHandle(old);
        return false;
    }
    return PutInPlace(fileName, bytes, length, old);
}

// The Windows game runs once per session (single_instance.cpp) and nothing else rewrites a ranking
// file, so no other game can come between a load and its save.
void BeginFileUpdate() {}

void EndFileUpdate() {}

bool MakeFolder(const char* folderName) {
    const DWORD attributes = GetFileAttributesA(folderName);
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
            (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
            return true;
        }
        NoteProblem("not a folder");
        return false;
    }
    if (CreateDirectoryA(folderName, nullptr) == 0) {
        NoteLastError();
        return false;
    }
    return true;
}

bool ListFolder(const char* folderName, void (*each)(const char* fileName, void* context),
                void* context) {
    char pattern[MAX_PATH];
    std::snprintf(pattern, sizeof pattern, "%s\\*", folderName);
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) {
        NoteLastError();
        return false;
    }
    do {
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ==
            0) {
            each(found.cFileName, context);
        }
    } while (FindNextFileA(search, &found) != 0);
    FindClose(search);
    return true;
}

bool RemoveFile(const char* fileName) {
    if (DeleteFileA(fileName) == 0) {
        NoteLastError();
        return false;
    }
    return true;
}

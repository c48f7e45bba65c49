// The game's files on POSIX systems: the native build, its tests and the build's own tools.
// Windows' "no sharing" becomes an exclusive advisory lock (flock) held while the file is open, and
// its read-only attribute becomes the owner's write permission, which holds even for root.
#include "game_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "game_files_posix.h"

namespace {

constexpr size_t NO_WRITE_LIMIT = SIZE_MAX;
size_t writeBudget = NO_WRITE_LIMIT;

// Opens a plain file that exists and locks it against every other opener. -1 when it is missing,
// not a plain file, or locked. O_NONBLOCK keeps a FIFO put in the file's place from blocking here.
int OpenExistingLocked(const char* fileName, int access, struct stat& info) {
    const int fd = open(fileName, access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return -1;
    }
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool WriteAll(int fd, const uint8_t* bytes, size_t length) {
    size_t done = 0;
    while (done < length) {
        size_t chunk = length - done;
        if (writeBudget != NO_WRITE_LIMIT) {
            if (writeBudget == 0) {
                errno = ENOSPC;
                return false;
            }
            chunk = chunk < writeBudget ? chunk : writeBudget;
        }
        const ssize_t written = write(fd, bytes + done, chunk);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        const size_t count = static_cast<size_t>(written);
        if (writeBudget != NO_WRITE_LIMIT) {
            writeBudget -= count;
        }
        done += count;
    }
    return true;
}

// Makes the renaming in the file's folder itself survive a power cut. Best effort: the new content
// is already safe, so a folder that cannot be flushed is not a failure.
void FlushFolderOf(const char* fileName) {
    const char* slash = std::strrchr(fileName, '/');
    char folder[4096] = ".";
    if (slash != nullptr) {
        const size_t length = static_cast<size_t>(slash - fileName);
        if (length == 0 || length >= sizeof folder) {
            return;
        }
        std::memcpy(folder, fileName, length);
        folder[length] = '\0';
    }
    const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

}  // namespace

void FailFileWritesAfter(size_t bytes) {
    writeBudget = bytes;
}

void StopFailingFileWrites() {
    writeBudget = NO_WRITE_LIMIT;
}

bool ReadExistingFile(const char* fileName, uint8_t* buffer, size_t capacity, size_t& length) {
    length = 0;
    struct stat info;
    const int fd = OpenExistingLocked(fileName, O_RDONLY, info);
    if (fd < 0) {
        return false;
    }
    while (length < capacity) {
        const ssize_t got = read(fd, buffer + length, capacity - length);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;  // the end of the file, or a failed read: what arrived is what the file gave
        }
        length += static_cast<size_t>(got);
    }
    close(fd);
    return true;
}

bool ReplaceExistingFile(const char* fileName, const uint8_t* bytes, size_t length) {
    struct stat info;
    const int old = OpenExistingLocked(fileName, O_WRONLY, info);
    if (old < 0) {
        return false;
    }
    // The owner's write permission stands for the read-only attribute.
    if ((info.st_mode & S_IWUSR) == 0) {
        close(old);
        return false;
    }
    char newName[4096];
    const size_t nameLength = std::strlen(fileName);
    constexpr char SUFFIX[] = ".new";
    if (nameLength + sizeof SUFFIX > sizeof newName) {
        close(old);
        return false;
    }
    std::memcpy(newName, fileName, nameLength);
    std::memcpy(newName + nameLength, SUFFIX, sizeof SUFFIX);

    const int fresh = open(newName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0600);
    bool written = fresh >= 0;
    written = written && fchmod(fresh, info.st_mode & 07777) == 0;
    written = written && WriteAll(fresh, bytes, length);
    written = written && fsync(fresh) == 0;
    if (fresh >= 0) {
        written = close(fresh) == 0 && written;
    }
    // rename replaces the old file in one step: an opener sees the old content or the new one.
    const bool replaced = written && std::rename(newName, fileName) == 0;
    if (!replaced) {
        unlink(newName);
    } else {
        FlushFolderOf(fileName);
    }
    close(old);
    return replaced;
}

bool WriteNewFile(const char* fileName, const uint8_t* bytes, size_t length) {
    // Not truncated on opening: root may open a read-only file for writing, so the permission is
    // looked at first, and such a file is left as it is.
    const int fd = open(fileName, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        return false;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || (info.st_mode & S_IWUSR) == 0 || ftruncate(fd, 0) != 0) {
        close(fd);
        return false;
    }
    const bool written = WriteAll(fd, bytes, length);
    return close(fd) == 0 && written;
}

// The game's files on POSIX systems: the native build, its tests and the build's own tools.
// Windows' "no sharing" becomes an exclusive advisory lock (flock) held while the file is open, and
// its read-only attribute becomes the owner's write permission, which holds even for root. A file
// is only ever replaced whole, by a new one renamed into its place.
#include "game_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "game_files_posix.h"

namespace {

constexpr size_t NO_WRITE_LIMIT = SIZE_MAX;
size_t writeBudget = NO_WRITE_LIMIT;

char lastProblem[128] = "";

void (*filesChanged)() = nullptr;

void NoteFilesChanged() {
    if (filesChanged != nullptr) {
        filesChanged();
    }
}

void NoteProblem(const char* text) {
    std::snprintf(lastProblem, sizeof lastProblem, "%s", text);
}

void NoteError(int error) {
    NoteProblem(std::strerror(error));
}

// Opens a plain file that exists and locks it against every other opener. -1 when it is missing,
// not a plain file, or locked. O_NONBLOCK keeps a FIFO put in the file's place from blocking here.
int OpenExistingLocked(const char* fileName, int access, struct stat& info) {
    const int fd = open(fileName, access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // A FIFO without a reader refuses a writer with ENXIO.
        if (errno == ENXIO) {
            NoteProblem("not a plain file");
        } else {
            NoteError(errno);
        }
        return -1;
    }
    if (fstat(fd, &info) != 0) {
        NoteError(errno);
    } else if (!S_ISREG(info.st_mode)) {
        NoteProblem("not a plain file");
    } else if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        NoteProblem(errno == EWOULDBLOCK ? "in use by another program" : std::strerror(errno));
    } else {
        return fd;
    }
    close(fd);
    return -1;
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

// The owner's write permission stands for the read-only attribute. It is looked at even for
// root, who may write any file: a read-only file is left as it is.
bool IsWritable(const struct stat& info) {
    if ((info.st_mode & S_IWUSR) == 0) {
        NoteProblem("read-only");
        return false;
    }
    return true;
}

// Writes the whole content into a new file beside fileName, flushed, then renames it over
// fileName: an opener sees the old content or the new one, never a mix, and a link in fileName's
// place is replaced itself. The new file takes the old one's permissions when there is one.
bool PutInPlace(const char* fileName, const uint8_t* bytes, size_t length, const struct stat* old) {
    char newName[4096];
    const size_t nameLength = std::strlen(fileName);
    constexpr char SUFFIX[] = ".new";
    if (nameLength + sizeof SUFFIX > sizeof newName) {
        NoteError(ENAMETOOLONG);
        return false;
    }
    std::memcpy(newName, fileName, nameLength);
    std::memcpy(newName + nameLength, SUFFIX, sizeof SUFFIX);

    // A new file left by a write that was cut short is the game's own; O_EXCL then makes sure that
    // nothing put there meanwhile, a symbolic link above all, is ever written through.
    unlink(newName);
    const int fresh = open(newName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                           old != nullptr ? 0600 : 0666);
    if (fresh < 0) {
        NoteError(errno);
        return false;
    }
    bool written = old == nullptr || fchmod(fresh, old->st_mode & 07777) == 0;
    written = written && WriteAll(fresh, bytes, length);
    written = written && fsync(fresh) == 0;
    if (!written) {
        NoteError(errno);
    }
    if (close(fresh) != 0 && written) {
        NoteError(errno);
        written = false;
    }
    // rename replaces the old file in one step.
    if (written && std::rename(newName, fileName) != 0) {
        NoteError(errno);
        written = false;
    }
    if (!written) {
        unlink(newName);
        return false;
    }
    FlushFolderOf(fileName);
    NoteFilesChanged();
    return true;
}

// The folder's update (BeginFileUpdate): a lock on the working directory itself, where the game's
// files are, so it needs no file of its own, and the kernel lets go of it however a game ends.
int updateHolder = -1;
constexpr int64_t UPDATE_WAIT_NS = 5'000'000'000;
constexpr long UPDATE_RETRY_NS = 2'000'000;

int64_t MonotonicNs() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

void FailFileWritesAfter(size_t bytes) {
    writeBudget = bytes;
}

void StopFailingFileWrites() {
    writeBudget = NO_WRITE_LIMIT;
}

void SetFilesChangedListener(void (*listener)()) {
    filesChanged = listener;
}

const char* LastFileProblem() {
    return lastProblem;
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
    const bool replaced = IsWritable(info) && PutInPlace(fileName, bytes, length, &info);
    close(old);
    return replaced;
}

bool WriteNewFile(const char* fileName, const uint8_t* bytes, size_t length) {
    struct stat info;
    if (lstat(fileName, &info) != 0) {
        if (errno != ENOENT) {
            NoteError(errno);
            return false;
        }
        return PutInPlace(fileName, bytes, length, nullptr);
    }
    // A link is replaced, not followed: whatever it points to stays as it is.
    if (S_ISLNK(info.st_mode)) {
        return PutInPlace(fileName, bytes, length, nullptr);
    }
    // A folder or a FIFO is left alone, and never opened: a FIFO would wait for a reader.
    if (!S_ISREG(info.st_mode)) {
        NoteProblem("not a plain file");
        return false;
    }
    // Held open and locked while the new file is written, as a ranking file is; O_NOFOLLOW, since
    // a link put in its place meanwhile is no longer the file looked at.
    const int old = OpenExistingLocked(fileName, O_RDONLY | O_NOFOLLOW, info);
    if (old < 0) {
        return false;
    }
    const bool written = IsWritable(info) && PutInPlace(fileName, bytes, length, &info);
    close(old);
    return written;
}

bool MakeFolder(const char* folderName) {
    struct stat info;
    if (lstat(folderName, &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            return true;
        }
        NoteProblem("not a folder");
        return false;
    }
    if (errno != ENOENT || mkdir(folderName, 0777) != 0) {
        NoteError(errno);
        return false;
    }
    NoteFilesChanged();
    return true;
}

bool ListFolder(const char* folderName, void (*each)(const char* fileName, void* context),
                void* context) {
    const int fd = open(folderName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        NoteError(errno);
        return false;
    }
    DIR* folder = fdopendir(fd);
    if (folder == nullptr) {
        NoteError(errno);
        close(fd);
        return false;
    }
    while (const struct dirent* entry = readdir(folder)) {
        struct stat info;
        if (fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)) {
            each(entry->d_name, context);
        }
    }
    closedir(folder);
    return true;
}

bool RemoveFile(const char* fileName) {
    if (unlink(fileName) != 0) {
        NoteError(errno);
        return false;
    }
    NoteFilesChanged();
    return true;
}

void BeginFileUpdate() {
    if (updateHolder >= 0) {
        return;
    }
    const int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        return;  // a folder that cannot be opened cannot be written either
    }
    const int64_t deadline = MonotonicNs() + UPDATE_WAIT_NS;
    while (flock(folder, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || MonotonicNs() >= deadline) {
            close(folder);
            return;  // on without it, rather than lose this game's result for certain
        }
        const struct timespec pause = {0, UPDATE_RETRY_NS};
        nanosleep(&pause, nullptr);
    }
    updateHolder = folder;
}

void EndFileUpdate() {
    if (updateHolder >= 0) {
        close(updateHolder);
        updateHolder = -1;
    }
}

#include "initial_rank_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "../difficulty.h"
#include "rank_table.h"

namespace {

// Makes the file new: one left by an interrupted run is removed first, and whatever is put under
// its name meanwhile, a symbolic link above all, is never written through.
bool WriteWhole(const std::string& path, const uint8_t* bytes, size_t length) {
    unlink(path.c_str());
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    size_t done = 0;
    while (done < length) {
        const ssize_t written = write(fd, bytes + done, length - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            close(fd);
            return false;
        }
        done += static_cast<size_t>(written);
    }
    const bool flushed = fsync(fd) == 0;
    return close(fd) == 0 && flushed;
}

// Writes the file whole under a passing name, then links it in under its own name, which fails
// rather than replace a file that exists: neither a file made meanwhile nor an interrupted run can
// cost a player's rankings or leave a half-written file behind.
int PutIfMissing(const std::string& folder, const std::string& shownFolder, const char* name,
                 const uint8_t* bytes, size_t length, const char* who) {
    const std::string path = folder + "/" + name;
    struct stat info;
    if (lstat(path.c_str(), &info) == 0) {
        return 0;
    }
    const std::string shown = shownFolder + "/" + name;
    const std::string passing = path + ".tmp";
    if (!WriteWhole(passing, bytes, length)) {
        std::fprintf(stderr, "%s: cannot write %s.tmp: %s\n", who, shown.c_str(),
                     std::strerror(errno));
        unlink(passing.c_str());
        return 1;
    }
#ifdef __EMSCRIPTEN__
    // The browser's file system has no hard links. Its one page holds the folder alone and runs
    // no other code between the look above and this step, so nothing can have made the file
    // meanwhile, and a rename puts it in place as whole.
    const bool linked = std::rename(passing.c_str(), path.c_str()) == 0;
#else
    const bool linked = link(passing.c_str(), path.c_str()) == 0 || errno == EEXIST;
#endif
    const int linkError = errno;
    unlink(passing.c_str());
    if (!linked) {
        std::fprintf(stderr, "%s: cannot create %s: %s\n", who, shown.c_str(),
                     std::strerror(linkError));
        return 1;
    }
    std::printf("%s: created %s\n", who, shown.c_str());
    return 0;
}

// The folder as a player can find it again: its full path, whatever the working folder is.
std::string FullPath(const std::string& folder) {
    char* full = realpath(folder.c_str(), nullptr);
    if (full == nullptr) {
        return folder;
    }
    std::string path = full;
    std::free(full);
    return path;
}

}  // namespace

int PutMissingRankFiles(const std::string& folder, const char* who) {
    const std::string shownFolder = FullPath(folder);
    RankTable empty;
    ResetRankTable(empty);
    uint8_t bytes[RANK_FILE_SIZE];
    EncodeRankTable(empty, bytes);
    int failures = 0;
    for (const Difficulty& difficulty : DIFFICULTIES) {
        failures +=
            PutIfMissing(folder, shownFolder, difficulty.rankFile, bytes, sizeof bytes, who);
    }
    return failures;
}

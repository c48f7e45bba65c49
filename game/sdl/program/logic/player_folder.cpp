#include "sdl/program/logic/player_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// The path without its trailing slashes: "/" becomes "", which the caller follows with a slash.
std::string WithoutTrailingSlashes(std::string path) {
    while (!path.empty() && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

}  // namespace

std::string PlayerFolderPath(const char* xdgDataHome, const char* home) {
    std::string base;
    if (IsAbsolute(xdgDataHome)) {
        base = WithoutTrailingSlashes(xdgDataHome);
    } else if (IsAbsolute(home)) {
        base = WithoutTrailingSlashes(home) + "/.local/share";
    } else {
        return {};
    }
    return base + "/kerimo2/";
}

bool MakeFolders(const std::string& path) {
    // Each folder from the top down; one that exists is left as it is.
    for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string folder = path.substr(0, end);
        if (!folder.empty() && mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (end == std::string::npos) {
            break;
        }
    }
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

FolderClaim ClaimPlayerFolder(int& holder) {
    holder = -1;
    constexpr int FLAGS = O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int fd = open(FOLDER_LOCK_FILE, O_RDWR | FLAGS, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        // Another user's lock file, or a read-only folder where it exists: a lock needs no
        // writing.
        fd = open(FOLDER_LOCK_FILE, O_RDONLY | FLAGS, 0644);
    }
    if (fd < 0) {
        return FolderClaim::UNCLAIMED;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return FolderClaim::UNCLAIMED;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        return held ? FolderClaim::IN_USE : FolderClaim::UNCLAIMED;
    }
    holder = fd;
    return FolderClaim::CLAIMED;
}

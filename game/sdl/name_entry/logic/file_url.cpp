/*
 * Encodes a path as a file URL, starts a program on it as a child process and polls for that
 * child's end. The pid from StartOpener goes to CheckOpener until the answer is no longer RUNNING.
 */
#include "sdl/name_entry/logic/file_url.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>  // environ

#include <cerrno>

namespace {

bool Unreserved(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
           byte == '~' || byte == '/';
}

}  // namespace

std::string FileUrl(const std::string& absolutePath) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (char c : absolutePath) {
        // A plain char may be negative, which would index HEX out of range.
        const auto byte = static_cast<unsigned char>(c);
        if (Unreserved(byte)) {
            url.push_back(c);
        } else {
            url.push_back('%');
            url.push_back(HEX[byte >> 4]);
            url.push_back(HEX[byte & 0x0F]);
        }
    }
    return url;
}

bool StartOpener(const char* program, const std::string& url, pid_t& pid) {
    // The argument array takes char*, not const char*, hence the copies.
    std::string programArgument = program;
    std::string urlArgument = url;
    char* arguments[] = {programArgument.data(), urlArgument.data(), nullptr};
    return posix_spawnp(&pid, program, nullptr, nullptr, arguments, environ) == 0;
}

OpenerState CheckOpener(pid_t pid) {
    int status = 0;
    pid_t done = 0;
    do {
        done = waitpid(pid, &status, WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done == 0) {
        return OpenerState::RUNNING;
    }
    if (done == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return OpenerState::OPENED;
    }
    // Also reached when a signal ended the child or waitpid failed.
    return OpenerState::FAILED;
}

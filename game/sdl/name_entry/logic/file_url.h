// A local file handed to the desktop's browser: its file:// URL, and the desktop's opener
// (xdg-open) started on it and watched without holding up the screen. Free of SDL, tested on its
// own.
#pragma once

#include <sys/types.h>

#include <string>

// The URL of an absolute path: every byte outside the unreserved characters and '/' is
// percent-encoded, so a Japanese file name (UTF-8) or a space survives the trip.
std::string FileUrl(const std::string& absolutePath);

// Starts `program`, found on PATH, with the URL as its only argument (no shell sees the URL).
// False when it could not be started, for one when there is no such program.
bool StartOpener(const char* program, const std::string& url, pid_t& pid);

enum class OpenerState {
    RUNNING,  // not finished yet
    OPENED,   // finished with exit code 0: the desktop has the file
    FAILED,   // finished otherwise: no browser, or none it could start
};
// Looks whether the opener has finished, without waiting; once finished it is gone (reaped), so
// ask no more after OPENED or FAILED.
OpenerState CheckOpener(pid_t pid);

// A file:// URL for a local file, for the desktop's browser. Free of SDL, tested on its own.
#pragma once

#include <string>

// The URL of an absolute path: every byte outside the unreserved characters and '/' is
// percent-encoded, so a Japanese file name (UTF-8) or a space survives the trip.
std::string FileUrl(const std::string& absolutePath);

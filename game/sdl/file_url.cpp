/*
 * Builds a file URL byte by byte: bytes that need no escape are copied, the others become a
 * percent sign and two hex digits.
 */
#include "file_url.h"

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
        const auto byte = static_cast<unsigned char>(c);
        if (Unreserved(byte)) {
            url.push_back(c);
        } else {
            url.push_back('%');
            // The high half comes first: a space, 0x20, becomes %20.
            url.push_back(HEX[byte >> 4]);
            url.push_back(HEX[byte & 0x0F]);
        }
    }
    return url;
}

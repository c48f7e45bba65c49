/*
 * Writes and reads, in memory, zip archives whose files are stored uncompressed. The writer puts
 * out each file behind its local header, keeping its offset and CRC for the central directory that
 * follows, and closes with the end record. The reader walks the local headers from the front until
 * it meets a central or end signature. A file that fails a check empties the whole list and leaves
 * a message in `problem`.
 */
#include "web/files/player_archive.h"

#include "replay/replay_format.h"

namespace {

constexpr uint32_t LOCAL_SIGNATURE = 0x04034B50;
constexpr uint32_t CENTRAL_SIGNATURE = 0x02014B50;
constexpr uint32_t END_SIGNATURE = 0x06054B50;
constexpr size_t LOCAL_HEADER_SIZE = 30;
constexpr uint16_t VERSION_NEEDED = 10;  // 1.0: stored files, nothing more
// The year since 1980 sits from bit 9 up, the month from bit 5 and the day below: 0, 1, 1 gives
// 33, the first of January 1980.
constexpr uint16_t DOS_DATE_1980 = (0 << 9) | (1 << 5) | 1;
constexpr uint16_t FLAG_ENCRYPTED = 1;
// Set when the CRC and sizes follow the data instead of standing in the local header; the reader
// needs the size there to find the next file.
constexpr uint16_t FLAG_SIZES_AFTER = 8;
constexpr uint16_t FLAG_UTF8_NAMES = 0x800;

void Put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    // Low half first, so LOCAL_SIGNATURE goes out as 50 4B 03 04, the letters PK and two numbers.
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

uint32_t Get16(const uint8_t* at) {
    return static_cast<uint32_t>(at[0] | (at[1] << 8));
}

uint32_t Get32(const uint8_t* at) {
    return Get16(at) | (Get16(at + 2) << 16);
}

// The fields a local header and a central one share, from "version needed" to the name's length.
void PutCommon(std::vector<uint8_t>& out, const ArchiveFile& file, uint32_t crc) {
    Put16(out, VERSION_NEEDED);
    // The names are written byte for byte under this flag, so the caller must supply them in
    // UTF-8.
    Put16(out, FLAG_UTF8_NAMES);
    Put16(out, 0);  // stored
    Put16(out, 0);  // 00:00:00
    Put16(out, DOS_DATE_1980);
    Put32(out, crc);
    // Compressed and uncompressed size, equal because the data is stored as it is.
    Put32(out, static_cast<uint32_t>(file.bytes.size()));
    Put32(out, static_cast<uint32_t>(file.bytes.size()));
    Put16(out, static_cast<uint32_t>(file.name.size()));
}

}  // namespace

std::vector<uint8_t> WriteStoredZip(const std::vector<ArchiveFile>& files) {
    std::vector<uint8_t> out;
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> crcs;
    for (const ArchiveFile& file : files) {
        // Taken before the header is written, since the central directory must point at the local
        // signature itself.
        offsets.push_back(static_cast<uint32_t>(out.size()));
        crcs.push_back(ReplayCrc32(file.bytes.data(), file.bytes.size()));
        Put32(out, LOCAL_SIGNATURE);
        PutCommon(out, file, crcs.back());
        Put16(out, 0);  // no extra field
        out.insert(out.end(), file.name.begin(), file.name.end());
        out.insert(out.end(), file.bytes.begin(), file.bytes.end());
    }
    const auto centralStart = static_cast<uint32_t>(out.size());
    for (size_t i = 0; i < files.size(); ++i) {
        Put32(out, CENTRAL_SIGNATURE);
        Put16(out, VERSION_NEEDED);  // made by: MS-DOS attributes, version 1.0
        PutCommon(out, files[i], crcs[i]);
        Put16(out, 0);  // no extra field
        Put16(out, 0);  // no comment
        Put16(out, 0);  // disk 0
        Put16(out, 0);  // internal attributes
        Put32(out, 0);  // external attributes
        Put32(out, offsets[i]);
        out.insert(out.end(), files[i].name.begin(), files[i].name.end());
    }
    // Measured before the end record is added, which is not part of the directory.
    const auto centralSize = static_cast<uint32_t>(out.size()) - centralStart;
    Put32(out, END_SIGNATURE);
    // The number of this disk and of the one where the directory starts, both 0 in an archive of
    // one part.
    Put16(out, 0);
    Put16(out, 0);
    // The entries on this disk, then those in the whole archive.
    Put16(out, static_cast<uint32_t>(files.size()));
    Put16(out, static_cast<uint32_t>(files.size()));
    Put32(out, centralSize);
    Put32(out, centralStart);
    Put16(out, 0);  // no comment
    return out;
}

bool ReadStoredZip(const uint8_t* bytes, size_t length, std::vector<ArchiveFile>& files,
                   std::string& problem) {
    files.clear();
    problem.clear();
    // The files are read from their local headers, one after the other, up to the central
    // directory; the central directory repeats what they say.
    size_t at = 0;
    while (true) {
        // Running out of bytes at the very start means the input is no zip at all; later on it
        // means the archive was cut off before its directory.
        if (at + 4 > length) {
            problem = at == 0 ? "zipファイルではありません。" : "zipファイルが途中で切れています。";
            files.clear();
            return false;
        }
        const uint32_t signature = Get32(bytes + at);
        // An archive without files starts with the end record, so it is read successfully as an
        // empty list.
        if (signature == CENTRAL_SIGNATURE || signature == END_SIGNATURE) {
            break;
        }
        if (signature != LOCAL_SIGNATURE) {
            problem = at == 0 ? "zipファイルではありません。" : "zipファイルが壊れています。";
            files.clear();
            return false;
        }
        if (at + LOCAL_HEADER_SIZE > length) {
            problem = "zipファイルが途中で切れています。";
            files.clear();
            return false;
        }
        const uint8_t* header = bytes + at;
        const uint32_t flags = Get16(header + 6);
        const uint32_t method = Get16(header + 8);
        const uint32_t crc = Get32(header + 14);
        const uint32_t storedSize = Get32(header + 18);
        const uint32_t size = Get32(header + 22);
        const uint32_t nameLength = Get16(header + 26);
        const uint32_t extraLength = Get16(header + 28);
        const size_t nameStart = at + LOCAL_HEADER_SIZE;
        // Checked ahead of the rest because the messages below quote the name.
        if (nameStart + nameLength > length) {
            problem = "zipファイルが途中で切れています。";
            files.clear();
            return false;
        }
        ArchiveFile file;
        file.name.assign(reinterpret_cast<const char*>(bytes + nameStart), nameLength);
        // The extra field is not read; its length only moves the start of the data.
        const size_t dataStart = nameStart + nameLength + extraLength;
        const std::string named = "「" + file.name + "」";
        // The order matters: the flags and method come first because the size may mean nothing
        // without them, and the bounds come before the CRC, which reads `size` bytes.
        if ((flags & FLAG_ENCRYPTED) != 0) {
            problem = named + "は暗号化されています。";
        } else if (method != 0 || (flags & FLAG_SIZES_AFTER) != 0 || storedSize != size) {
            problem = named + "は圧縮されています。無圧縮のzipだけを読み込めます。";
        } else if (dataStart > length || length - dataStart < size) {
            problem = named + "が途中で切れています。";
        } else if (ReplayCrc32(bytes + dataStart, size) != crc) {
            problem = named + "が壊れています（CRC-32が合いません）。";
        }
        if (!problem.empty()) {
            files.clear();
            return false;
        }
        file.bytes.assign(bytes + dataStart, bytes + dataStart + size);
        // A name ending in a slash is a folder; its entry is checked like the others but not
        // handed on.
        if (file.name.empty() || file.name.back() != '/') {
            files.push_back(std::move(file));
        }
        // With the header at 0, a name of 5 bytes, no extra field and 10 bytes of data, the next
        // header is at 45.
        at = dataStart + size;
    }
    return true;
}

// The archive the page's export downloads and its import takes back: a plain zip with every file
// stored (no compression), so any unzip tool opens it and our own reader stays small. The replay
// format's CRC-32 is zip's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ArchiveFile {
    std::string name;  // the path inside the archive, '/' between folders ("replays/last.krp")
    std::vector<uint8_t> bytes;
};

// The zip of the files, in their order, stored, each dated 1 January 1980 so that the same files
// give the same archive.
std::vector<uint8_t> WriteStoredZip(const std::vector<ArchiveFile>& files);

// Reads every file of a zip written by WriteStoredZip or any zip tool that stores its files.
// False, with `problem` saying what is wrong for the player (in Japanese, naming the file where
// there is one), when the bytes are no zip, are cut short, hold a compressed or encrypted file or
// one whose bytes do not match their CRC-32. Folders' own entries are left out.
bool ReadStoredZip(const uint8_t* bytes, size_t length, std::vector<ArchiveFile>& files,
                   std::string& problem);

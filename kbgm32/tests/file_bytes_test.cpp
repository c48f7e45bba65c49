// Reading a music file whole: every byte, and nothing over the limit, also where the size meets
// the size of the pieces it is read in.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "file_bytes.h"
#include "temp_files.h"

namespace {

struct SizeCase {
    size_t size;
    size_t maxBytes;
    bool read;
};

TEST(FileBytes, ReadsWholeFilesUpToTheLimit) {
    // The limit is inclusive: 4096 bytes pass a limit of 4096 and 4097 do not. An empty file under
    // a limit of 0 still counts as read.
    const std::vector<SizeCase> cases = {
        {0, 0, true},       {10, 10, true},      {10, 9, false},
        {4095, 4096, true}, {4096, 4096, true},  {4097, 4096, false},
        {8192, 8192, true}, {8193, 8192, false}, {9000, 100000, true}};
    for (const SizeCase& c : cases) {
        std::vector<uint8_t> content(c.size);
        for (size_t i = 0; i < c.size; ++i) {
            // i * 7 alone repeats every 256 bytes; i / 256 moves each such block on by one (byte 0
            // is 0, byte 256 is 1), so lost or swapped blocks show.
            content[i] = static_cast<uint8_t>(i * 7 + i / 256);
        }
        const std::string path = kbgm_test::WriteTempFile("bytes.bin", content);
        // Leftover bytes show that a read replaces the content and a refusal empties it.
        std::vector<uint8_t> bytes = {1, 2, 3};
        EXPECT_EQ(kbgm::ReadWholeFile(path.c_str(), c.maxBytes, bytes), c.read)
            << c.size << " bytes, at most " << c.maxBytes;
        EXPECT_EQ(bytes, c.read ? content : std::vector<uint8_t>{})
            << c.size << " bytes, at most " << c.maxBytes;
    }
}

TEST(FileBytes, MissingFilesAndFoldersAreNotRead) {
    std::vector<uint8_t> bytes = {1};
    EXPECT_FALSE(kbgm::ReadWholeFile(kbgm_test::TempPath("missing.mid").c_str(), 100, bytes));
    EXPECT_TRUE(bytes.empty());
    // Filled again, so that the emptiness below is the second call's doing.
    bytes = {1};
    EXPECT_FALSE(kbgm::ReadWholeFile(::testing::TempDir().c_str(), 100, bytes));
    EXPECT_TRUE(bytes.empty());
}

}  // namespace

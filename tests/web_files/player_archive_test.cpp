// The export's archive: a plain zip with stored files, read back by its own reader, and every
// damage the reader must refuse with the file named.
#include "web/files/player_archive.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

uint32_t Get32(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                                 (bytes[at + 3] << 24));
}

std::vector<uint8_t> Bytes(const char* text) {
    return std::vector<uint8_t>(text, text + std::strlen(text));
}

const std::vector<ArchiveFile> SAMPLE = {
    {"krm.ini", {0x83, 0x50, 0x83, 0x8A, 0x83, 0x82, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"zyou.pod", std::vector<uint8_t>(590, 0x80)},
    {"replays/empty.krp", {}},
    {"replays/check.krp", Bytes("123456789")},
};

TEST(PlayerArchive, FilesComeBackByNameAndByte) {
    const std::vector<uint8_t> zip = WriteStoredZip(SAMPLE);
    std::vector<ArchiveFile> files;
    std::string problem;
    ASSERT_TRUE(ReadStoredZip(zip.data(), zip.size(), files, problem)) << problem;
    ASSERT_EQ(files.size(), SAMPLE.size());
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(files[i].name, SAMPLE[i].name);
        EXPECT_EQ(files[i].bytes, SAMPLE[i].bytes) << files[i].name;
    }
    EXPECT_TRUE(problem.empty());
}

// What any unzip tool reads: the local header with zip's CRC-32 ("123456789" has the standard
// check value 0xCBF43926), sizes, the name and the bytes stored as they are; the end record that
// counts the files and points at the central directory.
TEST(PlayerArchive, LayoutIsAPlainStoredZip) {
    const std::vector<ArchiveFile> one = {{"replays/check.krp", Bytes("123456789")}};
    const std::vector<uint8_t> zip = WriteStoredZip(one);
    EXPECT_EQ(Get32(zip, 0), 0x04034B50u);
    EXPECT_EQ(zip[8] | (zip[9] << 8), 0);  // stored
    EXPECT_EQ(Get32(zip, 14), 0xCBF43926u);
    EXPECT_EQ(Get32(zip, 18), 9u);
    EXPECT_EQ(Get32(zip, 22), 9u);
    EXPECT_EQ(std::string(zip.begin() + 30, zip.begin() + 47), "replays/check.krp");
    EXPECT_EQ(std::string(zip.begin() + 47, zip.begin() + 56), "123456789");
    const size_t end = zip.size() - 22;
    EXPECT_EQ(Get32(zip, end), 0x06054B50u);
    EXPECT_EQ(zip[end + 10], 1);  // files in all
    const uint32_t central = Get32(zip, end + 16);
    EXPECT_EQ(central, 56u);
    EXPECT_EQ(Get32(zip, central), 0x02014B50u);
    EXPECT_EQ(Get32(zip, central + 42), 0u);  // the file's local header
}

TEST(PlayerArchive, DamageIsRefusedWithTheFileNamed) {
    const std::vector<uint8_t> good = WriteStoredZip(SAMPLE);
    // Where the second file's bytes and header are, as the writer lays them out.
    const size_t second = 30 + 7 + 17;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* said;  // a part of the problem told
    };
    std::vector<Case> cases;
    std::vector<uint8_t> flipped = good;
    flipped[second + 30 + 8 + 100] ^= 0x01;
    cases.push_back({"a byte changed", flipped, "「zyou.pod」が壊れています"});
    cases.push_back({"cut in a file",
                     std::vector<uint8_t>(good.begin(), good.begin() + second + 30 + 8 + 10),
                     "「zyou.pod」が途中で切れています"});
    cases.push_back({"cut before the directory",
                     std::vector<uint8_t>(good.begin(), good.begin() + second), "途中で切れて"});
    std::vector<uint8_t> deflated = good;
    deflated[second + 8] = 8;
    cases.push_back({"compressed", deflated, "「zyou.pod」は圧縮されています"});
    std::vector<uint8_t> encrypted = good;
    encrypted[second + 6] |= 1;
    cases.push_back({"encrypted", encrypted, "「zyou.pod」は暗号化されています"});
    cases.push_back({"no zip", Bytes("KRPL not a zip at all"), "zipファイルではありません"});
    cases.push_back({"empty", {}, "zipファイルではありません"});
    for (const Case& c : cases) {
        std::vector<ArchiveFile> files = {{"left over", {}}};
        std::string problem;
        EXPECT_FALSE(ReadStoredZip(c.bytes.data(), c.bytes.size(), files, problem)) << c.what;
        EXPECT_NE(problem.find(c.said), std::string::npos) << c.what << ": " << problem;
        EXPECT_TRUE(files.empty()) << c.what;
    }
}

TEST(PlayerArchive, FolderEntriesOfOtherToolsAreLeftOut) {
    const std::vector<ArchiveFile> withFolder = {{"replays/", {}}, {"replays/a.krp", Bytes("x")}};
    const std::vector<uint8_t> zip = WriteStoredZip(withFolder);
    std::vector<ArchiveFile> files;
    std::string problem;
    ASSERT_TRUE(ReadStoredZip(zip.data(), zip.size(), files, problem));
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].name, "replays/a.krp");
}

}  // namespace

// The name file "krm.ini": the launcher stores 17 bytes and reads one text line back at its next
// start; the game takes the first 16 bytes as they stand.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "child_process.h"
#include "files/game_files.h"
#include "files/game_files_posix.h"
#include "files/player_name.h"
#include "files/rank_table.h"
#include "rank_file_bytes.h"
#include "scratch_folder.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The whole 17-byte field, so that a byte left behind after the terminator shows.
std::string Field(const char (&name)[NAME_FIELD_SIZE]) {
    return Visible(name, NAME_FIELD_SIZE);
}

std::string Padded(const std::string& text) {
    std::string field = text;
    field.resize(NAME_FIELD_SIZE, '\0');
    return Visible(field);
}

// Eight double-byte characters of code page 932: 16 bytes.
const std::string KANJI8 = "\x83\x50\x83\x8A\x83\x82\x82\x51\x83\x50\x83\x8A\x83\x82\x82\x51";

}  // namespace

class NameFile : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder.Ready()); }
    void TearDown() override { StopFailingFileWrites(); }

    ScratchFolder folder;
};

TEST_F(NameFile, TheGameTakesTheFirstSixteenBytesAsTheyStand) {
    struct Case {
        const char* what;
        std::string file;
        std::string field;
    };
    const Case cases[] = {
        {"as the launcher writes it", std::string("Alice") + std::string(12, '\0'), "Alice"},
        {"16-byte name", KANJI8 + std::string(1, '\0'), KANJI8},
        {"shorter file", "Bob", "Bob"},
        {"empty file", "", ""},
        {"no text translation", "Bob\r\n", "Bob\r\n"},
        {"longer file", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOP"},
        {"bytes after a NUL", std::string("AB\0CD", 5), std::string("AB\0CD", 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes("krm.ini", Bytes(c.file));
        char name[NAME_FIELD_SIZE];
        std::memset(name, 'x', sizeof name);
        ASSERT_TRUE(ReadPlayerName(name));
        EXPECT_EQ(Field(name), Padded(c.field));
    }
}

TEST_F(NameFile, WithoutTheFileTheGameKeepsTheField) {
    char name[NAME_FIELD_SIZE] = "previous";
    EXPECT_FALSE(ReadPlayerName(name));
    EXPECT_EQ(Field(name), Padded("previous"));
    EXPECT_EQ(folder.Listing(), "");
}

TEST_F(NameFile, TheLauncherReadsOneTextLine) {
    struct Case {
        const char* what;
        std::string file;
        std::string name;
    };
    const Case cases[] = {
        {"as the launcher writes it", std::string("Alice") + std::string(12, '\0'), "Alice"},
        {"16-byte name", KANJI8 + std::string(1, '\0'), KANJI8},
        {"empty name", std::string(17, '\0'), ""},
        {"empty file", "", ""},
        {"no NUL", "Bob", "Bob"},
        {"longer than a line may be", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOP"},
        // A line feed ends the line and stays in it; carriage return and line feed read as one.
        {"line feed", "Bob\nCarol", "Bob\n"},
        {"carriage return and line feed", "Bob\r\nCarol", "Bob\n"},
        {"carriage return alone", "Bob\rCarol", "Bob\rCarol"},
        {"pair at the last place", "ABCDEFGHIJKLMNO\r\nX", "ABCDEFGHIJKLMNO\n"},
        {"pair after sixteen bytes", "ABCDEFGHIJKLMNOP\r\n", "ABCDEFGHIJKLMNOP"},
        {"only pairs", "\r\n\r\n", "\n"},
        {"carriage returns only", std::string(16, '\r') + "\r\nX", std::string(16, '\r')},
        {"text after a NUL", std::string("AB\0CD", 5), "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes("krm.ini", Bytes(c.file));
        char name[NAME_FIELD_SIZE];
        std::memset(name, 'x', sizeof name);
        LoadPlayerName(name);
        EXPECT_EQ(Field(name), Padded(c.name));
    }
}

TEST_F(NameFile, WithoutTheFileTheLauncherShowsNoName) {
    char name[NAME_FIELD_SIZE];
    std::memset(name, 'x', sizeof name);
    LoadPlayerName(name);
    EXPECT_EQ(Field(name), Padded(""));
}

TEST_F(NameFile, TheLauncherStoresSeventeenBytesWithNoLineEnd) {
    struct Case {
        const char* what;
        std::string name;
        std::string file;
    };
    const Case cases[] = {
        {"short name", "Alice", std::string("Alice") + std::string(12, '\0')},
        {"empty name", "", std::string(17, '\0')},
        {"16-byte name", KANJI8, KANJI8 + std::string(1, '\0')},
        {"longer name", "ABCDEFGHIJKLMNOPQRS", std::string("ABCDEFGHIJKLMNOP") + '\0'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A longer file from before is emptied first.
        WriteFileBytes("krm.ini", std::vector<uint8_t>(40, 'z'));
        ASSERT_TRUE(StorePlayerName(c.name.c_str()));
        const std::vector<uint8_t> file = ReadFileBytes("krm.ini");
        EXPECT_EQ(Visible(std::string(file.begin(), file.end())), Visible(c.file));
    }
}

TEST_F(NameFile, AStoredNameComesBackWholeToBothPrograms) {
    const std::string names[] = {"Alice", "", KANJI8};
    for (const std::string& stored : names) {
        SCOPED_TRACE(Visible(stored));
        ASSERT_TRUE(StorePlayerName(stored.c_str()));
        char launcher[NAME_FIELD_SIZE];
        LoadPlayerName(launcher);
        EXPECT_EQ(Field(launcher), Padded(stored));
        char game[NAME_FIELD_SIZE];
        ASSERT_TRUE(ReadPlayerName(game));
        EXPECT_EQ(Field(game), Padded(stored));
    }
}

TEST_F(NameFile, TheLauncherLearnsWhenTheNameCannotBeStored) {
    // Then Start can refuse to start the game with a stale name. A folder in the name file's
    // place cannot be written by anyone; a read-only file is kept as it is even when the open
    // would be let through (as for root, or Wine run by root).
    ASSERT_EQ(mkdir("krm.ini", 0755), 0);
    EXPECT_FALSE(StorePlayerName("Alice"));
    ASSERT_EQ(rmdir("krm.ini"), 0);

    const std::vector<uint8_t> old = Bytes("an older, longer name file of 40 bytes.");
    WriteFileBytes("krm.ini", old);
    MakeReadOnly("krm.ini");
    EXPECT_FALSE(StorePlayerName("Alice"));
    EXPECT_EQ(ReadFileBytes("krm.ini"), old);
    EXPECT_EQ(folder.Listing(), "krm.ini");
}

TEST_F(NameFile, ALinkInTheNameFilesPlaceIsReplacedNeverWrittenThrough) {
    // A link to a player's other file, or to a system file when the game runs as root, must
    // never be cut to 17 bytes; the link itself gives way to the name file.
    const std::vector<uint8_t> other = Bytes("another file, of more than seventeen bytes");
    const char* const targets[] = {"other", "missing"};
    for (const char* target : targets) {
        SCOPED_TRACE(target);
        WriteFileBytes("other", other);
        unlink("krm.ini");
        ASSERT_EQ(symlink(target, "krm.ini"), 0);
        ASSERT_TRUE(StorePlayerName("Alice"));
        EXPECT_EQ(ReadFileBytes("other"), other);
        struct stat info;
        ASSERT_EQ(lstat("krm.ini", &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(ReadFileBytes("krm.ini"), Bytes(std::string("Alice") + std::string(12, '\0')));
        EXPECT_EQ(folder.Listing(), "krm.ini other");
    }
}

TEST_F(NameFile, AWriteThatFailsHalfWayKeepsTheOldName) {
    // A full disk, a size limit or a kill part of the way: the old name stays whole, and no new
    // file is left beside it.
    const std::vector<uint8_t> old = Bytes(std::string("Old name") + std::string(9, '\0'));
    for (size_t budget : {0, 1, 8, 16}) {
        SCOPED_TRACE(budget);
        WriteFileBytes("krm.ini", old);
        FailFileWritesAfter(budget);
        EXPECT_FALSE(StorePlayerName("New name"));
        StopFailingFileWrites();
        EXPECT_EQ(ReadFileBytes("krm.ini"), old);
        EXPECT_EQ(folder.Listing(), "krm.ini");
        EXPECT_STREQ(LastFileProblem(), "No space left on device");
    }
    // Room for exactly the 17 bytes is enough, and the file keeps its permissions.
    ASSERT_EQ(chmod("krm.ini", 0640), 0);
    FailFileWritesAfter(17);
    EXPECT_TRUE(StorePlayerName("New name"));
    EXPECT_EQ(ReadFileBytes("krm.ini"), Bytes(std::string("New name") + std::string(9, '\0')));
    struct stat info;
    ASSERT_EQ(stat("krm.ini", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(NameFile, AFifoInTheNameFilesPlaceHoldsNothingUp) {
    // Nobody reads the other end: opening it to write would wait for ever. Each program is told
    // there is no name file, in a child process given a few seconds for it.
    ASSERT_EQ(mkfifo("krm.ini", 0644), 0);
    const int result = RunInChild(
        [] {
            char game[NAME_FIELD_SIZE] = "kept";
            char launcher[NAME_FIELD_SIZE] = "x";
            const bool stored = StorePlayerName("Alice");
            const bool read = ReadPlayerName(game);
            LoadPlayerName(launcher);
            const bool told = !stored && !read && std::strcmp(game, "kept") == 0;
            return told && launcher[0] == '\0' ? 0 : 1;
        },
        5.0);
    EXPECT_EQ(result, 0) << "0: refused at once; 1: wrong answers; -1: still waiting after 5 s";
    struct stat info;
    ASSERT_EQ(lstat("krm.ini", &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(folder.Listing(), "krm.ini");
}

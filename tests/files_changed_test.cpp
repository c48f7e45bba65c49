// Word of every change the game makes to its files, and of nothing else: the page stores its
// folder in the browser's storage on that word, so a change without it would be lost at the next
// start, and a word without a change would store for nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/game_files.h"
#include "files/game_files_posix.h"
#include "scratch_folder.h"

namespace {

int changes = 0;

void CountChange() {
    ++changes;
}

const uint8_t BYTES[] = {1, 2, 3};

struct Case {
    const char* what;
    bool (*act)();
    bool succeeds;
    int changes;
};

const Case CASES[] = {
    {"a new file written", [] { return WriteNewFile("new.bin", BYTES, sizeof BYTES); }, true, 1},
    {"a file written anew", [] { return WriteNewFile("old.bin", BYTES, sizeof BYTES); }, true, 1},
    {"a file replaced", [] { return ReplaceExistingFile("old.bin", BYTES, sizeof BYTES); }, true,
     1},
    {"a missing file not replaced",
     [] { return ReplaceExistingFile("missing.bin", BYTES, sizeof BYTES); }, false, 0},
    {"a write cut short",
     [] {
         FailFileWritesAfter(1);
         const bool written = WriteNewFile("old.bin", BYTES, sizeof BYTES);
         StopFailingFileWrites();
         return written;
     },
     false, 0},
    {"a folder made", [] { return MakeFolder("made"); }, true, 1},
    {"a folder already there", [] { return MakeFolder("there"); }, true, 0},
    {"a file removed", [] { return RemoveFile("old.bin"); }, true, 1},
    {"a missing file not removed", [] { return RemoveFile("missing.bin"); }, false, 0},
    {"a file read",
     [] {
         uint8_t buffer[8];
         size_t length = 0;
         return ReadExistingFile("old.bin", buffer, sizeof buffer, length);
     },
     true, 0},
};

TEST(FilesChanged, EveryChangeIsToldOnceAndNothingElse) {
    for (const Case& c : CASES) {
        ScratchFolder folder;
        ASSERT_TRUE(folder.Ready());
        WriteFileBytes("old.bin", {9, 9});
        ASSERT_TRUE(MakeFolder("there"));
        changes = 0;
        SetFilesChangedListener(CountChange);
        EXPECT_EQ(c.act(), c.succeeds) << c.what;
        SetFilesChangedListener(nullptr);
        EXPECT_EQ(changes, c.changes) << c.what;
    }
}

TEST(FilesChanged, WithoutAListenerTheFilesChangeAllTheSame) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.Ready());
    SetFilesChangedListener(nullptr);
    EXPECT_TRUE(WriteNewFile("new.bin", BYTES, sizeof BYTES));
    EXPECT_EQ(ReadFileBytes("new.bin"), std::vector<uint8_t>(BYTES, BYTES + sizeof BYTES));
}

}  // namespace

// The ranking files a first start makes in the player's folder: ten empty rows for each difficulty
// where the folder has none, never over the player's own, and nothing left beside them. Runs
// under node too, on the browser build's file system, which has no hard links.
#include "files/initial_rank_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "difficulty.h"
#include "files/rank_table.h"
#include "scratch_folder.h"

namespace {

std::vector<uint8_t> EmptyTableBytes() {
    RankTable empty;
    ResetRankTable(empty);
    uint8_t bytes[RANK_FILE_SIZE];
    EncodeRankTable(empty, bytes);
    return std::vector<uint8_t>(bytes, bytes + RANK_FILE_SIZE);
}

TEST(InitialRankFiles, AFreshFolderGetsEveryDifficultysEmptyTableAndNothingElse) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.Ready());
    EXPECT_EQ(PutMissingRankFiles(".", "test"), 0);
    EXPECT_EQ(folder.Listing(), "syo.pod tyuu.pod zyou.pod");
    for (const Difficulty& difficulty : DIFFICULTIES) {
        EXPECT_EQ(ReadFileBytes(difficulty.rankFile), EmptyTableBytes()) << difficulty.rankFile;
    }
}

TEST(InitialRankFiles, ThePlayersOwnFilesStayAsTheyAre) {
    ScratchFolder folder;
    ASSERT_TRUE(folder.Ready());
    const std::vector<uint8_t> own(RANK_FILE_SIZE, 0x42);
    WriteFileBytes("tyuu.pod", own);
    EXPECT_EQ(PutMissingRankFiles(".", "test"), 0);
    EXPECT_EQ(ReadFileBytes("tyuu.pod"), own);
    EXPECT_EQ(ReadFileBytes("syo.pod"), EmptyTableBytes());
    EXPECT_EQ(folder.Listing(), "syo.pod tyuu.pod zyou.pod");
}

}  // namespace

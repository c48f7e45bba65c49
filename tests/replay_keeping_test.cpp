// The kept replays in the data folder: the last game always, each ranked game for as long as its
// row stays, names saying difficulty, score and date, the ranking files untouched in their form.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "files/game_files.h"
#include "files/player_name.h"
#include "files/rank_table.h"
#include "headless/recording_platform.h"
#include "headless/way_in_player.h"
#include "replay/replay_keeping.h"
#include "replay/replay_player.h"
#include "scenes/game_driver.h"
#include "scratch_folder.h"

namespace {

TEST(ReplayNames, SayDifficultyScoreAndDate) {
    struct Case {
        int32_t difficulty;
        int32_t score;
        const char* date;
        const char* path;
    };
    const Case cases[] = {
        {DIFFICULTY_HARD, 12340, "Thu Dec 17 00:48:07 2026",
         "replays/hard-12340-20261217-004807.krp"},
        {DIFFICULTY_NORMAL, 0, "Sat Feb 01 09:05:03 2003", "replays/normal-0-20030201-090503.krp"},
        {DIFFICULTY_EASY, 7, "", "replays/easy-7-00000000-000000.krp"},
        {DIFFICULTY_EASY, 7, "Sat Fex 01 09:05:03 2003", "replays/easy-7-00000000-000000.krp"},
        // As the ranking row holds a score too large for its text.
        {DIFFICULTY_HARD, 2000000000, "Mon Jan 05 23:59:60 9999",
         "replays/hard-999999999-99990105-235960.krp"},
    };
    for (const Case& c : cases) {
        char path[REPLAY_PATH_SIZE];
        RankedReplayPath(c.difficulty, c.score, c.date, path);
        EXPECT_STREQ(path, c.path);
    }
}

Replay SmallReplay(int32_t difficulty, int32_t score, const char* date) {
    Replay replay;
    replay.header.difficulty = difficulty;
    replay.header.score = score;
    std::memcpy(replay.header.date, date, std::strlen(date));
    AppendReplayTicks(replay.inputs, 3);
    return replay;
}

RankTable TableOf(const std::vector<std::pair<int32_t, const char*>>& rows) {
    RankTable table;
    ResetRankTable(table);
    for (size_t i = 0; i < rows.size(); ++i) {
        EnterRankResult(table, static_cast<int32_t>(i), "x", rows[i].second, rows[i].first, 1);
    }
    return table;
}

class ReplayKeeping : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder.Ready()); }
    ScratchFolder folder;
};

TEST_F(ReplayKeeping, LastAndRankedAreWrittenAndGoneRowsPruned) {
    const char* date = "Thu Dec 17 00:48:07 2026";
    ASSERT_TRUE(MakeFolder(REPLAY_FOLDER));
    // A row still in the table, one pushed out, another difficulty's and a file not ours.
    WriteFileBytes("replays/hard-900-20261216-100000.krp", {1});
    WriteFileBytes("replays/hard-50-20261216-100000.krp", {2});
    WriteFileBytes("replays/normal-50-20261216-100000.krp", {3});
    WriteFileBytes("replays/notes.txt", {4});
    const RankTable table = TableOf({{900, "Wed Dec 16 10:00:00 2026"}, {300, date}});
    const Replay replay = SmallReplay(DIFFICULTY_HARD, 300, date);
    ASSERT_TRUE(KeepReplay(replay, true, &table));
    const std::vector<uint8_t> bytes = EncodeReplay(replay);
    EXPECT_EQ(ReadFileBytes(LAST_REPLAY_FILE), bytes);
    EXPECT_EQ(ReadFileBytes("replays/hard-300-20261217-004807.krp"), bytes);
    EXPECT_TRUE(std::filesystem::exists("replays/hard-900-20261216-100000.krp"));
    EXPECT_FALSE(std::filesystem::exists("replays/hard-50-20261216-100000.krp"));
    EXPECT_TRUE(std::filesystem::exists("replays/normal-50-20261216-100000.krp"));
    EXPECT_TRUE(std::filesystem::exists("replays/notes.txt"));

    // Not ranked, no table saved: only the last game changes.
    const Replay other = SmallReplay(DIFFICULTY_HARD, 10, date);
    ASSERT_TRUE(KeepReplay(other, false, nullptr));
    EXPECT_EQ(ReadFileBytes(LAST_REPLAY_FILE), EncodeReplay(other));
    EXPECT_FALSE(std::filesystem::exists("replays/hard-10-20261217-004807.krp"));
    EXPECT_TRUE(std::filesystem::exists("replays/hard-300-20261217-004807.krp"));
}

TEST_F(ReplayKeeping, NeverWritesThroughALink) {
    std::filesystem::create_directory("elsewhere");
    std::filesystem::create_directory_symlink("elsewhere", REPLAY_FOLDER);
    EXPECT_FALSE(KeepReplay(SmallReplay(DIFFICULTY_HARD, 1, ""), false, nullptr));
    EXPECT_TRUE(std::filesystem::is_empty("elsewhere"));

    std::filesystem::remove(REPLAY_FOLDER);
    ASSERT_TRUE(MakeFolder(REPLAY_FOLDER));
    WriteFileBytes("elsewhere/target", {9});
    std::filesystem::create_symlink("../elsewhere/target", LAST_REPLAY_FILE);
    ASSERT_TRUE(KeepReplay(SmallReplay(DIFFICULTY_HARD, 1, ""), false, nullptr));
    EXPECT_EQ(ReadFileBytes("elsewhere/target"), std::vector<uint8_t>{9});
    EXPECT_FALSE(std::filesystem::is_symlink(LAST_REPLAY_FILE));
}

// Games played through the way in with recording on, in a data folder with its files: each game
// over leaves its replay as the last game, ranked games under their rows' names as long as the
// rows stay, and the ranking files keep their 590 bytes.
TEST_F(ReplayKeeping, GamesPlayedKeepTheirReplays) {
    RankTable empty;
    ResetRankTable(empty);
    for (int32_t difficulty = 0; difficulty < DIFFICULTY_COUNT; ++difficulty) {
        ASSERT_TRUE(WriteNewFile(DIFFICULTIES[difficulty].rankFile, nullptr, 0));
        ASSERT_TRUE(SaveRankTable(empty, difficulty));
    }
    ASSERT_TRUE(StorePlayerName("player"));
    GameStart start;
    start.window = FakeWindow();
    start.recordReplays = true;
    start.version = "9.9";
    SetGameActive(true, 0);
    StartGame(start);
    // From this seed on, one of the games is left by ESC in the middle of its settling and hands
    // the settling's flags on to the next: its replay must begin from them.
    SeedNextGame(1797472651);
    WayInPlayerStyle style;
    style.escapePerMille = 2;
    WayInPlayer player(77, style);
    GameScreen before = ShowingScreen();
    int32_t games = 0;
    while (games < 30) {
        ClearRecording();
        const GameScreen after = player.Step();
        if (before == GameScreen::PLAY && after != GameScreen::PLAY) {
            ++games;
            Replay last;
            const ReplayLoadResult loaded = LoadReplayFile(LAST_REPLAY_FILE, last);
            ASSERT_EQ(loaded.status, ReplayLoad::OK) << loaded.message;
            EXPECT_EQ(last.header.score, GamePlayState().score);
            EXPECT_STREQ(last.header.name, "player");
            EXPECT_STREQ(last.header.version, "9.9");
            // The 24 characters of a row's date, with no NUL among them.
            EXPECT_EQ(std::string(last.header.date, 24).find('\0'), std::string::npos);
        }
        before = after;
    }
    StopGame();

    // Every ranked file is a row's, and every row of a game over has its file.
    std::set<std::string> expected;
    for (int32_t difficulty = 0; difficulty < DIFFICULTY_COUNT; ++difficulty) {
        EXPECT_EQ(ReadFileBytes(DIFFICULTIES[difficulty].rankFile).size(), RANK_FILE_SIZE);
        RankTable table;
        ASSERT_TRUE(LoadRankTable(table, difficulty));
        for (const RankEntry& row : table.rows) {
            if (row.date[0] != '\0') {
                char path[REPLAY_PATH_SIZE];
                RankedReplayPath(difficulty, row.score, row.date, path);
                expected.insert(path);
            }
        }
    }
    std::set<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(REPLAY_FOLDER)) {
        kept.insert(std::string(REPLAY_FOLDER) + "/" + entry.path().filename().string());
    }
    ASSERT_EQ(kept.count(LAST_REPLAY_FILE), 1u);
    kept.erase(LAST_REPLAY_FILE);
    EXPECT_EQ(kept, expected);
    EXPECT_GT(expected.size(), 0u);
    // Each ranked replay verifies to its row's score.
    for (const std::string& path : kept) {
        Replay replay;
        ASSERT_EQ(LoadReplayFile(path.c_str(), replay).status, ReplayLoad::OK) << path;
        EXPECT_TRUE(VerifyReplay(replay).equal) << path;
    }
}

}  // namespace

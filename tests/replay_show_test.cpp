// A replay shown through the way in: watched at a pace the watcher sets (pause, ×1/2 to ×8, ESC),
// and the opening's demo after 30 s without a key, which leaves the opening and the data folder as
// they were. The clock is the test's own; the loop turns as kerimo2's does.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "golden_replay.h"
#include "headless/recording_platform.h"
#include "headless/way_in_player.h"
#include "replay/replay_format.h"
#include "replay/replay_player.h"
#include "replay/replay_recorder.h"
#include "replay/replay_show.h"
#include "scenes/game_context.h"
#include "scenes/game_driver.h"
#include "scenes/game_timer.h"
#include "scenes/opening_scene.h"
#include "scenes/screen_texts.h"
#include "scenes/virtual_keys.h"
#include "scratch_folder.h"

namespace {

// The replay's time of every input, as a checker playing it all at once meets them.
std::vector<int64_t> InputTimes(const Replay& replay) {
    GameStart start;
    start.window = FakeWindow();
    start.writeFiles = false;
    start.drawing = false;
    StartGame(start);
    ReplayPlayback playback;
    BeginPlayback(playback, replay, 0);
    std::vector<int64_t> times;
    while (PlaybackGoesOn(playback)) {
        times.push_back(NextPlaybackMs(playback));
        if (!PlayNextInput(playback)) {
            break;
        }
    }
    StopGame();
    return times;
}

// The time of the last input played by replay time `reached`.
int64_t LastInputBy(const std::vector<int64_t>& times, int64_t reached) {
    int64_t last = 0;
    for (int64_t t : times) {
        if (t <= reached) {
            last = t;
        }
    }
    return last;
}

// One turn of kerimo2's loop at nowMs: the show first, then the game's own tick when no replay
// holds the game.
void Turn(int64_t nowMs) {
    AdvanceShow(nowMs);
    if (!ShowHoldsGame() && GameActive()) {
        TakeGameTick(nowMs);
    }
}

void RunUntil(int64_t& nowMs, int64_t untilMs, int64_t stepMs = 10) {
    while (nowMs < untilMs) {
        nowMs = nowMs + stepMs < untilMs ? nowMs + stepMs : untilMs;
        Turn(nowMs);
    }
}

// Whether the last frame drawn carried the mark.
bool FrameShows(const char* mark) {
    ClearRecording();
    DrawGame(0);
    for (size_t i = 0; i < RecordedCount(); ++i) {
        const RecordedCall& call = RecordedAt(i);
        if (call.call == PlatformCall::DrawText && std::strcmp(call.text, mark) == 0) {
            return true;
        }
    }
    return false;
}

// Every file under the folder and its bytes.
std::map<std::string, std::vector<uint8_t>> Snapshot() {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
        if (entry.is_regular_file()) {
            files[entry.path().string()] = ReadFileBytes(entry.path().string().c_str());
        }
    }
    return files;
}

class ShowTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder.Ready()); }
    void TearDown() override {
        ResetShow();
        StopGame();
    }
    ScratchFolder folder;
};

// --- watching ------------------------------------------------------------------------------------

class Watching : public ShowTest {
  protected:
    void SetUp() override {
        ShowTest::SetUp();
        golden = LoadGoldenReplay();
        ASSERT_FALSE(golden.inputs.empty());
        times = InputTimes(golden);
        GameStart start;
        start.window = FakeWindow();
        start.nowMs = START_MS;
        start.writeFiles = false;
        SetGameActive(true, START_MS);
        StartGame(start);
        ASSERT_TRUE(BeginWatching(golden, START_MS));
    }
    // The replay's time of the last input the game took.
    int64_t LastTaken() const { return DeadlineClock() - START_MS; }

    static constexpr int64_t START_MS = 5000;
    Replay golden;
    std::vector<int64_t> times;
};

// Each speed plays the inputs due at the replay's time reached, real time × speed, and waits for
// the next exactly as long as it takes to come due.
TEST_F(Watching, InputsComeAtTheirTimeOverTheSpeed) {
    struct Step {
        int32_t key;       // a control pressed first (0: none)
        int64_t realMs;    // then this much real time passes
        int32_t speed;     // the speed index it plays at
        const char* mark;  // drawn over the play screen
    };
    const Step steps[] = {
        {0, 700, 1, TEXT_WATCH_SPEEDS[1]},         {KEY_LEFT, 900, 0, TEXT_WATCH_SPEEDS[0]},
        {KEY_LEFT, 300, 0, TEXT_WATCH_SPEEDS[0]},  // no slower than ×1/2
        {KEY_RIGHT, 500, 1, TEXT_WATCH_SPEEDS[1]}, {KEY_RIGHT, 400, 2, TEXT_WATCH_SPEEDS[2]},
        {KEY_RIGHT, 300, 3, TEXT_WATCH_SPEEDS[3]}, {KEY_RIGHT, 200, 4, TEXT_WATCH_SPEEDS[4]},
        {KEY_RIGHT, 100, 4, TEXT_WATCH_SPEEDS[4]},  // no faster than ×8
    };
    int64_t now = START_MS;
    int64_t reached = 0;
    for (const Step& s : steps) {
        if (s.key != 0) {
            EXPECT_TRUE(ShowKeyDown(s.key, now));
        }
        EXPECT_EQ(ShowSpeed(), s.speed);
        RunUntil(now, now + s.realMs, 7);
        reached += s.realMs * SHOW_SPEED_HALVES[s.speed] / 2;
        EXPECT_EQ(ShowReplayMs(), reached) << "speed " << s.speed;
        EXPECT_EQ(LastTaken(), LastInputBy(times, reached)) << "speed " << s.speed;
        EXPECT_TRUE(FrameShows(s.mark)) << s.mark;
        // The wait the loop is told of ends exactly when the next input comes due.
        const int64_t wait = MsUntilShow(now);
        ASSERT_GT(wait, 0);
        const int64_t before = LastTaken();
        Turn(now + wait - 1);
        EXPECT_EQ(LastTaken(), before) << "a millisecond early, speed " << s.speed;
        Turn(now + wait);
        EXPECT_GT(LastTaken(), before) << "on time, speed " << s.speed;
        now += wait;
        reached = ShowReplayMs();
    }
}

// RETURN stops the replay's time and starts it again; the mark says so; ESC ends the watching.
TEST_F(Watching, ReturnPausesAndEscapeEnds) {
    int64_t now = START_MS;
    RunUntil(now, now + 2000);
    EXPECT_TRUE(ShowKeyDown(KEY_RETURN, now));
    EXPECT_TRUE(ShowPaused());
    const int64_t reached = ShowReplayMs();
    const int64_t taken = LastTaken();
    EXPECT_EQ(MsUntilShow(now), -1) << "paused, only a key changes anything";
    RunUntil(now, now + 10000);
    EXPECT_EQ(ShowReplayMs(), reached);
    EXPECT_EQ(LastTaken(), taken);
    EXPECT_TRUE(FrameShows(TEXT_WATCH_PAUSED));
    EXPECT_TRUE(ShowKeyDown(KEY_RETURN, now));
    EXPECT_FALSE(ShowPaused());
    RunUntil(now, now + 1000);
    EXPECT_EQ(ShowReplayMs(), reached + 1000);
    EXPECT_FALSE(ShowWantsEnd());
    EXPECT_TRUE(ShowKeyUp(now)) << "a release is the watcher's too";
    EXPECT_TRUE(ShowKeyDown(KEY_ESCAPE, now));
    EXPECT_TRUE(ShowWantsEnd());
}

// The watcher's keys and the window's focus never reach the game: it goes on as recorded.
TEST_F(Watching, KeysAndFocusStayOutOfTheGame) {
    int64_t now = START_MS;
    RunUntil(now, now + 3000);
    for (int32_t key : {KEY_DOWN, KEY_UP, KEY_SPACE, KEY_F1, KEY_LEFT, KEY_RIGHT}) {
        EXPECT_TRUE(ShowKeyDown(key, now));
        EXPECT_TRUE(ShowKeyUp(now));
    }
    EXPECT_TRUE(ShowSetActive(false, now));
    EXPECT_TRUE(GameActive());
    EXPECT_EQ(ShowingScreen(), GameScreen::PLAY);
    // Played to its end: the result is the recorded one.
    RunUntil(now, now + 400000, 50);
    EXPECT_EQ(GamePlayState().score, golden.header.score);
    EXPECT_EQ(GamePlayState().popped, golden.header.popped);
}

// The game's end holds the last board on the play screen, with no ranking and no file; RETURN
// then ends the watching.
TEST_F(Watching, TheEndHoldsTheLastBoardAndWritesNothing) {
    int64_t now = START_MS;
    for (int i = 0; i < 3; ++i) {
        ShowKeyDown(KEY_RIGHT, now);  // ×8
    }
    const std::string before = folder.Listing();
    RunUntil(now, now + times.back() / 8 + 100);
    EXPECT_EQ(ShowingScreen(), GameScreen::PLAY) << "no ranking";
    EXPECT_EQ(GamePlayState().score, 550);
    EXPECT_EQ(MsUntilShow(now), -1);
    EXPECT_TRUE(FrameShows(TEXT_WATCH_OVER));
    // The board is drawn, every cell of it and the coming trio, not the pause help.
    EXPECT_FALSE(FrameShows(TEXT_PAUSE_HELP[0]));
    EXPECT_EQ(CountRecorded(PlatformCall::DrawCell),
              static_cast<size_t>((BOARD_ROWS - 1) * BOARD_COLUMNS + 3));
    EXPECT_EQ(CountRecorded(PlatformCall::MusicPlay), 0u) << "the music stopped as at the end";
    EXPECT_FALSE(ShowWantsEnd());
    ShowKeyDown(KEY_RETURN, now);
    EXPECT_TRUE(ShowWantsEnd());
    EXPECT_EQ(folder.Listing(), before);
    EXPECT_EQ(before, "");
}

// --- the opening's demo --------------------------------------------------------------------------

class Demo : public ShowTest {
  protected:
    // kerimo2's start: recording and writing on, the demo on with the shipped replays in
    // shipped/, and a ranking file in the folder, so that anything written would show.
    void Start(bool demo = true, int32_t difficulty = DIFFICULTY_NORMAL) {
        std::filesystem::create_directory("shipped");
        const std::vector<uint8_t> golden =
            ReadFileBytes(KERIMO_SOURCE_DIR "/tests/replays/golden_normal.krp");
        ASSERT_FALSE(golden.empty());
        WriteFileBytes("shipped/demo-normal.krp", golden);
        WriteFileBytes("krm.ini", {'T', 'e', 's', 't', 'e', 'r'});
        GameStart start;
        start.window = FakeWindow();
        start.nowMs = now;
        start.recordReplays = true;
        start.difficulty = difficulty;
        SetGameActive(true, now);
        StartGame(start);
        SeedNextGame(4242);
        GameKeyUp(now);  // the opening lives on from earlier tests: a press may await its release
        if (demo) {
            EnableDemo("shipped/");
        }
        Turn(now);
    }
    int64_t now = 1000;
};

TEST_F(Demo, StartsAfterThirtySecondsWithoutAKeyAndShowsItsMark) {
    Start();
    RunUntil(now, now + DEMO_IDLE_MS - 10);
    EXPECT_EQ(ShowingMode(), ShowMode::NONE);
    // A key puts the demo off for another 30 s.
    EXPECT_FALSE(ShowKeyDown(KEY_SPACE, now));
    GameKeyDown(KEY_SPACE, now);
    EXPECT_FALSE(ShowKeyUp(now));
    GameKeyUp(now);
    const int64_t keyMs = now;
    RunUntil(now, keyMs + DEMO_IDLE_MS - 10);
    EXPECT_EQ(ShowingMode(), ShowMode::NONE);
    EXPECT_EQ(MsUntilShow(now), 10);
    RunUntil(now, keyMs + DEMO_IDLE_MS);
    EXPECT_EQ(ShowingMode(), ShowMode::DEMO);
    EXPECT_EQ(ShowingScreen(), GameScreen::PLAY);
    EXPECT_TRUE(FrameShows(TEXT_DEMO));
    // Its pieces move.
    RunUntil(now, now + 6000);
    const PlayState early = GamePlayState();
    RunUntil(now, now + 3000);
    EXPECT_GT(GamePlayState().pieceCount + GamePlayState().score,
              early.pieceCount + early.score - 1);
    bool moved = false;
    for (int32_t i = 0; i < 3; ++i) {
        moved = moved || GamePlayState().trio[i].row != early.trio[i].row ||
                GamePlayState().trio[i].column != early.trio[i].column;
    }
    EXPECT_TRUE(moved);
}

TEST_F(Demo, NoneWhenTurnedOffOrElsewhereThanTheOpening) {
    Start(false);
    RunUntil(now, now + 3 * DEMO_IDLE_MS);
    EXPECT_EQ(ShowingMode(), ShowMode::NONE) << "--no-demo";
    ResetShow();
    StopGame();
    now = 1000;
    Start();
    SetGameActive(false, now);  // the window in the background
    RunUntil(now, now + 2 * DEMO_IDLE_MS);
    EXPECT_EQ(ShowingMode(), ShowMode::NONE) << "not while another window is in front";
    SetGameActive(true, now);
    GameKeyDown(KEY_F1, now);  // the ranking, left alone
    RunUntil(now, now + 2 * DEMO_IDLE_MS);
    EXPECT_EQ(ShowingMode(), ShowMode::NONE) << "only on the opening";
}

// Any key ends the demo (and goes no further); the opening is back as it was, with the same
// difficulty selected, its balloons where they were, its music; the next real game is the one it
// would have been; nothing in the folder has changed.
TEST_F(Demo, AKeyBringsBackTheOpeningAsItWasAndNothingIsWritten) {
    for (int32_t key : {KEY_RETURN, KEY_ESCAPE, KEY_LEFT}) {
        // Without a demo first: the game that RETURN starts after the same wait.
        PlayState want;
        {
            Start(false, DIFFICULTY_HARD);
            GameKeyDown(KEY_UP, now);  // 中級 selected, 上級 still the difficulty
            GameKeyUp(now);
            RunUntil(now, now + DEMO_IDLE_MS + 5000);
            GameKeyDown(KEY_RETURN, now);
            GameKeyDown(KEY_RETURN, now);  // out of the start's pause
            GameKeyUp(now);
            RunUntil(now, now + 8000);
            want = GamePlayState();
            ResetShow();
            StopGame();
            std::filesystem::remove_all("replays");
        }
        now = 1000;
        Start(true, DIFFICULTY_HARD);
        const std::map<std::string, std::vector<uint8_t>> files = Snapshot();
        GameKeyDown(KEY_UP, now);
        GameKeyUp(now);
        RunUntil(now, now + DEMO_IDLE_MS);
        ASSERT_EQ(ShowingMode(), ShowMode::DEMO);
        const auto* opening = static_cast<const OpeningScene*>(gameContext.openingScene);
        Cell sprites[6];
        std::memcpy(sprites, opening->sprites, sizeof sprites);
        RunUntil(now, now + 5000);
        ClearRecording();
        EXPECT_TRUE(ShowKeyDown(key, now));
        EXPECT_EQ(ShowingMode(), ShowMode::NONE);
        EXPECT_EQ(ShowingScreen(), GameScreen::OPENING) << key;
        EXPECT_EQ(CountRecorded(PlatformCall::MusicPlay), 1u) << "the opening's music again";
        EXPECT_EQ(opening->selection, DIFFICULTY_NORMAL);
        EXPECT_EQ(GetDifficulty(), DIFFICULTY_HARD);
        for (int32_t i = 0; i < 6; ++i) {
            EXPECT_EQ(opening->sprites[i].y, sprites[i].y) << "balloon " << i;
        }
        EXPECT_FALSE(FrameShows(TEXT_DEMO));
        EXPECT_EQ(Snapshot(), files) << "the demo wrote nothing, key " << key;
        // The same game as without the demo.
        RunUntil(now, now + 5000);
        GameKeyDown(KEY_RETURN, now);
        GameKeyDown(KEY_RETURN, now);
        GameKeyUp(now);
        RunUntil(now, now + 8000);
        const PlayState& got = GamePlayState();
        EXPECT_EQ(got.seed, want.seed) << key;
        EXPECT_EQ(got.score, want.score) << key;
        EXPECT_EQ(got.pieceCount, want.pieceCount) << key;
        EXPECT_EQ(got.interval, want.interval) << key;
        for (int32_t i = 0; i < BOARD_CELLS; ++i) {
            ASSERT_EQ(got.board[i].code, want.board[i].code) << "cell " << i << ", key " << key;
        }
        ResetShow();
        StopGame();
        now = 1000;
    }
}

// A demo whose game ends holds its board a moment, then the opening comes back; no ranking was
// entered and no file changed.
TEST_F(Demo, AGameThatEndsReturnsToTheOpening) {
    const std::vector<int64_t> times = InputTimes(LoadGoldenReplay());
    ASSERT_FALSE(times.empty());
    Start();
    const std::map<std::string, std::vector<uint8_t>> files = Snapshot();
    RunUntil(now, now + DEMO_IDLE_MS);
    ASSERT_EQ(ShowingMode(), ShowMode::DEMO);
    const int64_t demoStart = now;
    bool ranking = false;
    while (now < demoStart + times.back()) {
        RunUntil(now, now + 50);
        ranking = ranking || ShowingScreen() == GameScreen::RANKING;
    }
    EXPECT_FALSE(ranking);
    EXPECT_EQ(ShowingScreen(), GameScreen::PLAY) << "the last board held";
    EXPECT_EQ(GamePlayState().score, 550);
    EXPECT_EQ(ShowingMode(), ShowMode::DEMO);
    RunUntil(now, now + DEMO_END_HOLD_MS - 100);
    EXPECT_EQ(ShowingMode(), ShowMode::DEMO);
    RunUntil(now, now + 100);
    EXPECT_EQ(ShowingMode(), ShowMode::NONE);
    EXPECT_EQ(ShowingScreen(), GameScreen::OPENING);
    EXPECT_EQ(Snapshot(), files);
    // And after another 30 s without a key, the demo again.
    RunUntil(now, now + DEMO_IDLE_MS);
    EXPECT_EQ(ShowingMode(), ShowMode::DEMO);
}

// The demo of the difficulty selected is the best replay kept of it, by the score in its name;
// without one that loads, the shipped one.
TEST_F(Demo, TheBestKeptReplayOfTheDifficultyElseTheShippedOne) {
    Replay golden = LoadGoldenReplay();
    // Another game of 中級: the golden one's first inputs on another seed.
    Replay other = golden;
    other.header.seed = 77;
    const std::vector<uint8_t> otherBytes = EncodeReplay(other);
    const std::vector<uint8_t> goldenBytes = EncodeReplay(golden);
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::vector<uint8_t>>> kept;
        uint32_t seed;  // of the game the demo shows
    };
    const std::vector<Case> cases = {
        {"none kept", {}, golden.header.seed},
        {"the highest score",
         {{"replays/normal-90-20261201-000000.krp", goldenBytes},
          {"replays/normal-1200-20261201-000000.krp", otherBytes},
          {"replays/hard-99999-20261201-000000.krp", goldenBytes},
          {"replays/last.krp", goldenBytes}},
         77},
        {"the best one damaged",
         {{"replays/normal-1200-20261201-000000.krp", {1, 2, 3}},
          {"replays/normal-90-20261201-000000.krp", otherBytes}},
         golden.header.seed},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all("replays");
        std::filesystem::create_directory("replays");
        for (const auto& [name, bytes] : c.kept) {
            WriteFileBytes(name, bytes);
        }
        now = 1000;
        Start();
        RunUntil(now, now + DEMO_IDLE_MS - 10);
        ASSERT_EQ(ShowingMode(), ShowMode::NONE);
        RunUntil(now, now + 10);
        ASSERT_EQ(ShowingMode(), ShowMode::DEMO) << c.what;
        EXPECT_EQ(ShownReplay().header.seed, c.seed) << c.what;
        ResetShow();
        StopGame();
    }
}

// --- the shipped demos
// ----------------------------------------------------------------------------

// Each demo replay the build makes verifies, ends its game within a few minutes, and reaches the
// result pinned here: a change of the play field or of the demo player that alters them shows.
TEST_F(ShowTest, ShippedDemosVerifyWithTheirPinnedResults) {
    struct Case {
        int32_t difficulty;
        int32_t score;
        int32_t popped;
        int32_t pieces;
    };
    const Case cases[] = {
        {DIFFICULTY_HARD, 2590, 55, 45},
        {DIFFICULTY_NORMAL, 4310, 79, 65},
        {DIFFICULTY_EASY, 3380, 58, 51},
    };
    for (const Case& c : cases) {
        const std::string path = std::string(KERIMO_ASSET_DIR "/") + DemoReplayName(c.difficulty);
        Replay demo;
        const ReplayLoadResult loaded = LoadReplayFile(path.c_str(), demo);
        ASSERT_EQ(loaded.status, ReplayLoad::OK) << path << ": " << loaded.message;
        EXPECT_EQ(demo.header.difficulty, c.difficulty) << path;
        EXPECT_LT(demo.header.durationMs, 4u * 60 * 1000) << path;
        const ReplayVerdict verdict = VerifyReplay(demo);
        EXPECT_TRUE(verdict.equal) << path << ": " << verdict.problem;
        EXPECT_TRUE(verdict.ended) << path;
        EXPECT_EQ(verdict.score, c.score) << path;
        EXPECT_EQ(verdict.popped, c.popped) << path;
        EXPECT_EQ(verdict.pieces, c.pieces) << path;
    }
}

}  // namespace

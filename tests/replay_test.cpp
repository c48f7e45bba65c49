// Replays: the file format and its loader, the recorder at the way in, the player that feeds a
// replay back in and checks its ticks, and the keeping of replays in the data folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "golden_replay.h"
#include "headless/recording_platform.h"
#include "headless/way_in_player.h"
#include "replay/replay_format.h"
#include "replay/replay_keeping.h"
#include "replay/replay_player.h"
#include "replay/replay_recorder.h"
#include "scenes/game_driver.h"
#include "scenes/virtual_keys.h"
#include "scratch_folder.h"

namespace {

// --- the format ---------------------------------------------------------------------------------

ReplayInput Input(ReplayInputKind kind, int32_t value, uint32_t afterMs) {
    ReplayInput input;
    input.kind = kind;
    input.value = value;
    input.afterMs = afterMs;
    return input;
}

// Every kind of input, runs of every length a tag holds and beyond, keys known and unknown.
Replay SampleReplay() {
    Replay replay;
    ReplayHeader& header = replay.header;
    header.difficulty = DIFFICULTY_EASY;
    header.seed = 0xDEADBEEF;
    std::memcpy(header.name, "\x82\xa0\x82\xc8\x82\xbd", 6);  // あなた
    std::memcpy(header.date, "Thu Dec 17 00:48:07 2026", 24);
    std::memcpy(header.version, "1.0", 3);
    header.score = 123450;
    header.popped = -7;
    header.pieces = 321;
    header.durationMs = 0xFFFFFFFF;
    header.skipMarks[0] = 0x81;                           // the first cell's mark and the eighth's
    header.skipMarks[REPLAY_SKIP_MARKS_SIZE - 1] = 0x80;  // the last cell's
    header.settleFlags = REPLAY_SETTLE_REACTED;
    AppendReplayTicks(replay.inputs, 1);
    replay.inputs.push_back(Input(ReplayInputKind::KEY_DOWN, KEY_DOWN, 0));
    replay.inputs.push_back(Input(ReplayInputKind::KEY_DOWN, KEY_F1, 127));
    replay.inputs.push_back(Input(ReplayInputKind::KEY_DOWN, -5, 128));
    replay.inputs.push_back(Input(ReplayInputKind::KEY_UP, 0, 0xFFFFFFFF));
    AppendReplayTicks(replay.inputs, 300);  // three runs: 128, 128, 44
    replay.inputs.push_back(Input(ReplayInputKind::DEACTIVATE, 0, 16384));
    replay.inputs.push_back(Input(ReplayInputKind::ACTIVATE, 0, 3));
    replay.inputs.push_back(Input(ReplayInputKind::TICK, 0, 1));
    for (int32_t key : {KEY_RETURN, KEY_ESCAPE, KEY_SPACE, KEY_LEFT, KEY_UP, KEY_RIGHT}) {
        replay.inputs.push_back(Input(ReplayInputKind::KEY_DOWN, key, 2));
    }
    return replay;
}

void ExpectSameHeader(const ReplayHeader& a, const ReplayHeader& b) {
    EXPECT_EQ(a.difficulty, b.difficulty);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(0, std::memcmp(a.name, b.name, sizeof a.name));
    EXPECT_EQ(0, std::memcmp(a.date, b.date, sizeof a.date));
    EXPECT_EQ(0, std::memcmp(a.version, b.version, sizeof a.version));
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.popped, b.popped);
    EXPECT_EQ(a.pieces, b.pieces);
    EXPECT_EQ(a.durationMs, b.durationMs);
    EXPECT_EQ(0, std::memcmp(a.skipMarks, b.skipMarks, sizeof a.skipMarks));
    EXPECT_EQ(a.settleFlags, b.settleFlags);
}

TEST(ReplayFormat, RoundTripKeepsEveryFieldAndInput) {
    const Replay sample = SampleReplay();
    const std::vector<uint8_t> bytes = EncodeReplay(sample);
    Replay loaded;
    const ReplayLoadResult result = DecodeReplay(bytes.data(), bytes.size(), loaded);
    ASSERT_EQ(result.status, ReplayLoad::OK) << result.message;
    ExpectSameHeader(loaded.header, sample.header);
    EXPECT_EQ(loaded.header.inputCount, 1u + 4 + 300 + 3 + 6);
    // The runs come back split as a tag holds them; everything else as it was.
    std::vector<ReplayInput> expected;
    for (const ReplayInput& input : sample.inputs) {
        if (input.kind == ReplayInputKind::TICKS && input.value > 128) {
            for (int32_t left = input.value; left > 0; left -= 128) {
                expected.push_back(Input(ReplayInputKind::TICKS, left < 128 ? left : 128, 0));
            }
        } else {
            expected.push_back(input);
        }
    }
    ASSERT_EQ(loaded.inputs.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(loaded.inputs[i].kind, expected[i].kind) << "input " << i;
        EXPECT_EQ(loaded.inputs[i].value, expected[i].value) << "input " << i;
        if (expected[i].kind != ReplayInputKind::TICKS) {
            EXPECT_EQ(loaded.inputs[i].afterMs, expected[i].afterMs) << "input " << i;
        }
    }
    // And once more, byte for byte.
    EXPECT_EQ(EncodeReplay(loaded), bytes);
}

TEST(ReplayFormat, ChecksumIsTheZipOne) {
    const char* text = "123456789";
    EXPECT_EQ(ReplayCrc32(reinterpret_cast<const uint8_t*>(text), 9), 0xCBF43926u);
}

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) {
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// After an edit, the checksum made right again, as someone editing a replay would.
void Reseal(std::vector<uint8_t>& bytes) {
    const size_t body = bytes.size() - REPLAY_CHECKSUM_SIZE;
    Put32(bytes, body, ReplayCrc32(bytes.data(), body));
}

// The good file's header with another input stream of `count` inputs, sealed.
std::vector<uint8_t> WithStream(std::vector<uint8_t> bytes, const std::vector<uint8_t>& stream,
                                uint32_t count) {
    bytes.resize(REPLAY_HEADER_SIZE);
    Put32(bytes, 84, count);
    Put32(bytes, REPLAY_HEADER_SIZE - 4, static_cast<uint32_t>(stream.size()));  // its length
    bytes.insert(bytes.end(), stream.begin(), stream.end());
    bytes.resize(bytes.size() + REPLAY_CHECKSUM_SIZE);
    Reseal(bytes);
    return bytes;
}

TEST(ReplayFormat, DamagedFilesGiveClearErrors) {
    const std::vector<uint8_t> good = EncodeReplay(SampleReplay());
    const size_t streamAt = REPLAY_HEADER_SIZE;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        ReplayLoad status;
        const char* message;  // a part of the message
    };
    auto edited = [&good](auto edit) {
        std::vector<uint8_t> bytes = good;
        edit(bytes);
        return bytes;
    };
    const std::vector<Case> cases = {
        {"empty", {}, ReplayLoad::NOT_A_REPLAY, "not a replay"},
        {"garbage", std::vector<uint8_t>(500, 0x5A), ReplayLoad::NOT_A_REPLAY, "not a replay"},
        {"a ranking file", std::vector<uint8_t>(590, 0x80), ReplayLoad::NOT_A_REPLAY,
         "not a replay"},
        {"magic only", {'K', 'R', 'P', 'L'}, ReplayLoad::TRUNCATED, "truncated"},
        {"cut in the magic", {'K', 'R'}, ReplayLoad::TRUNCATED, "truncated"},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 50),
         ReplayLoad::TRUNCATED, "truncated"},
        {"cut in the inputs", std::vector<uint8_t>(good.begin(), good.begin() + streamAt + 3),
         ReplayLoad::TRUNCATED, "truncated"},
        {"cut in the checksum", std::vector<uint8_t>(good.begin(), good.end() - 1),
         ReplayLoad::TRUNCATED, "truncated"},
        {"a later version", edited([](std::vector<uint8_t>& b) { b[4] = 2; }),
         ReplayLoad::UNKNOWN_VERSION, "version 2"},
        {"huge", edited([](std::vector<uint8_t>& b) { b.resize(REPLAY_FILE_MAX + 1); }),
         ReplayLoad::TOO_LARGE, "too large"},
        {"a byte changed", edited([](std::vector<uint8_t>& b) { b[streamAt] ^= 1; }),
         ReplayLoad::BAD_CHECKSUM, "checksum"},
        {"the checksum changed", edited([](std::vector<uint8_t>& b) { b.back() ^= 0x80; }),
         ReplayLoad::BAD_CHECKSUM, "checksum"},
        {"bytes after the checksum", edited([](std::vector<uint8_t>& b) { b.push_back(0); }),
         ReplayLoad::DAMAGED, "follow"},
        {"an unknown input", edited([](std::vector<uint8_t>& b) {
             b[streamAt] = 0xF0;
             Reseal(b);
         }),
         ReplayLoad::DAMAGED, "unknown kind"},
        {"no such difficulty", edited([](std::vector<uint8_t>& b) {
             b[6] = 3;
             Reseal(b);
         }),
         ReplayLoad::DAMAGED, "difficulty"},
        {"no such state of the settling", edited([](std::vector<uint8_t>& b) {
             b[7] = 4;
             Reseal(b);
         }),
         ReplayLoad::DAMAGED, "settling"},
        {"a wrong input count", edited([](std::vector<uint8_t>& b) {
             b[84] ^= 1;
             Reseal(b);
         }),
         ReplayLoad::DAMAGED, "count"},
        {"a time cut off", edited([](std::vector<uint8_t>& b) {
             // The last input's time made to go on past the end of the inputs.
             b[b.size() - REPLAY_CHECKSUM_SIZE - 1] |= 0x80;
             Reseal(b);
         }),
         ReplayLoad::DAMAGED, "cut off"},
        // Each replay has one way of being written: an edit cannot hide in a second one.
        {"a time in more bytes than it needs", WithStream(good, {0x88, 0x80, 0x00}, 1),
         ReplayLoad::DAMAGED, "overlong"},
        {"a key of play written as another key", WithStream(good, {0x87, 74, 0x00}, 1),
         ReplayLoad::DAMAGED, "the long way"},
        {"a time beyond 32 bits", WithStream(good, {0x88, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F}, 1),
         ReplayLoad::DAMAGED, "overlong"},
        {"an empty game", WithStream(good, {}, 0), ReplayLoad::OK, ""},
    };
    for (const Case& c : cases) {
        Replay loaded = SampleReplay();
        const ReplayLoadResult result = DecodeReplay(c.bytes.data(), c.bytes.size(), loaded);
        EXPECT_EQ(result.status, c.status) << c.what << ": " << result.message;
        EXPECT_NE(std::string(result.message).find(c.message), std::string::npos)
            << c.what << ": " << result.message;
        EXPECT_TRUE(loaded.inputs.empty()) << c.what;
    }
}

// --- recording and playing back -----------------------------------------------------------------

struct RecordedGame {
    Replay replay;
    PlayState state;  // the play field as the game left it
};

// Records games played through the way in by the random player, as kerimo2 would record them.
std::vector<RecordedGame> RecordGames(uint32_t seed, const WayInPlayerStyle& style, size_t count,
                                      int32_t difficulty = DIFFICULTY_NORMAL) {
    std::vector<RecordedGame> games;
    GameStart start;
    start.window = FakeWindow();
    start.difficulty = difficulty;
    start.nowMs = 1000;
    start.recordReplays = true;
    start.writeFiles = false;
    SetGameActive(true, 1000);
    StartGame(start);
    WayInPlayer player(seed, style);
    GameScreen before = ShowingScreen();
    for (int64_t step = 0; games.size() < count && step < 20000000; ++step) {
        ClearRecording();
        const GameScreen after = player.Step();
        if (before == GameScreen::PLAY && after != GameScreen::PLAY) {
            games.push_back({RecordedReplay(), GamePlayState()});
        }
        before = after;
    }
    StopGame();
    return games;
}

// The whole play field: board, coming trio, falling trio, counters and the seed.
void ExpectSamePlayState(const PlayState& got, const PlayState& want, const std::string& where) {
    for (int32_t i = 0; i < BOARD_CELLS; ++i) {
        const Cell& a = got.board[i];
        const Cell& b = want.board[i];
        ASSERT_TRUE(a.code == b.code && a.flown == b.flown && a.moved == b.moved &&
                    a.triggered == b.triggered && a.launched == b.launched)
            << where << ": cell " << i;
    }
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(got.next[i].code, want.next[i].code) << where;
        EXPECT_EQ(got.trio[i].column, want.trio[i].column) << where;
        EXPECT_EQ(got.trio[i].row, want.trio[i].row) << where;
    }
    EXPECT_EQ(got.phase, want.phase) << where;
    EXPECT_EQ(got.interval, want.interval) << where;
    EXPECT_EQ(got.seed, want.seed) << where;
    EXPECT_EQ(got.needSpawn, want.needSpawn) << where;
    EXPECT_EQ(got.paused, want.paused) << where;
    EXPECT_EQ(got.controlsLive, want.controlsLive) << where;
    EXPECT_EQ(got.score, want.score) << where;
    EXPECT_EQ(got.popped, want.popped) << where;
    EXPECT_EQ(got.chain, want.chain) << where;
    EXPECT_EQ(got.pieceCount, want.pieceCount) << where;
    EXPECT_EQ(got.speedUps, want.speedUps) << where;
    EXPECT_EQ(got.fastDrop, want.fastDrop) << where;
}

class ReplayPlaying : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder.Ready()); }
    void TearDown() override { StopGame(); }
    ScratchFolder folder;
};

// Many random games, with pauses, focus changes, late and stalled ticks and ESC, in every
// difficulty: each replay, through the file's bytes, reproduces the whole play field. Verified last
// to first: each on a board another game left.
TEST_F(ReplayPlaying, EveryRecordedGameComesBackWhole) {
    struct Case {
        uint32_t seed;
        int32_t difficulty;
        WayInPlayerStyle style;
    };
    const WayInPlayerStyle calm{};
    WayInPlayerStyle busy;
    busy.keyGapMs = 40;
    WayInPlayerStyle leaving;
    leaving.escapePerMille = 4;
    const Case cases[] = {
        {1, DIFFICULTY_HARD, calm}, {2, DIFFICULTY_NORMAL, calm},    {3, DIFFICULTY_EASY, busy},
        {4, DIFFICULTY_HARD, busy}, {5, DIFFICULTY_NORMAL, leaving}, {6, DIFFICULTY_EASY, calm},
    };
    // What the games went through, so that the cases are known to reach every kind of input.
    int64_t escapes = 0;
    int64_t lateTicks = 0;
    int64_t focusChanges = 0;
    int64_t pauses = 0;
    for (const Case& c : cases) {
        const std::vector<RecordedGame> games = RecordGames(c.seed, c.style, 4, c.difficulty);
        ASSERT_EQ(games.size(), 4u) << "seed " << c.seed;
        for (size_t g = games.size(); g-- > 0;) {
            const std::string where =
                "seed " + std::to_string(c.seed) + " game " + std::to_string(g);
            const std::vector<uint8_t> bytes = EncodeReplay(games[g].replay);
            Replay loaded;
            ASSERT_EQ(DecodeReplay(bytes.data(), bytes.size(), loaded).status, ReplayLoad::OK);
            const ReplayVerdict verdict = VerifyReplay(loaded);
            ASSERT_FALSE(verdict.impossible) << where << ": " << verdict.problem;
            EXPECT_TRUE(verdict.equal) << where;
            EXPECT_TRUE(verdict.ended) << where;
            EXPECT_EQ(verdict.pieces, loaded.header.pieces) << where;
            ExpectSamePlayState(verdict.state, games[g].state, where);
            for (const ReplayInput& input : loaded.inputs) {
                lateTicks += input.kind == ReplayInputKind::TICK ? 1 : 0;
                focusChanges += input.kind == ReplayInputKind::DEACTIVATE ? 1 : 0;
                pauses += input.kind == ReplayInputKind::KEY_DOWN && input.value == KEY_RETURN;
            }
            const ReplayInput& last = loaded.inputs.back();
            escapes += last.kind == ReplayInputKind::KEY_DOWN && last.value == KEY_ESCAPE;
        }
    }
    EXPECT_GT(escapes, 0);
    EXPECT_LT(escapes, 24);
    EXPECT_GT(lateTicks, 0);
    EXPECT_GT(focusChanges, 0);
    EXPECT_GT(pauses, 0);
}

}  // namespace

namespace {

// A new game clears the board but neither the cells' skip marks nor the settling's flags, so a game
// left by ESC in the middle of its settling hands them on to the next. The replay keeps what its
// game took over and its playing begins from that, whatever the scenes hold. (The settling's flags
// change a game only in rare turns, which ReplayKeeping.GamesPlayedKeepTheirReplays meets.)
TEST_F(ReplayPlaying, AGameComesBackWithWhatItTookOver) {
    ReplayHeader carried;
    std::memset(carried.skipMarks, 0xFF, sizeof carried.skipMarks);
    carried.settleFlags = REPLAY_SETTLE_COMPACTED | REPLAY_SETTLE_REACTED;
    GameStart start;
    start.window = FakeWindow();
    start.recordReplays = true;
    start.writeFiles = false;
    SetGameActive(true, 0);
    StartGame(start);
    WayInPlayer player(9, WayInPlayerStyle{});
    CarryOverIntoNextGame(carried);
    StartReplayGame(DIFFICULTY_NORMAL, 4242, player.NowMs());
    while (ShowingScreen() == GameScreen::PLAY) {
        player.Step();
    }
    const Replay recorded = RecordedReplay();
    const PlayState ended = GamePlayState();
    StopGame();
    EXPECT_EQ(0,
              std::memcmp(recorded.header.skipMarks, carried.skipMarks, sizeof carried.skipMarks));
    EXPECT_EQ(recorded.header.settleFlags, carried.settleFlags);

    const std::vector<uint8_t> bytes = EncodeReplay(recorded);
    Replay loaded;
    ASSERT_EQ(DecodeReplay(bytes.data(), bytes.size(), loaded).status, ReplayLoad::OK);
    const ReplayVerdict verdict = VerifyReplay(loaded);
    EXPECT_TRUE(verdict.equal) << verdict.problem;
    ExpectSamePlayState(verdict.state, ended, "what it took over");

    // Begun on a board without the marks, the same inputs give another game.
    Replay noMarks = loaded;
    std::memset(noMarks.header.skipMarks, 0, sizeof noMarks.header.skipMarks);
    const ReplayVerdict other = VerifyReplay(noMarks);
    EXPECT_FALSE(other.equal &&
                 std::memcmp(other.state.board, ended.board, sizeof ended.board) == 0)
        << "the marks made no difference to this game: choose another";
}

// --- the golden replay
// ----------------------------------------------------------------------------

TEST_F(ReplayPlaying, GoldenReplayReachesItsPinnedResult) {
    const Replay golden = LoadGoldenReplay();
    ASSERT_FALSE(golden.inputs.empty());
    EXPECT_EQ(golden.header.difficulty, DIFFICULTY_NORMAL);
    const ReplayVerdict verdict = VerifyReplay(golden);
    EXPECT_FALSE(verdict.impossible) << verdict.problem;
    EXPECT_TRUE(verdict.ended);
    EXPECT_TRUE(verdict.equal);
    EXPECT_EQ(verdict.score, 550);
    EXPECT_EQ(verdict.popped, 7);
    EXPECT_EQ(verdict.pieces, 18);
}

// Inputs the game could not have taken do not verify, whatever result they reach; a result that
// was edited does not either.
TEST_F(ReplayPlaying, ImpossibleInputsAndEditedResultsDoNotVerify) {
    const Replay golden = LoadGoldenReplay();
    ASSERT_FALSE(golden.inputs.empty());
    struct Case {
        const char* what;
        std::vector<ReplayInput> first;  // put before the replay's own inputs
        bool appendKey;                  // a key after the game was over
        int32_t scoreChange;
        const char* problem;  // part of the reason; empty: possible, but not the result recorded
    };
    const Case cases[] = {
        {"a tick before its deadline", {Input(ReplayInputKind::TICK, 0, 5)}, false, 0, "before"},
        {"a tick while inactive",
         {Input(ReplayInputKind::DEACTIVATE, 0, 0), Input(ReplayInputKind::TICK, 0, 5000)},
         false,
         0,
         "not active"},
        {"a run tick while inactive",
         {Input(ReplayInputKind::DEACTIVATE, 0, 0), Input(ReplayInputKind::TICKS, 1, 0)},
         false,
         0,
         "none was due"},
        {"a key while inactive",
         {Input(ReplayInputKind::DEACTIVATE, 0, 0), Input(ReplayInputKind::KEY_DOWN, KEY_LEFT, 1)},
         false,
         0,
         "not active"},
        {"an activation that changed nothing",
         {Input(ReplayInputKind::ACTIVATE, 0, 0)},
         false,
         0,
         "changed nothing"},
        {"a key after the end", {}, true, 0, "after the game was over"},
        {"an edited score", {}, false, 10, ""},
    };
    for (const Case& c : cases) {
        Replay edited = golden;
        edited.inputs.insert(edited.inputs.begin(), c.first.begin(), c.first.end());
        if (c.appendKey) {
            edited.inputs.push_back(Input(ReplayInputKind::KEY_DOWN, KEY_LEFT, 10));
        }
        edited.header.score += c.scoreChange;
        const ReplayVerdict verdict = VerifyReplay(edited);
        EXPECT_FALSE(verdict.equal) << c.what;
        EXPECT_EQ(verdict.impossible, c.problem[0] != '\0') << c.what;
        EXPECT_NE(std::string(verdict.problem).find(c.problem), std::string::npos)
            << c.what << ": " << verdict.problem;
    }
}

}  // namespace

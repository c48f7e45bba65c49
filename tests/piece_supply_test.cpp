#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "headless/board_picture.h"
#include "headless/recorded_calls.h"
#include "headless/recording_platform.h"
#include "playfield/piece_supply.h"
#include "scenes/game_context.h"

namespace {

TEST(Generator, SeedZeroSequence) {
    PlayState state;
    ConstructPlayState(state, 0);
    const int expected[] = {-7, -2, -6, -1, -4, -7, -3, -6, -1, -5, -8, -3};
    for (int code : expected) {
        EXPECT_EQ(NewPieceCode(state), code);
    }
    EXPECT_EQ(state.seed, 12u);
}

// The generator is seeded before every draw, so the pieces of consecutive seeds are linked: the
// complement of the second code is 3 or 4 more than that of the first, modulo 8.
TEST(Generator, ConsecutiveSeedsAreLinked) {
    auto owned = std::make_unique<PlayState>();
    PlayState& state = *owned;
    for (uint32_t start : {0u, 1000000u, 1700000000u, 4294960000u}) {
        state.seed = start;
        int32_t previous = NewPieceCode(state);
        for (int i = 0; i < 20000; ++i) {
            const int32_t code = NewPieceCode(state);
            ASSERT_GE(code, -8);
            ASSERT_LE(code, -1);
            const int32_t step = ((~code) - (~previous) + 8) % 8;
            ASSERT_TRUE(step == 3 || step == 4)
                << "seed " << state.seed - 1 << ": " << previous << " then " << code;
            previous = code;
        }
    }
    // The seed wraps around at 2^32.
    state.seed = 4294967295u;
    NewPieceCode(state);
    EXPECT_EQ(state.seed, 0u);
}

class TrioSupply : public testing::Test {
  protected:
    void SetUp() override {
        gameContext = GameContext{};
        gameContext.mainWindow = FakeWindow();
        ConstructPlayState(state, 0);
        ResetGameState(state);  // next: -7, -2, -6 (seeds 0 to 2)
        state.interval = 1000;
        state.needSpawn = 1;
        state.controlsLive = 0;
        ClearRecording();
    }
    void TearDown() override { gameContext = GameContext{}; }

    void EmptyBoard() {
        for (Cell& cell : state.board) {
            Clear(cell);
        }
    }

    std::unique_ptr<PlayState> owned = std::make_unique<PlayState>();
    PlayState& state = *owned;
};

TEST_F(TrioSupply, SpawnPlacesTheComingTrioInTheTopRowAndDealsThreeNewPieces) {
    StepTrio(state, FakeWindow());

    EXPECT_EQ(BoardPicture(state), NormalizedPicture({
                                       ". . . . . . . .",
                                       ". . . B g G . .",
                                       ". . . . . . . .",
                                       ". . . . . . . .",
                                       ". . . . . . . .",
                                       ". . . . . . . .",
                                       ". . . . . . . .",
                                       ". . . . . . . .",
                                       ". . . . . . . .",
                                       ". . . . . . . .",
                                       ". . . . . . . .",
                                       ". . . . . . . .",
                                   }));
    EXPECT_EQ(state.trio[0], (Position{3, 1}));
    EXPECT_EQ(state.trio[1], (Position{4, 1}));
    EXPECT_EQ(state.trio[2], (Position{5, 1}));
    // Seeds 3 to 5 give the next trio.
    EXPECT_EQ(state.next[0].code, -1);
    EXPECT_EQ(state.next[1].code, -4);
    EXPECT_EQ(state.next[2].code, -7);
    EXPECT_EQ(state.seed, 6u);
    EXPECT_EQ(state.needSpawn, 0);
    EXPECT_EQ(state.controlsLive, 1);
    EXPECT_EQ(state.pieceCount, 1);

    // With no spawn due, the tick lets the trio fall instead.
    StepTrio(state, FakeWindow());
    EXPECT_EQ(BoardPicture(state, 11), NormalizedPicture({
                                           ". . . . . . . .",
                                           ". . . B g G . .",
                                           ". . . . . . . .",
                                           ". . . . . . . .",
                                           ". . . . . . . .",
                                           ". . . . . . . .",
                                           ". . . . . . . .",
                                           ". . . . . . . .",
                                           ". . . . . . . .",
                                           ". . . . . . . .",
                                           ". . . . . . . .",
                                       }));
    EXPECT_EQ(state.trio[1], (Position{4, 2}));
    EXPECT_EQ(state.seed, 6u);
}

TEST_F(TrioSupply, TheEndOfSettlingAlsoCallsForASpawn) {
    state.needSpawn = -1;
    StepTrio(state, FakeWindow());
    EXPECT_EQ(state.needSpawn, 0);
    EXPECT_EQ(state.controlsLive, 1);
    EXPECT_EQ(TokenAt(state, 3, 1), "B");
}

TEST_F(TrioSupply, TheChainIsScoredAtEverySpawn) {
    state.score = 40;
    state.chain = 5;
    SpawnTrio(state, FakeWindow());
    EXPECT_EQ(state.score, 290);
    EXPECT_EQ(state.chain, 0);
}

TEST_F(TrioSupply, AGameOverScoresTheChainFirstAndIsReportedToTheCaller) {
    // The column under the middle spawn cell is full.
    SetBoard(state, {
                        ". . . . . . . .",
                        ". . . . r . . .",
                        ". . . . G . . .",
                        ". . . . b . . .",
                        ". . . . P . . .",
                        ". . . . g . . .",
                        ". . . . B . . .",
                        ". . . . r . . .",
                        ". . . . G . . .",
                        ". . . . p . . .",
                        ". . . . R . . .",
                        ". . b . b . . .",
                    });
    state.score = 120;
    state.popped = 9;
    state.chain = 5;
    state.needSpawn = -1;
    state.interval = 700;
    const std::string boardBefore = BoardPicture(state);

    EXPECT_EQ(StepTrio(state, FakeWindow()), TrioOutcome::GAME_OVER);

    EXPECT_EQ(state.score, 370);
    EXPECT_EQ(state.chain, 0);
    // Ending the game is the play scene's part: the play field neither stops the timer nor hands
    // the result on.
    EXPECT_EQ(RecordedCallsText(), "");
    EXPECT_EQ(gameContext.lastScore, 0);
    EXPECT_EQ(gameContext.currentScene, nullptr);
    // Nothing else of the play field changes.
    EXPECT_EQ(BoardPicture(state), boardBefore);
    EXPECT_EQ(state.next[0].code, -7);
    EXPECT_EQ(state.seed, 3u);
    EXPECT_EQ(state.pieceCount, 0);
    EXPECT_EQ(state.interval, 700);
    EXPECT_EQ(state.needSpawn, -1);
    EXPECT_EQ(state.controlsLive, 0);
}

// Only the three spawn cells decide: the cells beside them and the hidden row above do not.
TEST_F(TrioSupply, OnlyAPieceInASpawnCellEndsTheGame) {
    struct Case {
        Position piece;
        bool ends;
    };
    const Case cases[] = {
        {{2, 1}, false}, {{6, 1}, false}, {{3, 1}, true},  {{4, 1}, true},  {{5, 1}, true},
        {{3, 0}, false}, {{4, 0}, false}, {{5, 0}, false}, {{4, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "piece at " << c.piece);
        SetUp();
        SetCell(state, c.piece.column, c.piece.row, "p");

        const TrioOutcome outcome = SpawnTrio(state, FakeWindow());

        EXPECT_EQ(outcome, c.ends ? TrioOutcome::GAME_OVER : TrioOutcome::PLAYING);
        EXPECT_EQ(state.controlsLive, c.ends ? 0 : 1);
        EXPECT_EQ(TokenAt(state, c.piece.column, c.piece.row), "p");
        if (!c.ends) {
            EXPECT_EQ(TokenAt(state, 3, 1), "B");
            EXPECT_EQ(TokenAt(state, 4, 1), "g");
            EXPECT_EQ(TokenAt(state, 5, 1), "G");
        }
    }
}

// Each of the three pieces restarts the timer with the interval cut so far; at a flask the
// give-back comes before the timer is armed.
TEST_F(TrioSupply, EverySpawnRestartsTheTimerThreeTimes) {
    struct Case {
        int32_t interval;
        int32_t pieceCount;
        int32_t speedUps;
        const char* calls;
    };
    const Case cases[] = {
        {1000, 0, 0, "kill arm(996) kill arm(992) kill arm(988)"},
        {412, 49, 147, "kill arm(852) kill arm(848) kill arm(844)"},
        {48, 3, 113, "kill arm(48) kill arm(48) kill arm(48)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls);
        SetUp();
        state.interval = c.interval;
        state.pieceCount = c.pieceCount;
        state.speedUps = c.speedUps;
        SpawnTrio(state, FakeWindow());
        EXPECT_EQ(RecordedCallsText(), c.calls);
    }
}

// Whole games of spawns, the board emptied after each so that the game never ends.
TEST_F(TrioSupply, PaceOverAGame) {
    struct Checkpoint {
        int32_t startInterval;
        int trio;
        int32_t interval;
        int32_t speedUps;
    };
    const Checkpoint checkpoints[] = {
        // difficulty 1
        {1000, 1, 988, 3},
        {1000, 2, 976, 6},
        {1000, 49, 412, 147},
        {1000, 50, 844, 2},
        {1000, 100, 694, 2},
        // difficulty 0: the cuts stop at 48 ms, reached during trio 38
        {500, 37, 56, 111},
        {500, 38, 48, 113},
        {500, 49, 48, 113},
        {500, 50, 379, 2},
        // difficulty 2
        {2000, 49, 1412, 147},
        {2000, 50, 1844, 2},
        // cuts are made only from 50 ms up, so the interval never goes below 46 ms
        {50, 1, 46, 1},
        {54, 1, 46, 2},
        {49, 1, 49, 0},
    };
    for (const Checkpoint& checkpoint : checkpoints) {
        SCOPED_TRACE(testing::Message()
                     << "start " << checkpoint.startInterval << " ms, trio " << checkpoint.trio);
        SetUp();
        state.interval = checkpoint.startInterval;
        for (int trio = 1; trio <= checkpoint.trio; ++trio) {
            SpawnTrio(state, FakeWindow());
            ASSERT_EQ(state.controlsLive, 1);
            EXPECT_GE(state.interval, 46);
            EmptyBoard();
            state.needSpawn = -1;
        }
        EXPECT_EQ(state.interval, checkpoint.interval);
        EXPECT_EQ(state.speedUps, checkpoint.speedUps);
    }
}

// Every 50th trio deals a flask into next[0] in place of a drawn piece; the trio after it carries
// the flask at column 3. The seed advances all the same.
TEST_F(TrioSupply, AFlaskEveryFiftyTrios) {
    for (int trio = 1; trio <= 101; ++trio) {
        SCOPED_TRACE(testing::Message() << "trio " << trio);
        const int32_t comingLeft = state.next[0].code;
        const int32_t comingMiddle = state.next[1].code;
        const int32_t comingRight = state.next[2].code;

        SpawnTrio(state, FakeWindow());

        EXPECT_EQ(state.board[CellIndex(3, 1)].code, comingLeft);
        EXPECT_EQ(state.board[CellIndex(4, 1)].code, comingMiddle);
        EXPECT_EQ(state.board[CellIndex(5, 1)].code, comingRight);
        EXPECT_EQ(comingLeft == CODE_FLASK, trio == 51 || trio == 101);
        EXPECT_NE(comingMiddle, CODE_FLASK);
        EXPECT_NE(comingRight, CODE_FLASK);
        EXPECT_EQ(state.next[0].code == CODE_FLASK, trio % 50 == 0);
        for (int i = 1; i < 3; ++i) {
            EXPECT_GE(state.next[i].code, -8);
            EXPECT_LE(state.next[i].code, -1);
        }
        EXPECT_EQ(state.pieceCount, trio % 50);
        EXPECT_EQ(state.seed, 3u + 3u * static_cast<uint32_t>(trio));
        EmptyBoard();
        state.needSpawn = -1;
    }
}

}  // namespace

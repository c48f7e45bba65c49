// The settling cycle: compaction steps and reaction passes, one per tick, until the board is still.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "headless/board_picture.h"
#include "headless/recorded_calls.h"
#include "headless/recording_platform.h"
#include "playfield/settling.h"

namespace {

// A board just after a landing: settling phase, no spawn due, settle flags as at a normal start.
class Settling : public testing::Test {
  protected:
    void SetUp() override {
        ConstructPlayState(state, 0);
        state.phase = PHASE_SETTLING;
        state.needSpawn = 0;
        state.paused = 0;
        state.controlsLive = 0;
        state.interval = 640;
        settleFlags = SettleFlags{};
        ClearRecording();
    }
    void TearDown() override { settleFlags = SettleFlags{}; }

    std::unique_ptr<PlayState> owned = std::make_unique<PlayState>();
    PlayState& state = *owned;
};

// One step lets every piece above a gap fall one row, flasks and balloons included; the floor row
// never moves.
TEST_F(Settling, CompactStep) {
    struct Case {
        const char* name;
        std::initializer_list<const char*> before;
        std::initializer_list<const char*> after;
        int32_t result;
    };
    const Case cases[] = {
        {"nothing above a gap",
         {
             ". . . . . . . .",
             ". g . . . . F .",
             ". B . p . . b .",
             "b R G P . . r R",
         },
         {
             ". . . . . . . .",
             ". g . . . . F .",
             ". B . p . . b .",
             "b R G P . . r R",
         },
         1},
        {"a stack of four over one gap drops by one row",
         {
             ". . r . . . . .",
             ". . B . . . . .",
             ". . F . . . . .",
             ". . g . . . . .",
             ". . . . . . . .",
         },
         {
             ". . . . . . . .",
             ". . r . . . . .",
             ". . B . . . . .",
             ". . F . . . . .",
             ". . g . . . . .",
         },
         0},
        {"a three-row gap closes by one row per step",
         {
             ". . . . . P . .",
             ". . . . . b . .",
             ". . . . . . . .",
             ". . . . . . . .",
             ". . . . . . . .",
         },
         {
             ". . . . . . . .",
             ". . . . . P . .",
             ". . . . . b . .",
             ". . . . . . . .",
             ". . . . . . . .",
         },
         0},
        {"pieces over a gap inside a column",
         {
             "g . . . . . . r",
             "F . . . . . . .",
             ". . . . . . . B",
             "G . . . . . . .",
             "r . . . . . . b",
         },
         {
             ". . . . . . . .",
             "g . . . . . . r",
             "F . . . . . . .",
             "G . . . . . . B",
             "r . . . . . . b",
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        SetBoard(state, c.before);
        const int rows = static_cast<int>(c.before.size());

        EXPECT_EQ(CompactStep(state), c.result);
        EXPECT_EQ(BoardPicture(state, rows), NormalizedPicture(c.after));
    }
}

TEST_F(Settling, AGapOfNRowsTakesNSteps) {
    SetBoard(state, {
                        ". . . . . p . .",
                        ". . . . . G . .",
                        ". . . . . . . .",
                        ". . b . . . . .",
                        ". . . . . . . .",
                    });
    EXPECT_EQ(CompactStep(state), 0);
    EXPECT_EQ(CompactStep(state), 0);
    EXPECT_EQ(CompactStep(state), 0);
    EXPECT_EQ(BoardPicture(state, 5), NormalizedPicture({
                                          ". . . . . . . .",
                                          ". . . . . . . .",
                                          ". . . . . . . .",
                                          ". . . . . p . .",
                                          ". . b . . G . .",
                                      }));
    EXPECT_EQ(CompactStep(state), 1);
}

// The hidden row takes part like any other.
TEST_F(Settling, APieceInTheHiddenRowDropsIntoTheTopRow) {
    SetBoard(state, {
                        ". . . . b . . .",
                        ". . . . . . . .",
                        ". . . . r . . .",
                        ". . . . B . . .",
                        ". . . . g . . .",
                        ". . . . G . . .",
                        ". . . . p . . .",
                        ". . . . P . . .",
                        ". . . . r . . .",
                        ". . . . R . . .",
                        ". . . . b . . .",
                        ". . . . B . . .",
                    });
    EXPECT_EQ(CompactStep(state), 0);
    EXPECT_EQ(TokenAt(state, 4, 0), ".");
    EXPECT_EQ(TokenAt(state, 4, 1), "b");
    EXPECT_EQ(CompactStep(state), 1);
}

// Only the code falls: the cell left behind is cleared and keeps its mark, and the cell below
// keeps its own mark.
TEST_F(Settling, CompactionMovesOnlyTheCode) {
    SetBoard(state, {
                        ". r . . . . b .",
                        ". . . . . . . .",
                        ". G . . . . R .",
                    });
    Cell& leftSource = state.board[CellIndex(1, 9)];
    leftSource.moved = 1;
    leftSource.flown = 2;
    leftSource.launched = 1;
    state.board[CellIndex(6, 10)].moved = 1;

    EXPECT_EQ(CompactStep(state), 0);

    EXPECT_EQ(BoardPicture(state, 3), NormalizedPicture({
                                          ". . . . . . . .",
                                          ". r . . . . b .",
                                          ". G . . . . R .",
                                      }));
    EXPECT_EQ(CellsWith(state, &Cell::moved), "(1,9):1 (6,10):1");
    EXPECT_EQ(CellsWith(state, &Cell::flown), "");
    EXPECT_EQ(CellsWith(state, &Cell::launched), "");
}

// One tick from each state of the cycle: the flags afterwards, and whether settling ended.
TEST_F(Settling, SettleTickStates) {
    struct Case {
        const char* name;
        SettleFlags before;
        std::initializer_list<const char*> board;
        std::initializer_list<const char*> boardAfter;
        SettleFlags after;
        bool settled;
    };
    const Case cases[] = {
        {"compacting, something falls",
         {0, 0},
         {
             ". . . . . . . .",
             ". . g . . . . .",
             ". . . . . . r .",
         },
         {
             ". . . . . . . .",
             ". . . . . . . .",
             ". . g . . . r .",
         },
         {0, 0},
         false},
        {"compacting, nothing falls, the pass in the same tick strikes",
         {0, 0},
         {
             ". . . . . . . .",
             ". . r . . . . .",
             ". . R . . . . .",
         },
         {
             ". . . . . . . .",
             ". . r . . . . .",
             ". . R . . . . .",
         },
         {1, 1},
         false},
        {"compacting, nothing falls, the pass is quiet: settled",
         {0, 0},
         {
             ". . . . . . . .",
             ". . r . . . . .",
             ". . B . . . . .",
         },
         {
             ". . . . . . . .",
             ". . r . . . . .",
             ". . B . . . . .",
         },
         {0, 0},
         true},
        {"reacting, the pass is active; nothing is compacted",
         {1, 1},
         {
             ". b . . . . . .",
             ". . . . . 8g . .",
             ". . . . . B . .",
         },
         {
             ". b . . . 8g . .",
             ". . . . . . . .",
             ". . . . . B . .",
         },
         {1, 1},
         false},
        {"reacting, the pass is quiet: the flags are cleared and nothing else happens",
         {1, 1},
         {
             ". b . . . . . .",
             ". . . . . . . .",
             ". . . . . B . .",
         },
         {
             ". b . . . . . .",
             ". . . . . . . .",
             ". . . . . B . .",
         },
         {0, 0},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        SetBoard(state, c.board);
        settleFlags = c.before;

        SettleTick(state, FakeWindow());

        EXPECT_EQ(BoardPicture(state, 3), NormalizedPicture(c.boardAfter));
        EXPECT_EQ(settleFlags.compacted, c.after.compacted);
        EXPECT_EQ(settleFlags.reacted, c.after.reacted);
        EXPECT_EQ(state.phase, c.settled ? PHASE_FALLING : PHASE_SETTLING);
        EXPECT_EQ(state.needSpawn, c.settled ? -1 : 0);
        EXPECT_EQ(RecordedCallsText(), c.settled ? "kill arm(640)" : "");
    }
}

// A lying trio lands with its left piece on a stack and three free rows under the other two. The
// two hanging pieces drop one row per tick; in tick 4 nothing falls and the first pass runs in
// that same tick (here: the red pin now on the red balloon strikes).
TEST_F(Settling, AHangingTrioDropsOneRowPerTickThenTheFirstPassRunsInTheSameTick) {
    SetBoard(state, {
                        ". . . b r B . .",
                        ". . . p . . . .",
                        ". . . G . . . .",
                        ". . . P . . . .",
                        ". . . b R g . .",
                    });
    struct Tick {
        std::initializer_list<const char*> board;
        int32_t chain;
        SettleFlags flags;
    };
    const Tick ticks[] = {
        {{
             ". . . b . . . .",
             ". . . p r B . .",
             ". . . G . . . .",
             ". . . P . . . .",
             ". . . b R g . .",
         },
         0,
         {0, 0}},
        {{
             ". . . b . . . .",
             ". . . p . . . .",
             ". . . G r B . .",
             ". . . P . . . .",
             ". . . b R g . .",
         },
         0,
         {0, 0}},
        {{
             ". . . b . . . .",
             ". . . p . . . .",
             ". . . G . . . .",
             ". . . P r B . .",
             ". . . b R g . .",
         },
         0,
         {0, 0}},
        {{
             ". . . b . . . .",
             ". . . p . . . .",
             ". . . G . . . .",
             ". . . P r B . .",
             ". . . b R g . .",
         },
         1,
         {1, 1}},
    };
    int tickNumber = 0;
    for (const Tick& tick : ticks) {
        ++tickNumber;
        SCOPED_TRACE(testing::Message() << "tick " << tickNumber);
        SettleTick(state, FakeWindow());
        EXPECT_EQ(BoardPicture(state, 5), NormalizedPicture(tick.board));
        EXPECT_EQ(state.chain, tick.chain);
        EXPECT_EQ(settleFlags.compacted, tick.flags.compacted);
        EXPECT_EQ(settleFlags.reacted, tick.flags.reacted);
        EXPECT_EQ(state.phase, PHASE_SETTLING);
    }
    EXPECT_EQ(CellsWith(state, &Cell::triggered), "(4,11):1");
    EXPECT_EQ(RecordedCallsText(), "");
}

// The flags belong to the program, not to a game: a game left while its board was reacting hands
// them on, and the new game's first settle tick runs a pass before any compaction step.
TEST_F(Settling, FlagsOutliveAnAbandonedGame) {
    SetBoard(state, {
                        ". . . . . . . .",
                        ". . . . g . . .",
                        ". . . . G . . .",
                    });
    SettleTick(state, FakeWindow());  // the pin strikes: the board is reacting
    ASSERT_EQ(settleFlags.compacted, 1);
    ASSERT_EQ(settleFlags.reacted, 1);

    // The player leaves; a new game starts and its first trio lands over a gap.
    ResetGameState(state);
    state.phase = PHASE_SETTLING;
    SetBoard(state, {
                        ". . b g p . . .",
                        ". . . . . . . .",
                        ". . . . . . . .",
                    });

    SettleTick(state, FakeWindow());
    // A quiet pass, not a compaction step: the flags are cleared and nothing has fallen.
    EXPECT_EQ(BoardPicture(state, 3), NormalizedPicture({
                                          ". . b g p . . .",
                                          ". . . . . . . .",
                                          ". . . . . . . .",
                                      }));
    EXPECT_EQ(settleFlags.compacted, 0);
    EXPECT_EQ(settleFlags.reacted, 0);
    EXPECT_EQ(state.phase, PHASE_SETTLING);

    // From there on the cycle runs as usual.
    SettleTick(state, FakeWindow());
    EXPECT_EQ(BoardPicture(state, 3), NormalizedPicture({
                                          ". . . . . . . .",
                                          ". . b g p . . .",
                                          ". . . . . . . .",
                                      }));
}

}  // namespace

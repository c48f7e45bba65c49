// The cell record, the code space and its rules, the board's screen geometry, and the reset that
// starts every game.
#include <gtest/gtest.h>

#include <memory>

#include "headless/board_picture.h"
#include "playfield/piece_supply.h"
#include "playfield/play_state.h"
#include "scenes/game_context.h"

namespace {

TEST(Cell, ClearEmptiesTheContentButKeepsTheSkipMarkAndThePosition) {
    Cell cell;
    cell.code = FLY_RIGHT + COLOR_BLUE;
    cell.flown = 2;
    cell.moved = 1;
    cell.triggered = 1;
    cell.launched = 1;
    cell.x = 60;
    cell.y = 100;

    Clear(cell);

    EXPECT_EQ(cell.code, 0);
    EXPECT_EQ(cell.flown, 0);
    EXPECT_EQ(cell.triggered, 0);
    EXPECT_EQ(cell.launched, 0);
    EXPECT_EQ(cell.moved, 1);
    EXPECT_EQ(cell.x, 60);
    EXPECT_EQ(cell.y, 100);
}

// How every code sorts: AND 240 gives 0 (empty, flask, pop), the direction, or 240 (resting
// piece); AND 244 is 244 exactly for resting pins; a pin's colour and its partner balloon.
TEST(Cell, CodeRules) {
    struct Case {
        int32_t code;
        int32_t sort;  // code AND 240
        bool restingPin;
        bool balloon;
        bool flyingPin;
        int32_t color;    // 0 where the code has none
        int32_t partner;  // partner balloon of a pin, 0 for anything else
        int32_t atRest;   // a flying pin that comes to rest, 0 for anything else
    };
    const Case cases[] = {
        {0, 0, false, false, false, 0, 0, 0},
        {1, 0, false, false, false, 0, 0, 0},
        {2, 0, false, false, false, 0, 0, 0},
        {-1, 240, true, false, false, 1, -5, 0},
        {-2, 240, true, false, false, 2, -6, 0},
        {-3, 240, true, false, false, 3, -7, 0},
        {-4, 240, true, false, false, 4, -8, 0},
        {-5, 240, false, true, false, 1, 0, 0},
        {-8, 240, false, true, false, 4, 0, 0},
        {17, 16, false, false, true, 1, -5, -1},    // FLY_UP + red
        {34, 32, false, false, true, 2, -6, -2},    // FLY_UP_LEFT + green
        {51, 48, false, false, true, 3, -7, -3},    // FLY_LEFT + blue
        {68, 64, false, false, true, 4, -8, -4},    // FLY_DOWN_LEFT + purple
        {81, 80, false, false, true, 1, -5, -1},    // FLY_UP_RIGHT + red
        {99, 96, false, false, true, 3, -7, -3},    // FLY_RIGHT + blue
        {116, 112, false, false, true, 4, -8, -4},  // FLY_DOWN_RIGHT + purple
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code);
        EXPECT_EQ(c.code & DIRECTION_MASK, c.sort);
        EXPECT_EQ(IsRestingPin(c.code), c.restingPin);
        EXPECT_EQ((c.code & 244) == 244, c.restingPin);
        EXPECT_EQ(IsBalloon(c.code), c.balloon);
        EXPECT_EQ(IsFlyingPin(c.code), c.flyingPin);
        if (c.restingPin) {
            EXPECT_EQ(-c.code, c.color);
            EXPECT_EQ(PartnerOfRestingPin(c.code), c.partner);
            EXPECT_EQ(PartnerOfColor(-c.code), c.partner);
        }
        if (c.balloon) {
            EXPECT_EQ(-c.code - 4, c.color);
        }
        if (c.flyingPin) {
            EXPECT_EQ(c.code & COLOR_MASK, c.color);
            EXPECT_EQ(PartnerOfColor(c.code & COLOR_MASK), c.partner);
            EXPECT_EQ(-(c.code & COLOR_MASK), c.atRest);
            // Setting the resting pin flying again gives the same code back.
            EXPECT_EQ(-c.atRest | (c.code & DIRECTION_MASK), c.code);
        }
    }
}

// The code space is closed: 0, 1, 2, -1 to -8 and direction + colour, nothing else.
TEST(Cell, OnlyTheListedCodesAreValid) {
    for (int32_t code = -300; code <= 300; ++code) {
        const int32_t direction = code & DIRECTION_MASK;
        const int32_t color = code & COLOR_MASK;
        const bool flying = code > 0 && direction >= 16 && direction <= 112 && color >= 1 &&
                            color <= 4 && code == direction + color;
        const bool expected = (code >= -8 && code <= 2) || flying;
        EXPECT_EQ(IsValidCode(code), expected) << "code " << code;
    }
}

TEST(PlayStateConstruction, PlacesEveryTileOnTheScreen) {
    auto owned = std::make_unique<PlayState>();
    PlayState& state = *owned;
    ConstructPlayState(state, 1234567);

    // The hidden row is never drawn: its cells keep x = y = 0.
    for (int column = 0; column < BOARD_COLUMNS; ++column) {
        const Cell& cell = state.board[CellIndex(column, 0)];
        EXPECT_EQ(cell.x, 0) << "column " << column;
        EXPECT_EQ(cell.y, 0) << "column " << column;
    }
    struct Corner {
        int column;
        int row;
        int x;
        int y;
    };
    const Corner corners[] = {{0, 1, 20, 20}, {7, 1, 300, 20}, {0, 11, 20, 420}, {7, 11, 300, 420}};
    for (const Corner& corner : corners) {
        const Cell& cell = state.board[CellIndex(corner.column, corner.row)];
        EXPECT_EQ(cell.x, corner.x) << Position{corner.column, corner.row};
        EXPECT_EQ(cell.y, corner.y) << Position{corner.column, corner.row};
    }
    for (int column = 0; column < BOARD_COLUMNS; ++column) {
        for (int row = 1; row < BOARD_ROWS; ++row) {
            const Cell& cell = state.board[CellIndex(column, row)];
            EXPECT_EQ(cell.x, 20 + 40 * column) << Position{column, row};
            EXPECT_EQ(cell.y, 20 + 40 * (row - 1)) << Position{column, row};
        }
    }
    const int nextX[] = {370, 410, 450};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(state.next[i].x, nextX[i]);
        EXPECT_EQ(state.next[i].y, 40);
    }
}

TEST(PlayStateConstruction, StartsEmptyPausedAndWaitingForASpawn) {
    auto owned = std::make_unique<PlayState>();
    PlayState& state = *owned;
    state.board[CellIndex(2, 5)].code = -3;
    state.board[CellIndex(2, 5)].moved = 1;

    ConstructPlayState(state, 1234567);

    EXPECT_EQ(state.seed, 1234567u);
    EXPECT_EQ(state.phase, 0);
    EXPECT_EQ(state.needSpawn, 1);
    EXPECT_EQ(state.paused, -1);
    EXPECT_EQ(BoardPicture(state), BoardPicture(PlayState{}));
    for (int32_t Cell::*field : {&Cell::flown, &Cell::moved, &Cell::triggered, &Cell::launched}) {
        EXPECT_EQ(CellsWith(state, field), "");
    }
    for (const Cell& cell : state.next) {
        EXPECT_EQ(cell.code, 0);
    }
}

class GameReset : public testing::Test {
  protected:
    void SetUp() override {
        gameContext = GameContext{};
        ConstructPlayState(state, 0);
    }
    void TearDown() override { gameContext = GameContext{}; }

    std::unique_ptr<PlayState> owned = std::make_unique<PlayState>();
    PlayState& state = *owned;
};

TEST_F(GameReset, EmptiesTheBoardAndCountersAndDealsTheComingTrio) {
    // The end of an earlier game: pieces everywhere, flights and strikes under way, a result.
    SetBoard(state, {
                        ". . . 8r . . . .",
                        ". . F  g . . . .",
                        "b R 3g G . * . .",
                    });
    state.board[CellIndex(3, 9)].flown = 2;
    state.board[CellIndex(2, 11)].launched = 1;
    state.board[CellIndex(3, 11)].triggered = 1;
    state.board[CellIndex(5, 11)].triggered = 1;
    state.board[CellIndex(6, 4)].moved = 1;  // an empty cell can carry a mark too
    state.board[CellIndex(3, 10)].moved = 1;
    state.fastDrop = 1;
    state.popped = 7;
    state.score = 990;
    state.chain = 4;
    state.pieceCount = 31;
    state.speedUps = 93;
    state.phase = PHASE_SETTLING;
    state.trio[0] = Position{3, 9};
    state.trio[1] = Position{3, 10};
    state.trio[2] = Position{3, 11};

    ResetGameState(state);

    EXPECT_EQ(state.fastDrop, 0);
    EXPECT_EQ(state.popped, 0);
    EXPECT_EQ(state.score, 0);
    EXPECT_EQ(state.chain, 0);
    EXPECT_EQ(state.pieceCount, 0);
    EXPECT_EQ(state.speedUps, 0);
    EXPECT_EQ(state.phase, 0);
    EXPECT_EQ(BoardPicture(state), BoardPicture(PlayState{}));
    EXPECT_EQ(CellsWith(state, &Cell::flown), "");
    EXPECT_EQ(CellsWith(state, &Cell::triggered), "");
    EXPECT_EQ(CellsWith(state, &Cell::launched), "");
    // A mark left by an abandoned settling makes the new game's first pass skip that cell once.
    EXPECT_EQ(CellsWith(state, &Cell::moved), "(3,10):1 (6,4):1");
    // The trio's stale positions are not reset; the first spawn sets them.
    EXPECT_EQ(state.trio[2], (Position{3, 11}));
    // Seeds 0, 1, 2 give -7, -2, -6.
    EXPECT_EQ(state.next[0].code, -7);
    EXPECT_EQ(state.next[1].code, -2);
    EXPECT_EQ(state.next[2].code, -6);
    EXPECT_EQ(state.next[0].x, 370);
    EXPECT_EQ(state.next[2].y, 40);
}

TEST_F(GameReset, TheSeedRunsOnFromGameToGame) {
    ResetGameState(state);
    EXPECT_EQ(state.seed, 3u);
    ResetGameState(state);
    // Seeds 3, 4, 5 give -1, -4, -7: the second game continues the sequence.
    EXPECT_EQ(state.seed, 6u);
    EXPECT_EQ(state.next[0].code, -1);
    EXPECT_EQ(state.next[1].code, -4);
    EXPECT_EQ(state.next[2].code, -7);
}

TEST_F(GameReset, DealsOnlyPieceCodes) {
    for (uint32_t seed : {0u, 77u, 1700000000u, 4294967294u}) {
        state.seed = seed;
        ResetGameState(state);
        for (const Cell& cell : state.next) {
            EXPECT_GE(cell.code, -8) << "seed " << seed;
            EXPECT_LE(cell.code, -1) << "seed " << seed;
        }
        EXPECT_EQ(state.seed, seed + 3u);
    }
}

}  // namespace

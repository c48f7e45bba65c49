// Steering the falling trio: quarter turns with wall kicks, shifts, the fall and the landing.
// Throughout, trio[0] is a red pin (r), trio[1] a green pin (g) and trio[2] a blue pin (b), so a
// board picture shows where each piece went; other pieces in the way are purple pins (p).
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>

#include "headless/board_picture.h"
#include "headless/recorded_calls.h"
#include "headless/recording_platform.h"
#include "playfield/trio_control.h"

namespace {

using Trio = Position[3];

std::string TrioText(const Position (&trio)[3]) {
    std::ostringstream text;
    text << trio[0] << " " << trio[1] << " " << trio[2];
    return text.str();
}

// A board holding only the three pieces of a trio at `at` and purple pins at `blockers`.
std::string PictureWith(const Position (&at)[3], std::initializer_list<Position> blockers = {}) {
    auto owned = std::make_unique<PlayState>();
    const char* tokens[] = {"r", "g", "b"};
    for (int i = 0; i < 3; ++i) {
        SetCell(*owned, at[i].column, at[i].row, tokens[i]);
    }
    for (const Position& blocker : blockers) {
        SetCell(*owned, blocker.column, blocker.row, "p");
    }
    return BoardPicture(*owned);
}

class TrioControl : public testing::Test {
  protected:
    void SetUp() override {
        ConstructPlayState(state, 0);
        state.phase = PHASE_FALLING;
        state.controlsLive = 1;
        state.needSpawn = 0;
        state.interval = 800;
        ClearRecording();
    }

    void Place(const Position (&at)[3], std::initializer_list<Position> blockers = {}) {
        SetUp();
        const char* tokens[] = {"r", "g", "b"};
        for (int i = 0; i < 3; ++i) {
            state.trio[i] = at[i];
            SetCell(state, at[i].column, at[i].row, tokens[i]);
        }
        for (const Position& blocker : blockers) {
            SetCell(state, blocker.column, blocker.row, "p");
        }
    }

    // The trio and the board are exactly as given.
    void ExpectTrio(const Position (&at)[3], std::initializer_list<Position> blockers = {}) {
        EXPECT_EQ(TrioText(state.trio), TrioText(at));
        EXPECT_EQ(BoardPicture(state), PictureWith(at, blockers));
    }

    std::unique_ptr<PlayState> owned = std::make_unique<PlayState>();
    PlayState& state = *owned;
};

// Every case of the turn, in both senses, as changes of (column, row) of trio[0], trio[1] and
// trio[2]. At a wall the whole trio also moves one column away from it.
TEST_F(TrioControl, RotationTable) {
    struct Case {
        const char* name;
        Trio before;
        Trio clockwise;         // changes for d = 0
        Trio counterClockwise;  // changes for d = 1
    };
    const Case cases[] = {
        {"left wall, trio[0] above",
         {{0, 4}, {0, 5}, {0, 6}},
         {{2, 1}, {1, 0}, {0, -1}},
         {{0, 1}, {1, 0}, {2, -1}}},
        {"left wall, trio[0] below",
         {{0, 7}, {0, 6}, {0, 5}},
         {{0, -1}, {1, 0}, {2, 1}},
         {{2, -1}, {1, 0}, {0, 1}}},
        {"right wall, trio[0] above (top visible row)",
         {{7, 0}, {7, 1}, {7, 2}},
         {{0, 1}, {-1, 0}, {-2, -1}},
         {{-2, 1}, {-1, 0}, {0, -1}}},
        {"right wall, trio[0] below",
         {{7, 10}, {7, 9}, {7, 8}},
         {{-2, -1}, {-1, 0}, {0, 1}},
         {{0, -1}, {-1, 0}, {-2, 1}}},
        {"lying, trio[0] left, middle in column 1",
         {{0, 3}, {1, 3}, {2, 3}},
         {{1, -1}, {0, 0}, {-1, 1}},
         {{1, 1}, {0, 0}, {-1, -1}}},
        {"lying, trio[0] right, middle in column 6",
         {{7, 9}, {6, 9}, {5, 9}},
         {{-1, 1}, {0, 0}, {1, -1}},
         {{-1, -1}, {0, 0}, {1, 1}}},
        {"upright, trio[0] above, middle in column 6",
         {{6, 4}, {6, 5}, {6, 6}},
         {{1, 1}, {0, 0}, {-1, -1}},
         {{-1, 1}, {0, 0}, {1, -1}}},
        {"upright, trio[0] below, middle in column 1",
         {{1, 10}, {1, 9}, {1, 8}},
         {{-1, -1}, {0, 0}, {1, 1}},
         {{1, -1}, {0, 0}, {-1, 1}}},
    };
    for (const Case& c : cases) {
        for (int32_t sense : {TURN_CLOCKWISE, TURN_COUNTER_CLOCKWISE}) {
            SCOPED_TRACE(testing::Message() << c.name << ", d = " << sense);
            const Trio& change = sense == TURN_CLOCKWISE ? c.clockwise : c.counterClockwise;
            Trio after;
            for (int i = 0; i < 3; ++i) {
                after[i] = Position{c.before[i].column + change[i].column,
                                    c.before[i].row + change[i].row};
            }
            Place(c.before);

            Rotate(state, sense);

            ExpectTrio(after);
        }
    }
}

// A vertical trio against a wall turns away from it; turning back leaves it upright one column
// away from the wall, not where it started.
TEST_F(TrioControl, WallKicks) {
    struct Case {
        const char* name;
        Trio start;
        int32_t first;
        Trio afterFirst;
        int32_t second;
        Trio afterSecond;
    };
    const Case cases[] = {
        {"column 0",
         {{0, 4}, {0, 5}, {0, 6}},
         TURN_CLOCKWISE,
         {{2, 5}, {1, 5}, {0, 5}},
         TURN_COUNTER_CLOCKWISE,
         {{1, 4}, {1, 5}, {1, 6}}},
        {"column 7",
         {{7, 4}, {7, 5}, {7, 6}},
         TURN_COUNTER_CLOCKWISE,
         {{5, 5}, {6, 5}, {7, 5}},
         TURN_CLOCKWISE,
         {{6, 4}, {6, 5}, {6, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place(c.start);
        Rotate(state, c.first);
        ExpectTrio(c.afterFirst);
        Rotate(state, c.second);
        ExpectTrio(c.afterSecond);
    }
}

// A turn tests exactly two cells; if either is taken the turn is silently refused. A trio whose
// middle lies in the bottom row cannot turn at all.
TEST_F(TrioControl, RefusedTurns) {
    struct Case {
        const char* name;
        Trio trio;
        int32_t sense;
        Position blocker;
        bool turns;
    };
    const Case cases[] = {
        {"left wall, middle's new cell taken", {{0, 4}, {0, 5}, {0, 6}}, 0, {1, 5}, false},
        {"left wall, far cell taken", {{0, 4}, {0, 5}, {0, 6}}, 1, {2, 5}, false},
        {"left wall, cell beside an end piece", {{0, 4}, {0, 5}, {0, 6}}, 0, {1, 4}, true},
        {"right wall, middle's new cell taken", {{7, 4}, {7, 5}, {7, 6}}, 1, {6, 5}, false},
        {"right wall, far cell taken", {{7, 4}, {7, 5}, {7, 6}}, 0, {5, 5}, false},
        {"lying, cell above the middle taken", {{2, 5}, {3, 5}, {4, 5}}, 0, {3, 4}, false},
        {"lying, cell below the middle taken", {{2, 5}, {3, 5}, {4, 5}}, 1, {3, 6}, false},
        {"lying, a corner cell taken", {{2, 5}, {3, 5}, {4, 5}}, 0, {2, 4}, true},
        {"upright, cell left of the middle taken", {{3, 4}, {3, 5}, {3, 6}}, 1, {2, 5}, false},
        {"upright, cell right of the middle taken", {{3, 4}, {3, 5}, {3, 6}}, 0, {4, 5}, false},
        {"upright, a corner cell taken", {{3, 4}, {3, 5}, {3, 6}}, 1, {4, 6}, true},
        {"lying in the bottom row, cell above free",
         {{2, 11}, {3, 11}, {4, 11}},
         0,
         {6, 11},
         false},
        {"lying in the bottom row, other sense", {{2, 11}, {3, 11}, {4, 11}}, 1, {6, 11}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place(c.trio, {c.blocker});

        Rotate(state, c.sense);

        if (c.turns) {
            EXPECT_NE(TrioText(state.trio), TrioText(c.trio));
            EXPECT_EQ(TokenAt(state, c.blocker.column, c.blocker.row), "p");
        } else {
            ExpectTrio(c.trio, {c.blocker});
        }
    }
}

TEST_F(TrioControl, FourTurnsReturnAndTwoTurnsSwapTheEnds) {
    const Trio start = {{2, 5}, {3, 5}, {4, 5}};
    const Trio swapped = {{4, 5}, {3, 5}, {2, 5}};
    for (int32_t sense : {TURN_CLOCKWISE, TURN_COUNTER_CLOCKWISE}) {
        SCOPED_TRACE(testing::Message() << "d = " << sense);
        Place(start);
        Rotate(state, sense);
        Rotate(state, sense);
        ExpectTrio(swapped);
        Rotate(state, sense);
        Rotate(state, sense);
        ExpectTrio(start);
    }
}

// A freshly spawned trio turned upright reaches into the hidden row; that piece moves with the
// trio like the others.
TEST_F(TrioControl, ATurnReachesIntoTheHiddenRow) {
    Place({{3, 1}, {4, 1}, {5, 1}});

    Rotate(state, TURN_CLOCKWISE);
    ExpectTrio({{4, 0}, {4, 1}, {4, 2}});

    FallStep(state, FakeWindow());
    ExpectTrio({{4, 1}, {4, 2}, {4, 3}});
    EXPECT_EQ(state.phase, PHASE_FALLING);
}

TEST_F(TrioControl, Shifts) {
    enum Move { LEFT, RIGHT };
    struct Case {
        const char* name;
        Trio trio;
        Move move;
        std::initializer_list<Position> blockers;
        bool moves;
    };
    const Case cases[] = {
        {"lying at the left wall", {{0, 5}, {1, 5}, {2, 5}}, LEFT, {}, false},
        {"lying at the right wall", {{5, 5}, {6, 5}, {7, 5}}, RIGHT, {}, false},
        {"lying at the right wall, trio[0] right", {{7, 5}, {6, 5}, {5, 5}}, RIGHT, {}, false},
        {"lying at the left wall, trio[0] right", {{2, 5}, {1, 5}, {0, 5}}, LEFT, {}, false},
        {"upright at the left wall", {{0, 4}, {0, 5}, {0, 6}}, LEFT, {}, false},
        {"upright at the right wall", {{7, 4}, {7, 5}, {7, 6}}, RIGHT, {}, false},
        {"lying, free", {{2, 5}, {3, 5}, {4, 5}}, RIGHT, {}, true},
        {"lying, free", {{2, 5}, {3, 5}, {4, 5}}, LEFT, {}, true},
        {"lying, cell right of trio[2] taken", {{2, 5}, {3, 5}, {4, 5}}, RIGHT, {{5, 5}}, false},
        {"lying, cell left of trio[0] taken", {{2, 5}, {3, 5}, {4, 5}}, LEFT, {{1, 5}}, false},
        // After two turns trio[0] is the rightmost piece.
        {"lying, trio[0] right, free", {{4, 5}, {3, 5}, {2, 5}}, RIGHT, {}, true},
        {"lying, trio[0] right, free", {{4, 5}, {3, 5}, {2, 5}}, LEFT, {}, true},
        {"lying, cell right of trio[0] taken", {{4, 5}, {3, 5}, {2, 5}}, RIGHT, {{5, 5}}, false},
        {"lying, cell left of trio[2] taken", {{4, 5}, {3, 5}, {2, 5}}, LEFT, {{1, 5}}, false},
        {"lying, only diagonal cells taken",
         {{2, 5}, {3, 5}, {4, 5}},
         RIGHT,
         {{5, 4}, {5, 6}},
         true},
        // A vertical trio needs all three cells beside it.
        {"upright, cell beside trio[0] taken", {{3, 4}, {3, 5}, {3, 6}}, RIGHT, {{4, 4}}, false},
        {"upright, cell beside trio[1] taken", {{3, 4}, {3, 5}, {3, 6}}, RIGHT, {{4, 5}}, false},
        {"upright, cell beside trio[2] taken", {{3, 4}, {3, 5}, {3, 6}}, RIGHT, {{4, 6}}, false},
        {"upright, cell beside trio[0] taken", {{3, 6}, {3, 5}, {3, 4}}, LEFT, {{2, 6}}, false},
        {"upright, cell beside trio[1] taken", {{3, 6}, {3, 5}, {3, 4}}, LEFT, {{2, 5}}, false},
        {"upright, cell beside trio[2] taken", {{3, 6}, {3, 5}, {3, 4}}, LEFT, {{2, 4}}, false},
        {"upright, cells above and below free",
         {{3, 4}, {3, 5}, {3, 6}},
         RIGHT,
         {{4, 3}, {4, 7}},
         true},
        {"upright, cells above and below free",
         {{3, 4}, {3, 5}, {3, 6}},
         LEFT,
         {{2, 3}, {2, 7}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (c.move == LEFT ? ", left" : ", right"));
        Place(c.trio, c.blockers);

        if (c.move == LEFT) {
            ShiftLeft(state);
        } else {
            ShiftRight(state);
        }

        Trio expected;
        const int32_t step = c.moves ? (c.move == LEFT ? -1 : 1) : 0;
        for (int i = 0; i < 3; ++i) {
            expected[i] = Position{c.trio[i].column + step, c.trio[i].row};
        }
        ExpectTrio(expected, c.blockers);
    }
}

// The trio lands only on the tick after the one that brought it to rest.
TEST_F(TrioControl, LandsOnTheTickAfterTouchingTheFloor) {
    Place({{2, 10}, {3, 10}, {4, 10}});
    state.fastDrop = 1;

    FallStep(state, FakeWindow());
    ExpectTrio({{2, 11}, {3, 11}, {4, 11}});
    EXPECT_EQ(state.controlsLive, 1);
    EXPECT_EQ(state.phase, PHASE_FALLING);
    EXPECT_EQ(RecordedCallsText(), "");

    FallStep(state, FakeWindow());
    ExpectTrio({{2, 11}, {3, 11}, {4, 11}});
    EXPECT_EQ(state.controlsLive, 0);
    EXPECT_EQ(state.phase, PHASE_SETTLING);
    EXPECT_EQ(RecordedCallsText(), "arm(100)");
    // The fast drop is left as it is; the play scene decides what follows from it.
    EXPECT_EQ(state.fastDrop, 1);
}

// Which cells below the trio must be free: all three under a lying trio, only the one under the
// lowest piece of an upright one (trio[0] after one turn with d = 1, trio[2] after d = 0).
TEST_F(TrioControl, FallStepTestsTheCellsUnderTheTrio) {
    struct Case {
        const char* name;
        Trio trio;
        std::initializer_list<Position> blockers;
        bool lands;
    };
    const Case cases[] = {
        {"lying, free below", {{2, 5}, {3, 5}, {4, 5}}, {{1, 6}, {5, 6}}, false},
        {"lying, under trio[0]", {{2, 5}, {3, 5}, {4, 5}}, {{2, 6}}, true},
        {"lying, under trio[1]", {{2, 5}, {3, 5}, {4, 5}}, {{3, 6}}, true},
        {"lying, under trio[2]", {{2, 5}, {3, 5}, {4, 5}}, {{4, 6}}, true},
        {"upright, trio[0] lowest, free below", {{4, 2}, {4, 1}, {4, 0}}, {{3, 3}, {5, 3}}, false},
        {"upright, trio[0] lowest, under it", {{4, 2}, {4, 1}, {4, 0}}, {{4, 3}}, true},
        {"upright, trio[2] lowest, free below", {{4, 0}, {4, 1}, {4, 2}}, {{3, 3}, {5, 3}}, false},
        {"upright, trio[2] lowest, under it", {{4, 0}, {4, 1}, {4, 2}}, {{4, 3}}, true},
        {"upright, trio[0] lowest, on the floor", {{6, 11}, {6, 10}, {6, 9}}, {}, true},
        {"upright, trio[2] lowest, on the floor", {{6, 9}, {6, 10}, {6, 11}}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place(c.trio, c.blockers);

        FallStep(state, FakeWindow());

        Trio expected;
        for (int i = 0; i < 3; ++i) {
            expected[i] = Position{c.trio[i].column, c.trio[i].row + (c.lands ? 0 : 1)};
        }
        ExpectTrio(expected, c.blockers);
        EXPECT_EQ(state.phase, c.lands ? PHASE_SETTLING : PHASE_FALLING);
        EXPECT_EQ(state.controlsLive, c.lands ? 0 : 1);
        EXPECT_EQ(RecordedCallsText(), c.lands ? "arm(100)" : "");
    }
}

// The same upright trio as a spawn turned with d = 1: it tests only the cell under trio[0].
TEST_F(TrioControl, ASpawnedTrioTurnedUprightFallsOnItsLowestPiece) {
    Place({{3, 1}, {4, 1}, {5, 1}}, {{3, 3}, {5, 3}, {4, 4}});
    Rotate(state, TURN_COUNTER_CLOCKWISE);
    ExpectTrio({{4, 2}, {4, 1}, {4, 0}}, {{3, 3}, {5, 3}, {4, 4}});

    FallStep(state, FakeWindow());
    ExpectTrio({{4, 3}, {4, 2}, {4, 1}}, {{3, 3}, {5, 3}, {4, 4}});
    EXPECT_EQ(state.phase, PHASE_FALLING);

    FallStep(state, FakeWindow());
    EXPECT_EQ(state.phase, PHASE_SETTLING);
}

// Every move carries only the codes: the cells left behind are emptied with their skip marks
// kept, and nothing but the code is written where the pieces arrive.
TEST_F(TrioControl, MovesLeaveCleanCellsAndKeepEveryMark) {
    struct Case {
        const char* name;
        void (*move)(PlayState&);
        Trio after;
    };
    const Case cases[] = {
        {"fall", [](PlayState& s) { FallStep(s, FakeWindow()); }, {{2, 6}, {3, 6}, {4, 6}}},
        {"shift left", [](PlayState& s) { ShiftLeft(s); }, {{1, 5}, {2, 5}, {3, 5}}},
        {"shift right", [](PlayState& s) { ShiftRight(s); }, {{3, 5}, {4, 5}, {5, 5}}},
        {"turn, d = 0", [](PlayState& s) { Rotate(s, TURN_CLOCKWISE); }, {{3, 4}, {3, 5}, {3, 6}}},
        {"turn, d = 1",
         [](PlayState& s) { Rotate(s, TURN_COUNTER_CLOCKWISE); },
         {{3, 6}, {3, 5}, {3, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Trio start = {{2, 5}, {3, 5}, {4, 5}};
        Place(start);
        for (Cell& cell : state.board) {
            cell.moved = 1;
        }
        for (const Position& piece : start) {
            Cell& cell = state.board[CellIndex(piece.column, piece.row)];
            cell.flown = 1;
            cell.triggered = 1;
            cell.launched = 1;
        }

        c.move(state);

        ExpectTrio(c.after);
        EXPECT_EQ(CellsWith(state, &Cell::flown), "");
        EXPECT_EQ(CellsWith(state, &Cell::triggered), "");
        EXPECT_EQ(CellsWith(state, &Cell::launched), "");
        EXPECT_EQ(FieldPicture(state, &Cell::moved), NormalizedPicture({
                                                         "1 1 1 1 1 1 1 1",
                                                         "1 1 1 1 1 1 1 1",
                                                         "1 1 1 1 1 1 1 1",
                                                         "1 1 1 1 1 1 1 1",
                                                         "1 1 1 1 1 1 1 1",
                                                         "1 1 1 1 1 1 1 1",
                                                         "1 1 1 1 1 1 1 1",
                                                         "1 1 1 1 1 1 1 1",
                                                         "1 1 1 1 1 1 1 1",
                                                         "1 1 1 1 1 1 1 1",
                                                         "1 1 1 1 1 1 1 1",
                                                         "1 1 1 1 1 1 1 1",
                                                     }));
    }
}

}  // namespace

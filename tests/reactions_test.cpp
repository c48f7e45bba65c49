// The reaction pass: strikes, bursts, launches and flights, one step of each per pass.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "headless/board_picture.h"
#include "headless/recording_platform.h"
#include "playfield/reactions.h"
#include "playfield/settling.h"

namespace {

class Reactions : public testing::Test {
  protected:
    void SetUp() override {
        ConstructPlayState(state, 0);
        state.phase = PHASE_SETTLING;
        state.needSpawn = 0;
        state.paused = 0;
        state.interval = 640;
        settleFlags = SettleFlags{};
        ClearRecording();
    }
    void TearDown() override { settleFlags = SettleFlags{}; }

    // Marks the balloon at (column, row) as struck, so it bursts at the next pass.
    void Struck(int column, int row) { state.board[CellIndex(column, row)].triggered = 1; }

    // The board is managed on the heap so that the sanitizer sees any read in front of it.
    std::unique_ptr<PlayState> owned = std::make_unique<PlayState>();
    PlayState& state = *owned;
};

// No pin rests on its partner, nothing is struck, marked or flying: the pass changes nothing.
TEST_F(Reactions, AQuietBoardStaysAsItIs) {
    SetBoard(state, {
                        ". g . . . . F .",
                        "B R . r . g P .",
                        "b r G B . R p R",
                    });
    const std::string before = BoardPicture(state);

    EXPECT_EQ(ReactionPass(state), 1);

    EXPECT_EQ(BoardPicture(state), before);
    EXPECT_EQ(state.chain, 0);
    EXPECT_EQ(state.popped, 0);
    EXPECT_EQ(CountRecorded(PlatformCall::Clap), 0u);
    for (int32_t Cell::*field : {&Cell::flown, &Cell::moved, &Cell::triggered, &Cell::launched}) {
        EXPECT_EQ(CellsWith(state, field), "");
    }

    // Clearing a pop is no activity either.
    SetCell(state, 4, 11, "*");
    Struck(4, 11);
    EXPECT_EQ(ReactionPass(state), 1);
    EXPECT_EQ(BoardPicture(state), before);
    EXPECT_EQ(CellsWith(state, &Cell::triggered), "");
}

// A resting pin strikes its partner balloon below. The balloon comes earlier in the visiting
// order, so it bursts in the next pass, and that burst launches the pin before it strikes again.
TEST_F(Reactions, ARestingPinStrikesThePartnerBelowItWhichBurstsInTheNextPass) {
    SetBoard(state, {
                        ". . b . . . . .",
                        ". . B . . . . .",
                    });

    EXPECT_EQ(ReactionPass(state), 0);
    EXPECT_EQ(BoardPicture(state, 2), NormalizedPicture({
                                          ". . b . . . . .",
                                          ". . B . . . . .",
                                      }));
    EXPECT_EQ(CellsWith(state, &Cell::triggered), "(2,11):1");
    EXPECT_EQ(state.chain, 1);
    EXPECT_EQ(state.popped, 0);

    EXPECT_EQ(ReactionPass(state), 0);
    EXPECT_EQ(BoardPicture(state, 2), NormalizedPicture({
                                          ". . 8b . . . . .",
                                          ". . *  . . . . .",
                                      }));
    EXPECT_EQ(state.chain, 1);
    EXPECT_EQ(state.popped, 1);
}

// A pin strikes at every visit while its partner lies below it, even one already struck.
TEST_F(Reactions, AStruckPartnerIsStruckAgain) {
    SetBoard(state, {
                        ". . . . . p . .",
                        ". . . . . P . .",
                    });
    Struck(5, 11);
    state.board[CellIndex(5, 11)].moved = 1;  // held back one pass, as after a flying strike

    EXPECT_EQ(ReactionPass(state), 0);
    EXPECT_EQ(TokenAt(state, 5, 11), "P");
    EXPECT_EQ(CellsWith(state, &Cell::triggered), "(5,11):1");
    EXPECT_EQ(CellsWith(state, &Cell::moved), "");
    EXPECT_EQ(state.chain, 1);

    EXPECT_EQ(ReactionPass(state), 0);
    EXPECT_EQ(TokenAt(state, 5, 11), "*");
}

// A burst turns the balloon into a pop, counts it and plays the clap; the pop keeps its strike
// until the next pass clears it, quietly.
TEST_F(Reactions, ABurstLeavesAPopForOnePass) {
    SetBoard(state, {
                        ". R . . . B . .",
                    });
    Struck(1, 11);
    Struck(5, 11);

    EXPECT_EQ(ReactionPass(state), 0);
    EXPECT_EQ(BoardPicture(state, 1), NormalizedPicture({". * . . . * . ."}));
    EXPECT_EQ(CellsWith(state, &Cell::triggered), "(1,11):1 (5,11):1");
    EXPECT_EQ(state.popped, 2);
    EXPECT_EQ(state.chain, 0);
    EXPECT_EQ(CountRecorded(PlatformCall::Clap), 2u);

    EXPECT_EQ(ReactionPass(state), 1);
    EXPECT_EQ(BoardPicture(state, 1), NormalizedPicture({". . . . . . . ."}));
    EXPECT_EQ(CellsWith(state, &Cell::triggered), "");
    EXPECT_EQ(state.popped, 2);
    EXPECT_EQ(CountRecorded(PlatformCall::Clap), 2u);
}

// A balloon at (4,6) bursts with a resting pin in each of its eight neighbours. The pin below is
// destroyed; the others fly their arcs and come to rest in the passes given (P is the burst).
TEST_F(Reactions, ABurstAmongEightPins) {
    PlacePieces(state, {{3, 5, "g"},
                        {4, 5, "g"},
                        {5, 5, "g"},
                        {3, 6, "g"},
                        {4, 6, "R"},
                        {5, 6, "g"},
                        {3, 7, "g"},
                        {4, 7, "g"},
                        {5, 7, "g"}});
    Struck(4, 6);
    struct Pin {
        Position from;
        Position rest;
        int pass;  // after P
    };
    const Pin pins[] = {
        {{4, 5}, {4, 2}, 4}, {{3, 5}, {0, 5}, 5}, {{3, 6}, {1, 7}, 2}, {{3, 7}, {2, 8}, 1},
        {{5, 6}, {7, 7}, 2}, {{5, 7}, {6, 8}, 1}, {{5, 5}, {7, 4}, 3},
    };

    EXPECT_EQ(ReactionPass(state), 0);
    EXPECT_EQ(TokenAt(state, 4, 7), ".");
    EXPECT_EQ(TokenAt(state, 4, 6), "*");
    for (int pass = 1; pass <= 5; ++pass) {
        SCOPED_TRACE(testing::Message() << "after P+" << pass);
        EXPECT_EQ(ReactionPass(state), 0);
        for (const Pin& pin : pins) {
            EXPECT_EQ(TokenAt(state, pin.rest.column, pin.rest.row) == "g", pass >= pin.pass)
                << "pin from " << pin.from << " resting at " << pin.rest << BoardPicture(state);
        }
        // The pin from up-right goes round the corner of the wall.
        if (pass == 1) {
            EXPECT_EQ(TokenAt(state, 6, 4), "6g");
        }
        if (pass == 2) {
            EXPECT_EQ(TokenAt(state, 7, 4), "3g");
        }
    }
    EXPECT_EQ(BoardPicture(state), PictureOf({{4, 2, "g"},
                                              {7, 4, "g"},
                                              {0, 5, "g"},
                                              {1, 7, "g"},
                                              {7, 7, "g"},
                                              {2, 8, "g"},
                                              {6, 8, "g"}}));
    EXPECT_EQ(state.popped, 1);
    EXPECT_EQ(state.chain, 0);
    EXPECT_EQ(ReactionPass(state), 1);
}

// Which launched pins carry a skip mark. The pins above, up-right, right and down-right come later
// in the visiting order: their marks are cleared in the burst pass itself, and keep them from
// flying in it. The up-left pin is earlier and keeps its mark into the next pass; the left and
// down-left pins carry none and fly in the next pass.
TEST_F(Reactions, LaunchMarks) {
    struct Case {
        const char* neighbour;
        Position pin;
        const char* afterBurst;  // the pin's own cell after the burst pass
        int32_t moved;
        int32_t launched;
        Placed afterNextPass;
    };
    const Case cases[] = {
        {"above", {4, 5}, "8g", 0, 1, {4, 4, "8g"}},
        {"up-left", {3, 5}, "7g", 1, 1, {3, 5, "7g"}},
        {"left", {3, 6}, "4g", 0, 1, {2, 6, "1g"}},
        {"down-left", {3, 7}, "1g", 0, 1, {2, 8, "g"}},
        {"up-right", {5, 5}, "9g", 0, 1, {6, 4, "6g"}},
        {"right", {5, 6}, "6g", 0, 1, {6, 6, "3g"}},
        {"down-right", {5, 7}, "3g", 0, 1, {6, 8, "g"}},
        {"below", {4, 7}, ".", 0, 0, {4, 7, "."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.neighbour);
        SetUp();
        PlacePieces(state, {{4, 6, "R"}});
        SetCell(state, c.pin.column, c.pin.row, "g");
        Struck(4, 6);

        EXPECT_EQ(ReactionPass(state), 0);
        const Cell& cell = state.board[CellIndex(c.pin.column, c.pin.row)];
        EXPECT_EQ(TokenAt(state, c.pin.column, c.pin.row), c.afterBurst);
        EXPECT_EQ(cell.moved, c.moved);
        EXPECT_EQ(cell.launched, c.launched);

        ReactionPass(state);
        EXPECT_EQ(BoardPicture(state), PictureOf({c.afterNextPass}));
    }
}

// The up-right pin stays when it rests on its own partner balloon (the right neighbour): it strikes
// that balloon later in the same pass. The down-right pin then stays too.
TEST_F(Reactions, RightSideExceptions) {
    struct Case {
        const char* name;
        const char* upRight;
        const char* right;
        const char* downRight;
        const char* upRightAfter;
        const char* downRightAfter;
        int32_t chain;
    };
    const Case cases[] = {
        {"up-right pin on its partner", "g", "G", "b", "g", "b", 1},
        {"up-right pin on its partner, no down-right pin", "g", "G", ".", "g", ".", 1},
        {"up-right pin on another colour", "g", "B", "b", "9g", "3b", 0},
        {"right balloon is not the up-right pin's partner", "r", "G", "b", "9r", "3b", 0},
        {"no up-right pin", ".", "G", "b", ".", "3b", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        PlacePieces(state, {{3, 6, "R"}, {4, 5, c.upRight}, {4, 6, c.right}, {4, 7, c.downRight}});
        Struck(3, 6);

        EXPECT_EQ(ReactionPass(state), 0);

        EXPECT_EQ(TokenAt(state, 4, 5), c.upRightAfter);
        EXPECT_EQ(TokenAt(state, 4, 6), c.right);
        EXPECT_EQ(TokenAt(state, 4, 7), c.downRightAfter);
        EXPECT_EQ(state.chain, c.chain);
    }
}

// The pin that stayed has struck its balloon; in the next pass that balloon bursts, launches the
// pin straight up and destroys the pin below it.
TEST_F(Reactions, ThePinThatStayedIsLaunchedByItsOwnBalloon) {
    PlacePieces(state, {{3, 6, "R"}, {4, 5, "g"}, {4, 6, "G"}, {4, 7, "b"}});
    Struck(3, 6);

    ReactionPass(state);
    EXPECT_EQ(CellsWith(state, &Cell::triggered), "(3,6):1 (4,6):1");
    EXPECT_EQ(state.chain, 1);

    EXPECT_EQ(ReactionPass(state), 0);
    EXPECT_EQ(BoardPicture(state), PictureOf({{4, 5, "8g"}, {4, 6, "*"}}));
    EXPECT_EQ(state.popped, 2);
    EXPECT_EQ(state.chain, 1);
}

// A burst in row 0 has no up-right neighbour, so no exception: the down-right pin is launched
// whatever the other cells hold. Nothing beyond the top edge is looked at.
TEST_F(Reactions, ABurstInTheHiddenRow) {
    // (1,11), (2,11) and (3,11) are where up-left, above and up-right would wrap to.
    PlacePieces(state,
                {{3, 0, "R"}, {4, 0, "G"}, {4, 1, "g"}, {1, 11, "p"}, {2, 11, "b"}, {3, 11, "g"}});
    Struck(3, 0);

    EXPECT_EQ(ReactionPass(state), 0);

    EXPECT_EQ(
        BoardPicture(state),
        PictureOf(
            {{3, 0, "*"}, {4, 0, "G"}, {4, 1, "3g"}, {1, 11, "p"}, {2, 11, "b"}, {3, 11, "g"}}));
}

// A pin in row 0 launched straight up cannot rise: it gets `flown` 3 at its first visit and comes
// to rest at the next. It does not vanish although it never made a step.
TEST_F(Reactions, APinLaunchedUpFromTheHiddenRowComesToRestThere) {
    PlacePieces(state, {{4, 0, "p"}, {4, 1, "B"}});
    Struck(4, 1);

    EXPECT_EQ(ReactionPass(state), 0);
    EXPECT_EQ(BoardPicture(state), PictureOf({{4, 0, "8p"}, {4, 1, "*"}}));
    EXPECT_EQ(CellsWith(state, &Cell::launched), "(4,0):1");

    EXPECT_EQ(ReactionPass(state), 0);
    EXPECT_EQ(BoardPicture(state), PictureOf({{4, 0, "8p"}}));
    EXPECT_EQ(CellsWith(state, &Cell::flown), "(4,0):3");

    EXPECT_EQ(ReactionPass(state), 0);
    EXPECT_EQ(BoardPicture(state), PictureOf({{4, 0, "p"}}));
    EXPECT_EQ(CellsWith(state, &Cell::flown), "");

    EXPECT_EQ(ReactionPass(state), 1);
}

// Bursts and strikes at the edges look at no cell outside the board. The cells that a neighbour
// off the board would wrap to hold pins that must stay where they are.
TEST_F(Reactions, EdgesOfTheBoard) {
    struct Case {
        const char* name;
        Position balloon;
        std::initializer_list<Placed> before;
        std::initializer_list<Placed> after;
    };
    const Case cases[] = {
        // below, down-left and down-right of (2,11) would wrap to (3,0), (2,0) and (4,0)
        {"burst in the bottom row",
         {2, 11},
         {{2, 11, "R"}, {1, 10, "g"}, {2, 0, "b"}, {3, 0, "p"}, {4, 0, "r"}},
         {{2, 11, "*"}, {1, 10, "7g"}, {2, 0, "b"}, {3, 0, "p"}, {4, 0, "r"}}},
        {"burst in column 0",
         {0, 11},
         {{0, 11, "R"}, {0, 10, "g"}, {1, 10, "b"}, {1, 11, "p"}},
         {{0, 11, "*"}, {0, 10, "8g"}, {1, 10, "9b"}, {1, 11, "6p"}}},
        {"burst in column 7",
         {7, 1},
         {{7, 1, "R"}, {6, 1, "b"}, {7, 2, "g"}},
         {{7, 1, "*"}, {6, 1, "4b"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Right of column 7 lie the coming pieces: they must stay as dealt.
        state.next[0].code = -2;
        state.next[1].code = -3;
        state.next[2].code = -4;
        PlacePieces(state, c.before);
        Struck(c.balloon.column, c.balloon.row);

        EXPECT_EQ(ReactionPass(state), 0);

        EXPECT_EQ(BoardPicture(state), PictureOf(c.after));
        EXPECT_EQ(state.next[0].code, -2);
        EXPECT_EQ(state.next[1].code, -3);
        EXPECT_EQ(state.next[2].code, -4);
    }

    // A pin in the bottom row has nothing below it, not the top of the next column.
    SetUp();
    PlacePieces(state, {{2, 11, "r"}, {3, 0, "R"}});
    EXPECT_EQ(ReactionPass(state), 1);
    EXPECT_EQ(state.chain, 0);
}

// One step of a flying red pin, for every direction against every kind of target. "launched" pins
// have not yet made a step: where they are blocked they vanish instead of coming to rest.
TEST_F(Reactions, FlightTable) {
    const Position offBoard = {-1, -1};
    struct Case {
        const char* name;
        Position pin;
        const char* flying;
        int32_t launched;
        int32_t flown;
        Position target;  // offBoard at an edge
        const char* targetBefore;
        const char* pinAfter;     // the pin's own cell after the pass
        const char* targetAfter;  // the target after the pass
        const char* marks;        // cells with a skip mark after the pass
        const char* struck;
        const char* risen;  // cells with a nonzero `flown`; nullptr: not looked at
        int32_t chain;
        int32_t popped;
    };
    // A mark on a later target is already cleared when the pass ends; that it was set shows in the
    // target not moving or bursting again in the same pass.
    const Case cases[] = {
        // FLY_UP
        {"up, free", {3, 5}, "8r", 1, 0, {3, 4}, ".", ".", "8r", "", "", "(3,4):1", 0, 0},
        {"up, free, third row",
         {3, 5},
         "8r",
         0,
         2,
         {3, 4},
         ".",
         ".",
         "8r",
         "",
         "",
         "(3,4):3",
         0,
         0},
        {"up, risen three rows", {3, 5}, "8r", 0, 3, {3, 4}, ".", "r", ".", "", "", "", 0, 0},
        {"up, partner", {3, 5}, "8r", 0, 1, {3, 4}, "R", "r", "R", "", "(3,4):1", nullptr, 3, 0},
        {"up, partner, launched",
         {3, 5},
         "8r",
         1,
         0,
         {3, 4},
         "R",
         ".",
         "R",
         "",
         "(3,4):1",
         "",
         3,
         0},
        {"up, flask", {3, 5}, "8r", 0, 2, {3, 4}, "F", "r", ".", "", "", nullptr, 0, 0},
        {"up, flask, launched", {3, 5}, "8r", 1, 0, {3, 4}, "F", ".", ".", "", "", "", 0, 0},
        {"up, other balloon", {3, 5}, "8r", 0, 1, {3, 4}, "B", "r", "B", "", "", nullptr, 0, 0},
        {"up, pop, launched", {3, 5}, "8r", 1, 0, {3, 4}, "*", ".", ".", "", "", "", 0, 0},
        {"up, row 0, launched",
         {3, 0},
         "8r",
         1,
         0,
         offBoard,
         "",
         "8r",
         "",
         "",
         "",
         "(3,0):3",
         0,
         0},
        {"up, row 0", {3, 0}, "8r", 0, 2, offBoard, "", "8r", "", "", "", "(3,0):3", 0, 0},
        // FLY_UP_LEFT: exists only before its first step
        {"up-left, free", {3, 5}, "7r", 1, 0, {2, 4}, ".", ".", "4r", "(2,4):1", "", "", 0, 0},
        {"up-left, partner",
         {3, 5},
         "7r",
         1,
         0,
         {2, 4},
         "R",
         ".",
         "R",
         "(2,4):1",
         "(2,4):1",
         "",
         3,
         0},
        {"up-left, flask", {3, 5}, "7r", 1, 0, {2, 4}, "F", ".", ".", "", "", "", 0, 0},
        {"up-left, other pin", {3, 5}, "7r", 1, 0, {2, 4}, "g", ".", "g", "", "", "", 0, 0},
        {"up-left, column 0", {0, 11}, "7r", 1, 0, offBoard, "", ".", "", "", "", "", 0, 0},
        {"up-left, row 0", {3, 0}, "7r", 1, 0, offBoard, "", ".", "", "", "", "", 0, 0},
        // FLY_LEFT
        {"left, free, launched", {3, 5}, "4r", 1, 0, {2, 5}, ".", ".", "1r", "", "", "", 0, 0},
        {"left, free", {3, 5}, "4r", 0, 0, {2, 5}, ".", ".", "1r", "", "", "", 0, 0},
        {"left, partner", {3, 5}, "4r", 0, 0, {2, 5}, "R", "r", "R", "", "(2,5):1", "", 3, 0},
        {"left, partner, launched",
         {3, 5},
         "4r",
         1,
         0,
         {2, 5},
         "R",
         ".",
         "R",
         "",
         "(2,5):1",
         "",
         3,
         0},
        {"left, flask", {3, 5}, "4r", 0, 0, {2, 5}, "F", "r", ".", "", "", "", 0, 0},
        {"left, flask, launched", {3, 5}, "4r", 1, 0, {2, 5}, "F", ".", ".", "", "", "", 0, 0},
        {"left, other balloon", {3, 5}, "4r", 0, 0, {2, 5}, "G", "r", "G", "", "", "", 0, 0},
        {"left, other balloon, launched",
         {3, 5},
         "4r",
         1,
         0,
         {2, 5},
         "G",
         ".",
         "G",
         "",
         "",
         "",
         0,
         0},
        {"left, column 0", {0, 11}, "4r", 0, 0, offBoard, "", "r", "", "", "", "", 0, 0},
        {"left, column 0, launched", {0, 11}, "4r", 1, 0, offBoard, "", ".", "", "", "", "", 0, 0},
        // FLY_DOWN_LEFT
        {"down-left, free, launched", {3, 5}, "1r", 1, 0, {2, 6}, ".", ".", "r", "", "", "", 0, 0},
        {"down-left, partner", {3, 5}, "1r", 0, 0, {2, 6}, "R", "r", "R", "", "(2,6):1", "", 3, 0},
        {"down-left, partner, launched",
         {3, 5},
         "1r",
         1,
         0,
         {2, 6},
         "R",
         ".",
         "R",
         "",
         "(2,6):1",
         "",
         3,
         0},
        {"down-left, flask", {3, 5}, "1r", 0, 0, {2, 6}, "F", "r", "F", "", "", "", 0, 0},
        {"down-left, flask, launched", {3, 5}, "1r", 1, 0, {2, 6}, "F", ".", "F", "", "", "", 0, 0},
        {"down-left, other pin", {3, 5}, "1r", 0, 0, {2, 6}, "b", "r", "b", "", "", "", 0, 0},
        {"down-left, column 0", {0, 10}, "1r", 0, 0, offBoard, "", "r", "", "", "", "", 0, 0},
        {"down-left, bottom row", {3, 11}, "1r", 0, 0, offBoard, "", "r", "", "", "", "", 0, 0},
        {"down-left, bottom row, launched",
         {3, 11},
         "1r",
         1,
         0,
         offBoard,
         "",
         ".",
         "",
         "",
         "",
         "",
         0,
         0},
        // FLY_UP_RIGHT: exists only before its first step
        {"up-right, free", {3, 5}, "9r", 1, 0, {4, 4}, ".", ".", "6r", "", "", "", 0, 0},
        {"up-right, partner", {3, 5}, "9r", 1, 0, {4, 4}, "R", ".", "R", "", "(4,4):1", "", 3, 0},
        {"up-right, flask", {3, 5}, "9r", 1, 0, {4, 4}, "F", ".", ".", "", "", "", 0, 0},
        {"up-right, pop", {3, 5}, "9r", 1, 0, {4, 4}, "*", ".", ".", "", "", "", 0, 0},
        {"up-right, column 7", {7, 1}, "9r", 1, 0, offBoard, "", ".", "", "", "", "", 0, 0},
        {"up-right, row 0", {3, 0}, "9r", 1, 0, offBoard, "", ".", "", "", "", "", 0, 0},
        // FLY_RIGHT
        {"right, free, launched", {3, 5}, "6r", 1, 0, {4, 5}, ".", ".", "3r", "", "", "", 0, 0},
        {"right, free", {3, 5}, "6r", 0, 0, {4, 5}, ".", ".", "3r", "", "", "", 0, 0},
        {"right, partner", {3, 5}, "6r", 0, 0, {4, 5}, "R", "r", "R", "", "(4,5):1", "", 3, 0},
        {"right, partner, launched",
         {3, 5},
         "6r",
         1,
         0,
         {4, 5},
         "R",
         ".",
         "R",
         "",
         "(4,5):1",
         "",
         3,
         0},
        {"right, flask", {3, 5}, "6r", 0, 0, {4, 5}, "F", "r", ".", "", "", "", 0, 0},
        {"right, flask, launched", {3, 5}, "6r", 1, 0, {4, 5}, "F", ".", ".", "", "", "", 0, 0},
        {"right, other pin", {3, 5}, "6r", 0, 0, {4, 5}, "g", "r", "g", "", "", "", 0, 0},
        {"right, other pin, launched", {3, 5}, "6r", 1, 0, {4, 5}, "g", ".", "g", "", "", "", 0, 0},
        {"right, column 7", {7, 1}, "6r", 0, 0, offBoard, "", "r", "", "", "", "", 0, 0},
        {"right, column 7, launched", {7, 1}, "6r", 1, 0, offBoard, "", ".", "", "", "", "", 0, 0},
        // FLY_DOWN_RIGHT: the target is later and not marked, so a struck partner bursts at once
        {"down-right, free, launched", {3, 5}, "3r", 1, 0, {4, 6}, ".", ".", "r", "", "", "", 0, 0},
        {"down-right, partner, launched",
         {3, 5},
         "3r",
         1,
         0,
         {4, 6},
         "R",
         ".",
         "*",
         "",
         "(4,6):1",
         "",
         3,
         1},
        {"down-right, flask", {3, 5}, "3r", 0, 0, {4, 6}, "F", "r", "F", "", "", "", 0, 0},
        {"down-right, flask, launched",
         {3, 5},
         "3r",
         1,
         0,
         {4, 6},
         "F",
         ".",
         "F",
         "",
         "",
         "",
         0,
         0},
        {"down-right, other balloon", {3, 5}, "3r", 0, 0, {4, 6}, "B", "r", "B", "", "", "", 0, 0},
        {"down-right, other balloon, launched",
         {3, 5},
         "3r",
         1,
         0,
         {4, 6},
         "B",
         ".",
         "B",
         "",
         "",
         "",
         0,
         0},
        {"down-right, column 7", {7, 1}, "3r", 0, 0, offBoard, "", "r", "", "", "", "", 0, 0},
        {"down-right, bottom row", {2, 11}, "3r", 0, 0, offBoard, "", "r", "", "", "", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        SetCell(state, c.pin.column, c.pin.row, c.flying);
        Cell& pin = state.board[CellIndex(c.pin.column, c.pin.row)];
        pin.launched = c.launched;
        pin.flown = c.flown;
        const bool hasTarget = c.target.column >= 0;
        if (hasTarget) {
            SetCell(state, c.target.column, c.target.row, c.targetBefore);
        }

        EXPECT_EQ(ReactionPass(state), 0);

        std::unique_ptr<PlayState> expected = std::make_unique<PlayState>();
        SetCell(*expected, c.pin.column, c.pin.row, c.pinAfter);
        if (hasTarget) {
            SetCell(*expected, c.target.column, c.target.row, c.targetAfter);
        }
        EXPECT_EQ(BoardPicture(state), BoardPicture(*expected));
        EXPECT_EQ(CellsWith(state, &Cell::moved), c.marks);
        EXPECT_EQ(CellsWith(state, &Cell::triggered), c.struck);
        if (c.risen != nullptr) {
            EXPECT_EQ(CellsWith(state, &Cell::flown), c.risen);
        }
        EXPECT_EQ(state.chain, c.chain);
        EXPECT_EQ(state.popped, c.popped);
        // Right of column 7 lie the coming pieces; nothing flies into them.
        for (const Cell& next : state.next) {
            EXPECT_EQ(next.code, 0);
        }
    }
}

// A pin that rests on arrival in a later cell is visited again as a resting pin in the same pass
// and strikes a partner below it at once; one that arrives in an earlier cell strikes only in the
// next pass.
TEST_F(Reactions, APinRestingOnArrivalStrikesInTheSamePassOnlyWhenItArrivedLater) {
    PlacePieces(state, {{3, 5, "3r"}, {4, 7, "R"}});
    ReactionPass(state);
    EXPECT_EQ(BoardPicture(state), PictureOf({{4, 6, "r"}, {4, 7, "R"}}));
    EXPECT_EQ(state.chain, 1);

    SetUp();
    PlacePieces(state, {{3, 5, "1r"}, {2, 7, "R"}});
    ReactionPass(state);
    EXPECT_EQ(BoardPicture(state), PictureOf({{2, 6, "r"}, {2, 7, "R"}}));
    EXPECT_EQ(state.chain, 0);
    ReactionPass(state);
    EXPECT_EQ(state.chain, 1);
}

// A pin rising from below strikes its partner (3 points) and rests under it; in the same pass the
// resting partner pin above strikes too (1 point); in the next pass the balloon bursts and
// destroys the pin below it.
TEST_F(Reactions, ARisingPinStrikesItsPartnerFromBelow) {
    PlacePieces(state, {{3, 9, "r"}, {3, 10, "R"}, {3, 11, "8r"}});
    state.board[CellIndex(3, 11)].flown = 1;

    EXPECT_EQ(ReactionPass(state), 0);
    EXPECT_EQ(BoardPicture(state, 3), NormalizedPicture({
                                          ". . . r . . . .",
                                          ". . . R . . . .",
                                          ". . . r . . . .",
                                      }));
    EXPECT_EQ(state.chain, 4);
    EXPECT_EQ(CellsWith(state, &Cell::triggered), "(3,10):1");
    EXPECT_EQ(CellsWith(state, &Cell::moved), "");

    EXPECT_EQ(ReactionPass(state), 0);
    EXPECT_EQ(BoardPicture(state, 3), NormalizedPicture({
                                          ". . . 8r . . . .",
                                          ". . . *  . . . .",
                                          ". . . .  . . . .",
                                      }));
    EXPECT_EQ(state.popped, 1);
    EXPECT_EQ(state.chain, 4);
}

// The arc from up-left is two passes slower than its mirror image: the mark set at the launch and
// the one its first step leaves on an earlier cell each hold it back a pass.
TEST_F(Reactions, TheUpLeftArcIsSlowerThanTheUpRightArc) {
    struct Step {
        Placed pin;
        const char* marks;
    };
    struct Case {
        const char* name;
        Position balloon;
        Position pin;
        Step afterPass[6];  // P to P+5
    };
    const Case cases[] = {
        {"up-left",
         {4, 6},
         {3, 5},
         {{{3, 5, "7g"}, "(3,5):1"},
          {{3, 5, "7g"}, ""},
          {{2, 4, "4g"}, "(2,4):1"},
          {{2, 4, "4g"}, ""},
          {{1, 4, "1g"}, ""},
          {{0, 5, "g"}, ""}}},
        {"up-right",
         {3, 6},
         {4, 5},
         {{{4, 5, "9g"}, ""},
          {{5, 4, "6g"}, ""},
          {{6, 4, "3g"}, ""},
          {{7, 5, "g"}, ""},
          {{7, 5, "g"}, ""},
          {{7, 5, "g"}, ""}}},
    };
    for (const Case& c : cases) {
        SetUp();
        PlacePieces(state, {{c.balloon.column, c.balloon.row, "R"}});
        SetCell(state, c.pin.column, c.pin.row, "g");
        Struck(c.balloon.column, c.balloon.row);
        for (int pass = 0; pass < 6; ++pass) {
            SCOPED_TRACE(testing::Message() << c.name << ", after P+" << pass);
            ReactionPass(state);
            const Step& step = c.afterPass[pass];
            if (pass == 0) {
                EXPECT_EQ(BoardPicture(state),
                          PictureOf({step.pin, {c.balloon.column, c.balloon.row, "*"}}));
            } else {
                EXPECT_EQ(BoardPicture(state), PictureOf({step.pin}));
            }
            EXPECT_EQ(CellsWith(state, &Cell::moved), step.marks);
        }
    }
}

// The whole settling cycle after a landing, tick by tick: a red pin on a red balloon and a green
// pin on a blue balloon beside it.
TEST_F(Reactions, AWholeSettlingCycle) {
    SetBoard(state, {
                        ". . g r . . . .",
                        ". . B R . . . .",
                    });
    struct Tick {
        std::initializer_list<const char*> board;  // rows 7 to 11
        int32_t chain;
        int32_t popped;
        SettleFlags flags;
        const char* struck;
        const char* marks;
        const char* risen;
    };
    const Tick ticks[] = {
        // 1: nothing to compact; the red pin strikes the red balloon
        {{
             ". . . . . . . .",
             ". . . . . . . .",
             ". . . . . . . .",
             ". . g r . . . .",
             ". . B R . . . .",
         },
         1,
         0,
         {1, 1},
         "(3,11):1",
         "",
         ""},
        // 2: the burst launches the red pin up and the green pin up-left
        {{
             ". . . . . . . .",
             ". . . . . . . .",
             ". . . . . . . .",
             ". . 7g 8r . . . .",
             ". . B  *  . . . .",
         },
         1,
         1,
         {1, 1},
         "(3,11):1",
         "(2,10):1",
         ""},
        // 3: the pop goes; the red pin rises
        {{
             ". . . . . . . .",
             ". . . . . . . .",
             ". . . 8r . . . .",
             ". . 7g . . . . .",
             ". . B  . . . . .",
         },
         1,
         1,
         {1, 1},
         "",
         "",
         "(3,9):1"},
        // 4
        {{
             ". . . . . . . .",
             ". . . 8r . . . .",
             ". 4g . . . . . .",
             ". . . . . . . .",
             ". . B . . . . .",
         },
         1,
         1,
         {1, 1},
         "",
         "(1,9):1",
         "(3,8):2"},
        // 5
        {{
             ". . . 8r . . . .",
             ". . . . . . . .",
             ". 4g . . . . . .",
             ". . . . . . . .",
             ". . B . . . . .",
         },
         1,
         1,
         {1, 1},
         "",
         "",
         "(3,7):3"},
        // 6: the red pin comes to rest in mid-air
        {{
             ". . . r . . . .",
             ". . . . . . . .",
             "1g . . . . . . .",
             ". . . . . . . .",
             ". . B . . . . .",
         },
         1,
         1,
         {1, 1},
         "",
         "",
         ""},
        // 7: the green pin is blocked by the wall and rests
        {{
             ". . . r . . . .",
             ". . . . . . . .",
             "g . . . . . . .",
             ". . . . . . . .",
             ". . B . . . . .",
         },
         1,
         1,
         {1, 1},
         "",
         "",
         ""},
        // 8: a quiet pass only clears the flags
        {{
             ". . . r . . . .",
             ". . . . . . . .",
             "g . . . . . . .",
             ". . . . . . . .",
             ". . B . . . . .",
         },
         1,
         1,
         {0, 0},
         "",
         "",
         ""},
        // 9 to 12: compaction
        {{
             ". . . . . . . .",
             ". . . r . . . .",
             ". . . . . . . .",
             "g . . . . . . .",
             ". . B . . . . .",
         },
         1,
         1,
         {0, 0},
         "",
         "",
         ""},
        {{
             ". . . . . . . .",
             ". . . . . . . .",
             ". . . r . . . .",
             ". . . . . . . .",
             "g . B . . . . .",
         },
         1,
         1,
         {0, 0},
         "",
         "",
         ""},
        {{
             ". . . . . . . .",
             ". . . . . . . .",
             ". . . . . . . .",
             ". . . r . . . .",
             "g . B . . . . .",
         },
         1,
         1,
         {0, 0},
         "",
         "",
         ""},
        {{
             ". . . . . . . .",
             ". . . . . . . .",
             ". . . . . . . .",
             ". . . . . . . .",
             "g . B r . . . .",
         },
         1,
         1,
         {0, 0},
         "",
         "",
         ""},
        // 13: nothing to compact and a quiet pass: settled
        {{
             ". . . . . . . .",
             ". . . . . . . .",
             ". . . . . . . .",
             ". . . . . . . .",
             "g . B r . . . .",
         },
         1,
         1,
         {0, 0},
         "",
         "",
         ""},
    };
    int tickNumber = 0;
    for (const Tick& tick : ticks) {
        ++tickNumber;
        SCOPED_TRACE(testing::Message() << "tick " << tickNumber);
        SettleTick(state, FakeWindow());
        EXPECT_EQ(BoardPicture(state), WholePicture(tick.board));
        EXPECT_EQ(state.chain, tick.chain);
        EXPECT_EQ(state.popped, tick.popped);
        EXPECT_EQ(settleFlags.compacted, tick.flags.compacted);
        EXPECT_EQ(settleFlags.reacted, tick.flags.reacted);
        EXPECT_EQ(CellsWith(state, &Cell::triggered), tick.struck);
        EXPECT_EQ(CellsWith(state, &Cell::moved), tick.marks);
        EXPECT_EQ(CellsWith(state, &Cell::flown), tick.risen);
        EXPECT_EQ(CountRecorded(PlatformCall::Clap), tickNumber >= 2 ? 1u : 0u);
        const bool settled = tickNumber == 13;
        EXPECT_EQ(state.phase, settled ? PHASE_FALLING : PHASE_SETTLING);
        EXPECT_EQ(state.needSpawn, settled ? -1 : 0);
        EXPECT_EQ(CountRecorded(PlatformCall::ArmTimer), settled ? 1u : 0u);
    }
    EXPECT_EQ(RecordedAt(RecordedCount() - 1).call, PlatformCall::ArmTimer);
    EXPECT_EQ(RecordedAt(RecordedCount() - 1).a, 640);
}

}  // namespace

// The flask: set off by a flying pin, it strikes every balloon within three cells.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "headless/board_picture.h"
#include "headless/recording_platform.h"
#include "playfield/flask_blast.h"
#include "playfield/reactions.h"
#include "playfield/settling.h"

namespace {

class FlaskBlastTest : public testing::Test {
  protected:
    void SetUp() override {
        ConstructPlayState(state, 0);
        state.phase = PHASE_SETTLING;
        settleFlags = SettleFlags{};
        ClearRecording();
    }
    void TearDown() override { settleFlags = SettleFlags{}; }

    void FillWithBalloons() {
        const char* balloons[] = {"R", "G", "B", "P"};
        for (int column = 0; column < BOARD_COLUMNS; ++column) {
            for (int row = 0; row < BOARD_ROWS; ++row) {
                SetCell(state, column, row, balloons[(column + row) % 4]);
            }
        }
    }

    std::unique_ptr<PlayState> owned = std::make_unique<PlayState>();
    PlayState& state = *owned;
};

// The 7 x 7 square around the flask, cut off where it leaves the board; every balloon in it is
// struck and marked, whatever its colour, and the flask is gone.
TEST_F(FlaskBlastTest, StrikesEveryBalloonInTheSquareThatLiesOnTheBoard) {
    struct Case {
        Position flask;
        std::initializer_list<const char*> struck;
    };
    const Case cases[] = {
        {{0, 11},
         {
             ". . . . . . . .",
             ". . . . . . . .",
             ". . . . . . . .",
             ". . . . . . . .",
             ". . . . . . . .",
             ". . . . . . . .",
             ". . . . . . . .",
             ". . . . . . . .",
             "1 1 1 1 . . . .",
             "1 1 1 1 . . . .",
             "1 1 1 1 . . . .",
             ". 1 1 1 . . . .",
         }},
        {{6, 2},
         {
             ". . . 1 1 1 1 1",
             ". . . 1 1 1 1 1",
             ". . . 1 1 1 . 1",
             ". . . 1 1 1 1 1",
             ". . . 1 1 1 1 1",
             ". . . 1 1 1 1 1",
             ". . . . . . . .",
             ". . . . . . . .",
             ". . . . . . . .",
             ". . . . . . . .",
             ". . . . . . . .",
             ". . . . . . . .",
         }},
        {{3, 6},
         {
             ". . . . . . . .",
             ". . . . . . . .",
             ". . . . . . . .",
             "1 1 1 1 1 1 1 .",
             "1 1 1 1 1 1 1 .",
             "1 1 1 1 1 1 1 .",
             "1 1 1 . 1 1 1 .",
             "1 1 1 1 1 1 1 .",
             "1 1 1 1 1 1 1 .",
             "1 1 1 1 1 1 1 .",
             ". . . . . . . .",
             ". . . . . . . .",
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flask at " << c.flask);
        SetUp();
        FillWithBalloons();
        SetCell(state, c.flask.column, c.flask.row, "F");
        std::unique_ptr<PlayState> before = std::make_unique<PlayState>(state);
        SetCell(*before, c.flask.column, c.flask.row, ".");

        FlaskBlast(state, c.flask.column, c.flask.row);

        EXPECT_EQ(FieldPicture(state, &Cell::triggered), NormalizedPicture(c.struck));
        EXPECT_EQ(FieldPicture(state, &Cell::moved), NormalizedPicture(c.struck));
        // The balloons burst later, in the passes; the blast itself only strikes.
        EXPECT_EQ(BoardPicture(state), BoardPicture(*before));
        EXPECT_EQ(state.chain, 0);
        EXPECT_EQ(state.popped, 0);
    }
}

// Pins, pops, flying pins and other flasks in the square are left alone; a balloon already struck
// is simply struck again.
TEST_F(FlaskBlastTest, LeavesEverythingButBalloonsAlone) {
    SetBoard(state, {
                        ". . . . . . . .",
                        ". r 8g . F . . .",
                        "P F . F * 6b g .",
                        ". b R . G p . B",
                        "G . . B . r . .",
                    });
    state.board[CellIndex(2, 10)].triggered = 1;  // struck already
    state.board[CellIndex(4, 9)].triggered = 1;   // the pop keeps its strike until cleared

    FlaskBlast(state, 3, 9);

    EXPECT_EQ(BoardPicture(state, 5), NormalizedPicture({
                                          ". . . . . . . .",
                                          ". r 8g . F . . .",
                                          "P F . . * 6b g .",
                                          ". b R . G p . B",
                                          "G . . B . r . .",
                                      }));
    // The blue balloon at (7,10) lies four columns away.
    EXPECT_EQ(CellsWith(state, &Cell::triggered),
              "(0,9):1 (0,11):1 (2,10):1 (3,11):1 (4,9):1 (4,10):1");
    EXPECT_EQ(CellsWith(state, &Cell::moved), "(0,9):1 (0,11):1 (2,10):1 (3,11):1 (4,10):1");
    EXPECT_EQ(state.chain, 0);
}

// The struck balloons burst in two waves: those later in the visiting order than the pin that hit
// the flask have their marks cleared in the same pass and burst in the next; the earlier ones burst
// a pass after that.
TEST_F(FlaskBlastTest, StruckBalloonsBurstInTwoWaves) {
    PlacePieces(state, {{3, 5, "6r"}, {4, 5, "F"}});
    state.board[CellIndex(3, 5)].launched = 1;
    struct Balloon {
        Placed at;
        int burstPass;  // after the pass P in which the pin hits the flask
    };
    const Balloon balloons[] = {
        {{1, 5, "G"}, 2},  // an earlier column
        {{3, 8, "B"}, 2},  // the pin's column, lower: earlier
        {{3, 2, "P"}, 1},  // the pin's column, higher: later
        {{4, 7, "R"}, 1},  // the flask's column: later
        {{6, 5, "G"}, 1},  // a later column
    };
    for (const Balloon& balloon : balloons) {
        SetCell(state, balloon.at.column, balloon.at.row, balloon.at.token);
    }

    ASSERT_EQ(ReactionPass(state), 0);
    EXPECT_EQ(CellsWith(state, &Cell::triggered), "(1,5):1 (3,2):1 (3,8):1 (4,7):1 (6,5):1");
    EXPECT_EQ(CellsWith(state, &Cell::moved), "(1,5):1 (3,8):1");
    EXPECT_EQ(TokenAt(state, 4, 5), ".");
    EXPECT_EQ(TokenAt(state, 3, 5), ".");

    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(testing::Message() << "after P+" << pass);
        ASSERT_EQ(ReactionPass(state), 0);
        for (const Balloon& balloon : balloons) {
            const std::string expected = pass < balloon.burstPass    ? balloon.at.token
                                         : pass == balloon.burstPass ? "*"
                                                                     : ".";
            EXPECT_EQ(TokenAt(state, balloon.at.column, balloon.at.row), expected)
                << "balloon at " << Position{balloon.at.column, balloon.at.row};
        }
    }
    EXPECT_EQ(state.popped, 5);
    EXPECT_EQ(state.chain, 0);
}

// A burst at (4,11) launches the pin at (3,11) to the left, into the flask at (2,11). Of the
// balloons around, those within columns 0 to 5 and rows 8 to 11 are struck; the pin vanishes, as
// it had not yet made a step, and no chain points are earned.
TEST_F(FlaskBlastTest, APinBlownIntoAFlask) {
    SetBoard(state, {
                        ". . B . . . . .",
                        ". P . . . G . .",
                        ". . . . . . . .",
                        ". . . R . . . .",
                        "B G F g P . B .",
                    });
    state.board[CellIndex(4, 11)].triggered = 1;
    struct Pass {
        std::initializer_list<const char*> board;  // rows 7 to 11
        const char* struck;
        int32_t popped;
    };
    const Pass passes[] = {
        // P: the burst launches the pin
        {{
             ". . B . . . . .",
             ". P . . . G . .",
             ". . . . . . . .",
             ". . . R . . . .",
             "B G F 4g * . B .",
         },
         "(4,11):1",
         1},
        // P+1: the pin sets the flask off and vanishes
        {{
             ". . B . . . . .",
             ". P . . . G . .",
             ". . . . . . . .",
             ". . . R . . . .",
             "B G . . . . B .",
         },
         "(0,11):1 (1,8):1 (1,11):1 (3,10):1 (5,8):1",
         1},
        // P+2: the balloons later than the pin burst
        {{
             ". . B . . . . .",
             ". P . . . * . .",
             ". . . . . . . .",
             ". . . * . . . .",
             "B G . . . . B .",
         },
         "(0,11):1 (1,8):1 (1,11):1 (3,10):1 (5,8):1",
         3},
        // P+3: the earlier ones
        {{
             ". . B . . . . .",
             ". * . . . . . .",
             ". . . . . . . .",
             ". . . . . . . .",
             "* * . . . . B .",
         },
         "(0,11):1 (1,8):1 (1,11):1",
         6},
    };
    int pass = 0;
    for (const Pass& expected : passes) {
        SCOPED_TRACE(testing::Message() << "after P+" << pass++);
        EXPECT_EQ(ReactionPass(state), 0);
        EXPECT_EQ(BoardPicture(state), WholePicture(expected.board));
        EXPECT_EQ(CellsWith(state, &Cell::triggered), expected.struck);
        EXPECT_EQ(state.popped, expected.popped);
        EXPECT_EQ(state.chain, 0);
    }
    EXPECT_EQ(ReactionPass(state), 1);
    EXPECT_EQ(CountRecorded(PlatformCall::Clap), 6u);
}

// Pins flying down-left or down-right are blocked by a flask without setting it off.
TEST_F(FlaskBlastTest, DownwardPinsDoNotSetAFlaskOff) {
    struct Case {
        const char* name;
        const char* pin;
        int32_t launched;
        Position flask;
        const char* pinAfter;
    };
    const Case cases[] = {
        {"down-left, launched", "1r", 1, {2, 6}, "."},
        {"down-left, after a step", "1r", 0, {2, 6}, "r"},
        {"down-right, launched", "3r", 1, {4, 6}, "."},
        {"down-right, after a step", "3r", 0, {4, 6}, "r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        PlacePieces(state, {{3, 5, c.pin}, {c.flask.column, c.flask.row, "F"}, {3, 8, "B"}});
        state.board[CellIndex(3, 5)].launched = c.launched;

        ReactionPass(state);

        EXPECT_EQ(BoardPicture(state),
                  PictureOf({{3, 5, c.pinAfter}, {c.flask.column, c.flask.row, "F"}, {3, 8, "B"}}));
        EXPECT_EQ(CellsWith(state, &Cell::triggered), "");
    }
}

// A pin launched to the left right next to a flask sets it off at its first visit and vanishes.
TEST_F(FlaskBlastTest, APinLaunchedNextToAFlaskVanishes) {
    PlacePieces(state, {{4, 6, "R"}, {3, 6, "g"}, {2, 6, "F"}, {0, 4, "B"}});
    state.board[CellIndex(4, 6)].triggered = 1;

    ReactionPass(state);  // the burst
    ReactionPass(state);  // the pin's first visit

    EXPECT_EQ(BoardPicture(state), PictureOf({{0, 4, "B"}}));
    EXPECT_EQ(CellsWith(state, &Cell::triggered), "(0,4):1");
}

// One that reaches the flask after a step (from up-left it turns into a left flight) comes to rest
// beside the place where the flask was.
TEST_F(FlaskBlastTest, APinArrivingAfterAStepComesToRestBesideTheFlask) {
    PlacePieces(state, {{5, 6, "R"}, {4, 5, "g"}, {2, 4, "F"}, {0, 6, "B"}});
    state.board[CellIndex(5, 6)].triggered = 1;

    for (int pass = 0; pass <= 3; ++pass) {
        ReactionPass(state);
    }
    EXPECT_EQ(BoardPicture(state), PictureOf({{3, 4, "4g"}, {2, 4, "F"}, {0, 6, "B"}}));

    ReactionPass(state);  // P+4: the pin runs into the flask

    EXPECT_EQ(BoardPicture(state), PictureOf({{3, 4, "g"}, {0, 6, "B"}}));
    EXPECT_EQ(CellsWith(state, &Cell::triggered), "(0,6):1");
    EXPECT_EQ(state.chain, 0);
}

}  // namespace

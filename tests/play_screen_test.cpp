// What the play screen draws: the numbers and the coming trio always, the key help in place of the
// board while paused, the board's visible rows otherwise; and the background of each difficulty.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "headless/recorded_calls.h"
#include "headless/recording_platform.h"
#include "scenes/game_context.h"
#include "scenes/play_scene.h"
#include "scenes/virtual_keys.h"

namespace {

constexpr uint32_t BLACK = 0x000000;
constexpr uint32_t WHITE = 0xFFFFFF;

// The texts as code page 932 bytes.
constexpr const char* SCORE_LABEL = "\x93\xbe\x93\x5f";                   // 得点
constexpr const char* POPPED_LABEL = "\x8f\xc1\x82\xb5\x82\xbd\x90\x94";  // 消した数
constexpr const char* HELP_LINES[5] = {
    "RETURN : Start and Stop",
    "ESC : Opening",
    "\x81\xaa,Space : \x89\xf1\x93\x5d",     // ↑,Space : 回転
    "\x81\xa9,\x81\xa8 : \x88\xda\x93\xae",  // ←,→ : 移動
    "\x81\xab : \x89\xc1\x91\xac",           // ↓ : 加速
};

std::string Line(const std::string& line) {
    return line + "\n";
}

// The part of every frame before the help or the board: background, labels, the two numbers at
// the given x, and the three coming pieces.
std::string FrameHead(const char* scoreText, int32_t scoreX, const char* poppedText,
                      int32_t poppedX, const int32_t (&nextCodes)[3]) {
    return Line("blit_background") + Line(DrawTextLine(370, 20, BLACK, WHITE, "next")) +
           Line(DrawTextLine(370, 100, BLACK, WHITE, SCORE_LABEL)) +
           Line(DrawTextLine(scoreX, 130, BLACK, WHITE, scoreText)) +
           Line(DrawTextLine(370, 200, BLACK, WHITE, POPPED_LABEL)) +
           Line(DrawTextLine(poppedX, 230, BLACK, WHITE, poppedText)) +
           Line(DrawCellLine(nextCodes[0], 370, 40)) + Line(DrawCellLine(nextCodes[1], 410, 40)) +
           Line(DrawCellLine(nextCodes[2], 450, 40));
}

std::string HelpLines() {
    std::string lines;
    for (int32_t i = 0; i < 5; ++i) {
        lines += Line(DrawTextLine(120, 230 + 20 * i, BLACK, WHITE, HELP_LINES[i]));
    }
    return lines;
}

struct Piece {
    int32_t column, row, code;
};

// Rows 1 to 11 from the top, columns 0 to 7 within a row, each tile at x = 20 + 40c,
// y = 20 + 40(r - 1); every cell is handed to the display, the empty ones too (their code has no
// tile, so the display draws nothing for them).
std::string BoardLines(std::initializer_list<Piece> pieces) {
    std::string lines;
    for (int32_t row = 1; row <= 11; ++row) {
        for (int32_t column = 0; column < 8; ++column) {
            int32_t code = 0;
            for (const Piece& piece : pieces) {
                if (piece.column == column && piece.row == row) {
                    code = piece.code;
                }
            }
            lines += Line(DrawCellLine(code, 20 + 40 * column, 20 + 40 * (row - 1)));
        }
    }
    return lines;
}

class PlayScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        gameContext = GameContext{};
        gameContext.mainWindow = FakeWindow();
        gameContext.openingScene = &opening;
        gameContext.playScene = &scene;
        gameContext.rankingScene = &ranking;
        FailBitmapResource(nullptr);
        SetDifficulty(DIFFICULTY_NORMAL);
        scene.Enter(FakeWindow());
        // Known coming pieces: a red pin, a green balloon, a flask.
        scene.next[0].code = -1;
        scene.next[1].code = -6;
        scene.next[2].code = 1;
        ClearRecording();
    }
    void TearDown() override {
        gameContext = GameContext{};
        FailBitmapResource(nullptr);
    }

    std::string RenderedFrame() {
        ClearRecording();
        scene.Render(FakeWindow());
        return RecordedCallLines();
    }

    // Pieces everywhere a frame could wrongly reach: the hidden row, the spawn row, the floor and
    // the corners, a pop and flying pins.
    void PutPieces() {
        static constexpr Piece PIECES[] = {
            {4, 0, -1},  {7, 0, -7}, {0, 1, 1},   {3, 1, -2},  {7, 1, -3},  {5, 6, 99},
            {2, 10, -5}, {0, 11, 2}, {1, 11, 33}, {6, 11, -4}, {7, 11, -8},
        };
        for (const Piece& piece : PIECES) {
            scene.board[CellIndex(piece.column, piece.row)].code = piece.code;
        }
    }
    static constexpr int32_t NEXT[3] = {-1, -6, 1};

    Scene opening;
    Scene ranking;
    PlayScene scene{0};
};

TEST_F(PlayScreen, AfterEnterTheHelpStandsInPlaceOfTheBoard) {
    PutPieces();  // left over from an earlier game and all hidden while paused
    ASSERT_EQ(scene.paused, -1);
    EXPECT_EQ(RenderedFrame(), FrameHead("0", 442, "0", 442, NEXT) + HelpLines() + "flip\n");
}

TEST_F(PlayScreen, UnpausedTheVisibleRowsAreDrawnRowByRow) {
    PutPieces();
    scene.OnKeyDown(FakeWindow(), KEY_RETURN);
    ASSERT_EQ(scene.paused, 0);
    // The hidden row's pieces (4,0) and (7,0) never appear.
    const std::string wanted = FrameHead("0", 442, "0", 442, NEXT) +
                               BoardLines({{0, 1, 1},
                                           {3, 1, -2},
                                           {7, 1, -3},
                                           {5, 6, 99},
                                           {2, 10, -5},
                                           {0, 11, 2},
                                           {1, 11, 33},
                                           {6, 11, -4},
                                           {7, 11, -8}}) +
                               "flip\n";
    EXPECT_EQ(RenderedFrame(), wanted);

    // Paused again, the help comes back in place of the board.
    scene.OnKeyDown(FakeWindow(), KEY_RETURN);
    EXPECT_EQ(RenderedFrame(), FrameHead("0", 442, "0", 442, NEXT) + HelpLines() + "flip\n");
}

TEST_F(PlayScreen, NumbersStandRightAlignedOnX450) {
    struct Case {
        int32_t score;
        const char* scoreText;
        int32_t scoreX;
        int32_t popped;
        const char* poppedText;
        int32_t poppedX;
    };
    const Case cases[] = {
        {12345, "12345", 410, 7, "7", 442},
        {1234567, "1234567", 394, 12345, "12345", 410},
        {90, "90", 434, 100, "100", 426},
        // Never reached in play, but "%d" writes the sign like any other character.
        {-5, "-5", 434, -120, "-120", 418},
        {2147483647, "2147483647", 370, -2147483647 - 1, "-2147483648", 362},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scoreText);
        scene.score = c.score;
        scene.popped = c.popped;
        scene.paused = -1;
        EXPECT_EQ(RenderedFrame(), FrameHead(c.scoreText, c.scoreX, c.poppedText, c.poppedX, NEXT) +
                                       HelpLines() + "flip\n");
        scene.paused = 0;
        EXPECT_EQ(RenderedFrame(), FrameHead(c.scoreText, c.scoreX, c.poppedText, c.poppedX, NEXT) +
                                       BoardLines({}) + "flip\n");
    }
}

TEST_F(PlayScreen, RenderChangesNothing) {
    // In the middle of a game: pieces on the board, marks on some cells, a fast drop in force.
    PutPieces();
    scene.board[CellIndex(5, 6)].moved = 1;
    scene.board[CellIndex(2, 10)].triggered = 1;
    scene.score = 3210;
    scene.popped = 17;
    scene.chain = 3;
    scene.fastDrop = 1;
    SetLastResult(0, 0);
    const int32_t pausedStates[] = {-1, 0};
    for (int32_t paused : pausedStates) {
        SCOPED_TRACE(paused);
        scene.paused = paused;
        unsigned char before[sizeof(PlayState)];
        std::memcpy(before, static_cast<const PlayState*>(&scene), sizeof before);
        const GameContext context = gameContext;

        const std::string frame = RenderedFrame();

        EXPECT_EQ(std::memcmp(before, static_cast<const PlayState*>(&scene), sizeof before), 0);
        EXPECT_EQ(gameContext.difficulty, context.difficulty);
        EXPECT_EQ(gameContext.lastScore, context.lastScore);
        EXPECT_EQ(gameContext.lastPopped, context.lastPopped);
        EXPECT_EQ(gameContext.currentScene, context.currentScene);
        // Only drawing: no timer, music or sound.
        EXPECT_EQ(CountRecorded(PlatformCall::BlitBackground) +
                      CountRecorded(PlatformCall::DrawText) +
                      CountRecorded(PlatformCall::DrawCell) + CountRecorded(PlatformCall::Flip),
                  RecordedCount())
            << frame;
    }
}

TEST_F(PlayScreen, LoadBackgroundByDifficulty) {
    struct Case {
        int32_t difficulty;
        const char* calls;
    };
    const Case cases[] = {
        {DIFFICULTY_HARD, "load_bitmap(BCRI)"},
        {DIFFICULTY_NORMAL, "load_bitmap(BGIYA)"},
        {DIFFICULTY_EASY, "load_bitmap(BFUNE)"},
        // The picture that is there stays.
        {3, ""},
        {-1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        SetDifficulty(c.difficulty);
        ClearRecording();
        scene.LoadBackground(FakeWindow(), BackgroundSurface());
        EXPECT_EQ(RecordedCallsText(), c.calls);
    }
}

TEST_F(PlayScreen, AMissingBackgroundEndsTheDisplay) {
    struct Case {
        int32_t difficulty;
        const char* picture;
    };
    const Case cases[] = {
        {DIFFICULTY_HARD, "BCRI"}, {DIFFICULTY_NORMAL, "BGIYA"}, {DIFFICULTY_EASY, "BFUNE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        SetDifficulty(c.difficulty);
        FailBitmapResource(c.picture);
        ClearRecording();
        scene.LoadBackground(FakeWindow(), BackgroundSurface());
        EXPECT_EQ(RecordedCallsText(), "load_bitmap(" + std::string(c.picture) + ") abort_display");

        // The picture of another difficulty failing does not concern this one.
        SetDifficulty(c.difficulty == DIFFICULTY_HARD ? DIFFICULTY_EASY : DIFFICULTY_HARD);
        ClearRecording();
        scene.LoadBackground(FakeWindow(), BackgroundSurface());
        EXPECT_EQ(CountRecorded(PlatformCall::AbortDisplay), 0u);
    }
}

}  // namespace

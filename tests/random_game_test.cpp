// Hundreds of reproducible random games, with the rules that must hold between any two events
// checked after every single step. A failure names the seed and the step, and shows the board.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "headless/board_picture.h"
#include "headless/random_game.h"
#include "playfield/piece_supply.h"
#include "playfield/settling.h"
#include "scenes/game_context.h"

namespace {

constexpr uint32_t SEEDS = 60;
constexpr int64_t GAMES_PER_SEED = 5;
constexpr int64_t STEP_LIMIT_PER_SEED = 400000;  // far beyond five games; reached only if one hangs

// A run of compaction steps lasts at most 12 ticks (a piece falls at most 11 rows, and the tick
// that finds nothing to move makes the first pass). A burst keeps a run of passes going for at
// most 8 passes: its strike, the burst, five passes of flight and the closing quiet pass. Every
// run of passes but the first and the last needs a new burst, so a cycle with b bursts ends
// within (b + 2) * 20 ticks.
int64_t SettleTickBound(int64_t bursts) {
    return (bursts + 2) * 20;
}

std::string Text(const char* what, int32_t a, int32_t b) {
    return std::string(what) + " (" + std::to_string(a) + ", " + std::to_string(b) + ")";
}

// Cells never move: every board and next cell keeps the screen position it got at start-up.
std::string CheckPositions(const PlayState& state) {
    for (int32_t column = 0; column < BOARD_COLUMNS; ++column) {
        for (int32_t row = 0; row < BOARD_ROWS; ++row) {
            const Cell& cell = state.board[CellIndex(column, row)];
            const int32_t x = row == 0 ? 0 : 20 + 40 * column;
            const int32_t y = row == 0 ? 0 : 20 + 40 * (row - 1);
            if (cell.x != x || cell.y != y) {
                return Text("cell moved on screen at", column, row);
            }
        }
    }
    for (int32_t i = 0; i < 3; ++i) {
        if (state.next[i].x != 370 + 40 * i || state.next[i].y != 40) {
            return Text("next cell moved on screen", i, 0);
        }
    }
    return "";
}

std::string CheckCodes(const PlayState& state) {
    for (int32_t index = 0; index < BOARD_CELLS; ++index) {
        if (!IsValidCode(state.board[index].code)) {
            return Text("code outside the code space at", index / BOARD_ROWS, index % BOARD_ROWS);
        }
    }
    for (int32_t i = 0; i < 3; ++i) {
        if (!IsValidCode(state.next[i].code)) {
            return Text("next code outside the code space", i, state.next[i].code);
        }
    }
    return "";
}

bool OnBoard(Position p) {
    return p.column >= 0 && p.column < BOARD_COLUMNS && p.row >= 0 && p.row < BOARD_ROWS;
}

// The falling trio: three adjacent cells in a straight line, trio[1] in the middle, the middle
// never above row 1, and each of its cells holding one of the trio's pieces.
std::string CheckTrio(const PlayState& state) {
    const Position* trio = state.trio;
    for (int32_t i = 0; i < 3; ++i) {
        if (!OnBoard(trio[i])) {
            return Text("trio piece off the board", trio[i].column, trio[i].row);
        }
        const int32_t code = state.board[CellIndex(trio[i].column, trio[i].row)].code;
        if (!(IsRestingPin(code) || IsBalloon(code) || code == CODE_FLASK)) {
            return Text("trio cell holds no piece", trio[i].column, trio[i].row);
        }
    }
    const Position middle = trio[1];
    const int32_t dc0 = trio[0].column - middle.column;
    const int32_t dr0 = trio[0].row - middle.row;
    const int32_t dc2 = trio[2].column - middle.column;
    const int32_t dr2 = trio[2].row - middle.row;
    const bool horizontal = dr0 == 0 && dr2 == 0 && dc0 * dc2 == -1;
    const bool vertical = dc0 == 0 && dc2 == 0 && dr0 * dr2 == -1;
    if (!horizontal && !vertical) {
        return Text("trio is not a straight line around its middle", middle.column, middle.row);
    }
    if (middle.row < 1) {
        return Text("trio middle rose into the hidden row", middle.column, middle.row);
    }
    return "";
}

int32_t PiecesOnBoard(const PlayState& state) {
    int32_t pieces = 0;
    for (const Cell& cell : state.board) {
        pieces += cell.code != CODE_EMPTY ? 1 : 0;
    }
    return pieces;
}

bool SpawnCellTaken(const PlayState& state) {
    for (int32_t i = 0; i < 3; ++i) {
        if (state.board[CellIndex(SPAWN_COLUMN + i, SPAWN_ROW)].code != CODE_EMPTY) {
            return true;
        }
    }
    return false;
}

// Follows one driver's games and says what broke after a step, or nothing.
class InvariantWatch {
  public:
    std::string After(const RandomStep& step, const RandomGame& game) {
        const PlayScene& scene = game.Play();
        std::string broken = CheckCodes(scene);
        if (broken.empty()) {
            broken = CheckPositions(scene);
        }
        if (broken.empty() && scene.controlsLive == 1) {
            broken = CheckTrio(scene);
        }
        if (broken.empty()) {
            broken = CheckFlags();
        }
        if (broken.empty()) {
            broken = CheckCounters(step, scene);
        }
        if (broken.empty()) {
            broken = CheckPieceCount(step, scene);
        }
        if (broken.empty()) {
            broken = CheckSettling(step, scene);
        }
        if (broken.empty()) {
            broken = CheckGameEnd(game, scene);
        }
        return broken;
    }

  private:
    static std::string CheckFlags() {
        const SettleFlags flags = settleFlags;
        const bool still = flags.compacted == 0 && flags.reacted == 0;
        const bool reacting = flags.compacted == 1 && flags.reacted == 1;
        return still || reacting ? "" : Text("settle flags", flags.compacted, flags.reacted);
    }

    std::string CheckCounters(const RandomStep& step, const PlayScene& scene) {
        if (step.event == RandomEvent::NewGame) {
            if (scene.score != 0 || scene.popped != 0) {
                return Text("a new game starts with score and popped", scene.score, scene.popped);
            }
        } else if (scene.score < score_ || scene.popped < popped_) {
            return Text("score or popped fell to", scene.score, scene.popped);
        }
        score_ = scene.score;
        popped_ = scene.popped;
        return "";
    }

    // Steering, falling and landing neither make nor lose pieces; a spawn brings exactly three;
    // settling only ever removes some (bursts, destroyed and vanished pins, a flask set off).
    std::string CheckPieceCount(const RandomStep& step, const PlayScene& scene) {
        const int32_t pieces = PiecesOnBoard(scene);
        const int32_t before = pieces_;
        pieces_ = pieces;
        if (step.event == RandomEvent::NewGame) {
            return pieces == 0 ? "" : Text("a new game starts with pieces", pieces, 0);
        }
        if (step.spawned) {
            return pieces == before + 3 ? "" : Text("a spawn took the pieces from", before, pieces);
        }
        if (step.phaseBefore == PHASE_FALLING) {
            return pieces == before
                       ? ""
                       : Text("the falling phase took the pieces from", before, pieces);
        }
        return pieces <= before ? "" : Text("settling took the pieces from", before, pieces);
    }

    std::string CheckSettling(const RandomStep& step, const PlayScene& scene) {
        if (step.event == RandomEvent::NewGame) {
            settling_ = false;  // a game left during settling: its cycle is abandoned
            return "";
        }
        if (!settling_ && scene.phase == PHASE_SETTLING) {
            settling_ = true;
            cycleTicks_ = 0;
            poppedAtLanding_ = scene.popped;
        }
        if (!settling_) {
            return "";
        }
        if (step.event == RandomEvent::Tick && step.pausedBefore == 0 &&
            step.phaseBefore == PHASE_SETTLING) {
            cycleTicks_ += 1;
        }
        const int64_t bursts = scene.popped - poppedAtLanding_;
        if (cycleTicks_ > SettleTickBound(bursts)) {
            return Text("settling runs on: ticks, bursts", static_cast<int32_t>(cycleTicks_),
                        static_cast<int32_t>(bursts));
        }
        if (scene.phase == PHASE_FALLING) {
            settling_ = false;
        }
        return "";
    }

    static std::string CheckGameEnd(const RandomGame& game, const PlayScene& scene) {
        int32_t lastScore = 0;
        int32_t lastPopped = 0;
        GetLastResult(lastScore, lastPopped);
        switch (game.LastEnd()) {
            case GameEnd::GameOver:
                if (lastScore != scene.score || lastPopped != scene.popped) {
                    return Text("game over handed on", lastScore, lastPopped);
                }
                if (!SpawnCellTaken(scene)) {
                    return "game over with the spawn cells free";
                }
                return "";
            case GameEnd::Escape:
                if (lastScore != 0 || lastPopped != 0) {
                    return Text("a game left with ESC handed on", lastScore, lastPopped);
                }
                return "";
            case GameEnd::None:
                return "";
        }
        return "";
    }

    int32_t score_ = 0;
    int32_t popped_ = 0;
    int32_t pieces_ = 0;
    bool settling_ = false;
    int64_t cycleTicks_ = 0;
    int32_t poppedAtLanding_ = 0;
};

const char* EventName(const RandomStep& step) {
    switch (step.event) {
        case RandomEvent::NewGame:
            return "new game";
        case RandomEvent::Tick:
            return "tick";
        case RandomEvent::KeyDown:
            return "key down";
        case RandomEvent::KeyUp:
            return "key up";
    }
    return "?";
}

int32_t FlasksOnBoard(const PlayState& state) {
    int32_t flasks = 0;
    for (const Cell& cell : state.board) {
        flasks += cell.code == CODE_FLASK ? 1 : 0;
    }
    return flasks;
}

TEST(RandomGames, RulesHoldAfterEveryStep) {
    RandomGameTally total;
    int32_t bestScore = 0;
    int32_t flaskBlasts = 0;
    for (uint32_t seed = 1; seed <= SEEDS; ++seed) {
        settleFlags = SettleFlags{};
        gameContext = GameContext{};
        PlayScene scene(1000u * seed);
        RandomGame game(scene, seed);
        InvariantWatch watch;
        while (game.Tally().gameOvers + game.Tally().escapes < GAMES_PER_SEED) {
            ASSERT_LT(game.Tally().steps, STEP_LIMIT_PER_SEED) << "seed " << seed;
            const int32_t flasksBefore = FlasksOnBoard(scene);
            const RandomStep step = game.Step();
            // Random play seldom lasts 50 trios, so every other game starts as if 49 had already
            // fallen: its second trio brings a flask.
            if (step.event == RandomEvent::NewGame && game.Tally().games % 2 == 0) {
                scene.pieceCount = FLASK_PERIOD - 1;
            }
            const std::string broken = watch.After(step, game);
            ASSERT_EQ(broken, "") << "seed " << seed << ", step " << game.Tally().steps << " ("
                                  << EventName(step) << " " << step.key << "), game "
                                  << game.Tally().games << BoardPicture(scene);
            if (scene.score > bestScore) {
                bestScore = scene.score;
            }
            if (step.event == RandomEvent::Tick && FlasksOnBoard(scene) < flasksBefore) {
                flaskBlasts += 1;  // only a blast removes a flask
            }
        }
        total.games += game.Tally().games;
        total.gameOvers += game.Tally().gameOvers;
        total.escapes += game.Tally().escapes;
        total.trios += game.Tally().trios;
    }
    // The games must really be played: most end with a full field, after many trios, with chains.
    EXPECT_EQ(total.gameOvers + total.escapes, SEEDS * GAMES_PER_SEED);
    EXPECT_GT(total.gameOvers, total.escapes * 4);
    EXPECT_GT(total.trios, total.games * 15);
    EXPECT_GT(bestScore, 0);
    EXPECT_GT(flaskBlasts, 0);
}

}  // namespace

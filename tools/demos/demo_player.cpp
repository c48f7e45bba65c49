/*
 * Plays one game by key presses on a simulated clock and hands back the recording. PlayDemoGame
 * starts the core with recording on, lets DemoPlayer run until the play screen is gone, then fills
 * in the header. DemoPlayer's loop jumps the clock to the next tick or the next planned key,
 * whichever comes first, and Watch then makes or drops a plan. Plans come from trying turns and
 * columns on copies of the play state. One Dice feeds both the weighing and the pauses, so
 * changing the number or order of draws changes the game a seed gives.
 */
#include "demo_player.h"

#include <cstring>
#include <limits>

#include "demo_platform.h"
#include "playfield/board.h"
#include "playfield/cell.h"
#include "playfield/piece_supply.h"
#include "playfield/settling.h"
#include "playfield/trio_control.h"
#include "replay/replay_recorder.h"
#include "scenes/game_driver.h"
#include "scenes/virtual_keys.h"

namespace {

// Stands for "no key planned" and "no tick due"; being the largest time, it comes after any real
// one.
constexpr int64_t NEVER = std::numeric_limits<int64_t>::max();
// After this much play the player lets the trios fall where they come, and the game soon ends.
constexpr int64_t STEERING_MS = 150000;
constexpr int32_t LOOK_AHEAD_STEPS = 2000;

// A small generator of the player's own, so that a seed gives the same game on every machine.
class Dice {
  public:
    explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    uint32_t Below(uint32_t bound) {
        state_ = state_ * 1664525u + 1013904223u;
        // The upper 16 bits are used because the low bits of such a generator repeat after few
        // steps. The result is 0 to bound - 1, so bound must not be 0.
        return (state_ >> 16) % bound;
    }

  private:
    uint32_t state_;
};

struct Plan {
    int32_t turns = 0;
    int32_t column = SPAWN_COLUMN + 1;  // of the middle piece
};

// How high each column stands, in rows above the floor.
void Heights(const PlayState& state, int32_t (&heights)[BOARD_COLUMNS]) {
    for (int32_t column = 0; column < BOARD_COLUMNS; ++column) {
        heights[column] = 0;
        for (int32_t row = SPAWN_ROW; row < BOARD_ROWS; ++row) {
            if (state.board[CellIndex(column, row)].code != CODE_EMPTY) {
                // A piece in the bottom row, BOARD_ROWS - 1, gives height 1; an empty column keeps
                // 0.
                heights[column] = BOARD_ROWS - row;
                break;
            }
        }
    }
}

// Turns and shifts the trio of a copy of the play field as planned; false when it cannot get there.
bool Steer(PlayState& state, const Plan& plan) {
    for (int32_t i = 0; i < plan.turns; ++i) {
        Rotate(state, TURN_CLOCKWISE);
    }
    while (state.trio[1].column != plan.column) {
        const int32_t before = state.trio[1].column;
        if (before < plan.column) {
            ShiftRight(state);
        } else {
            ShiftLeft(state);
        }
        // A shift that moved nothing means the way is blocked; without this check the loop would
        // not end.
        if (state.trio[1].column == before) {
            return false;
        }
    }
    return true;
}

// The worth of a plan, looked at on a copy: the trio dropped and the board settled.
int64_t Weigh(const PlayState& now, const Plan& plan, Dice& dice) {
    PlayState state = now;
    if (!Steer(state, plan)) {
        // ChoosePlan asks for strictly more than this value, so an unreachable plan is not chosen.
        return std::numeric_limits<int64_t>::min();
    }
    // Runs the copy on until the next trio is due, and stops before it appears. The step limit
    // ends the loop if that state does not come.
    for (int32_t step = 0; step < LOOK_AHEAD_STEPS; ++step) {
        if (state.phase == PHASE_FALLING) {
            if (state.needSpawn != 0) {
                break;
            }
            FallStep(state, nullptr);
        } else {
            SettleTick(state, nullptr);
        }
    }
    int32_t heights[BOARD_COLUMNS];
    Heights(state, heights);
    int64_t worth = 0;
    worth += 40 * static_cast<int64_t>(state.popped - now.popped);
    worth += AddPoints(state.score, state.chain) - now.score;
    int32_t highest = 0;
    int32_t bumps = 0;
    for (int32_t column = 0; column < BOARD_COLUMNS; ++column) {
        highest = heights[column] > highest ? heights[column] : highest;
        if (column > 0) {
            const int32_t step = heights[column] - heights[column - 1];
            bumps += step < 0 ? -step : step;
        }
    }
    // Three columns of heights 3, 5 and 4 would give highest 5 and bumps 2 + 1 = 3, a cost of 60 +
    // 12 = 72.
    worth -= 12 * highest + 4 * bumps;
    // Each row above 6 in these three columns costs 200: a height of 8 costs 400, as much as ten
    // popped balloons bring at 40 each.
    for (int32_t column = SPAWN_COLUMN; column < SPAWN_COLUMN + 3; ++column) {
        const int32_t over = heights[column] - 6;
        worth -= over > 0 ? 200 * over : 0;
    }
    // The draw is 0 to 15, so a plan ahead by 16 or more wins whatever is drawn.
    return worth + dice.Below(16);  // the seed's taste between near equals
}

Plan ChoosePlan(const PlayState& state, Dice& dice) {
    Plan best;
    int64_t bestWorth = std::numeric_limits<int64_t>::min();
    // While this is on, ArmGameTimer and KillGameTimer do nothing, so steps on the copies cannot
    // move the real game's deadline. It must be off again before play goes on, or the real timer
    // could not be set.
    SetLookingAhead(true);
    for (int32_t turns = 0; turns < 4; ++turns) {
        for (int32_t column = 0; column < BOARD_COLUMNS; ++column) {
            const Plan plan{turns, column};
            const int64_t worth = Weigh(state, plan, dice);
            if (worth > bestWorth) {
                bestWorth = worth;
                best = plan;
            }
        }
    }
    SetLookingAhead(false);
    return best;
}

bool Steerable(const PlayState& state) {
    return state.controlsLive != 0 && state.phase == PHASE_FALLING && state.needSpawn == 0 &&
           state.paused == 0;
}

// Keeps at most one key planned at a time, in keyAtMs_. The stages run START, WAITING, STEERING,
// DROPPING and back to WAITING; a trio that lands early goes from STEERING straight to WAITING.
class DemoPlayer {
  public:
    explicit DemoPlayer(uint32_t seed) : dice_(seed) {}

    // Plays until the game is over.
    void Play() {
        nowMs_ = 0;
        keyAtMs_ = 600;  // RETURN out of the start's pause
        stage_ = Stage::START;
        while (ShowingScreen() == GameScreen::PLAY) {
            const int64_t untilTick = MsUntilGameTick(nowMs_);
            const int64_t tickAt = untilTick < 0 ? NEVER : nowMs_ + untilTick;
            if (keyAtMs_ == NEVER && tickAt == NEVER) {
                return;  // nothing can happen any more
            }
            // On a tie the key goes before the tick. keyAtMs_ is cleared before Act because Act
            // may plan the next key.
            if (keyAtMs_ <= tickAt) {
                nowMs_ = keyAtMs_;
                keyAtMs_ = NEVER;
                Act();
            } else {
                nowMs_ = tickAt;
                TakeGameTick(nowMs_);
                Watch();
            }
        }
    }

  private:
    enum class Stage { START, WAITING, STEERING, DROPPING };

    // A time from least to least + spread - 1 after now: Gap(180, 160) is 180 to 339 ms ahead.
    int64_t Gap(int64_t least, uint32_t spread) { return nowMs_ + least + dice_.Below(spread); }

    void Press(int32_t key) {
        GameKeyDown(key, nowMs_);
        GameKeyUp(nowMs_);
    }

    // The game changed on a tick: a new trio to steer, or the dropped one has landed.
    void Watch() {
        const PlayState& state = GamePlayState();
        if (stage_ == Stage::DROPPING && state.phase != PHASE_FALLING) {
            GameKeyUp(nowMs_);
            stage_ = Stage::WAITING;
        }
        if (stage_ == Stage::STEERING && !Steerable(state)) {
            stage_ = Stage::WAITING;  // it landed before the plan was done
            // A key left over from the old plan would hold up the next one, which is made only
            // when no key is planned.
            keyAtMs_ = NEVER;
        }
        if (stage_ == Stage::WAITING && Steerable(state) && keyAtMs_ == NEVER) {
            // Past STEERING_MS the plan is no turns and the trio's own column, so Act goes
            // straight to the fast drop.
            plan_ = nowMs_ < STEERING_MS ? ChoosePlan(state, dice_) : Plan{0, state.trio[1].column};
            lastColumn_ = -1;
            turnsDone_ = 0;
            stage_ = Stage::STEERING;
            keyAtMs_ = Gap(180, 160);  // a moment to look
        }
    }

    void Act() {
        const PlayState& state = GamePlayState();
        switch (stage_) {
            case Stage::START:
                Press(KEY_RETURN);
                stage_ = Stage::WAITING;
                break;
            case Stage::STEERING:
                if (!Steerable(state)) {
                    stage_ = Stage::WAITING;
                } else if (turnsDone_ < plan_.turns) {
                    Press(KEY_UP);
                    ++turnsDone_;
                    keyAtMs_ = Gap(110, 90);
                } else if (state.trio[1].column != plan_.column &&
                           state.trio[1].column != lastColumn_) {
                    // Remembers where this shift started. If the trio is still there at the next
                    // key, the shift was blocked and the trio is dropped: bound for column 5 but
                    // stuck at 3, it gets one press, not an endless row of them.
                    lastColumn_ = state.trio[1].column;
                    Press(state.trio[1].column < plan_.column ? KEY_RIGHT : KEY_LEFT);
                    keyAtMs_ = Gap(100, 80);
                } else {
                    GameKeyDown(KEY_DOWN, nowMs_);  // held until the trio lands
                    stage_ = Stage::DROPPING;
                }
                break;
            case Stage::WAITING:
            case Stage::DROPPING:
                break;
        }
        // The key may have changed the state: after RETURN the first trio can be planned at once,
        // without waiting for a tick.
        Watch();
    }

    Dice dice_;
    int64_t nowMs_ = 0;
    int64_t keyAtMs_ = NEVER;
    Stage stage_ = Stage::START;
    Plan plan_;
    int32_t turnsDone_ = 0;
    int32_t lastColumn_ = -1;
};

}  // namespace

Replay PlayDemoGame(int32_t difficulty, uint32_t seed, const char* version) {
    GameStart start;
    start.difficulty = difficulty;
    start.recordReplays = true;
    start.writeFiles = false;
    start.drawing = false;
    SetGameActive(true, 0);
    StartGame(start);
    StartReplayGame(difficulty, seed, 0);
    DemoPlayer player(seed);
    player.Play();
    Replay replay = RecordedReplay();
    StopGame();
    if (replay.inputs.empty()) {
        return Replay();
    }
    ReplayHeader& header = replay.header;
    // DEMO is copied without a terminator, so the zero fill has to come first.
    std::memset(header.name, 0, sizeof header.name);
    std::memcpy(header.name, "DEMO", 4);
    // The text is 24 characters and a terminator, so header.date may be no longer than 25 bytes. A
    // fixed date keeps the header the same from build to build.
    std::memcpy(header.date, "Thu Dec 17 00:00:00 2026", sizeof header.date);
    std::memset(header.version, 0, sizeof header.version);
    std::strncpy(header.version, version, sizeof header.version - 1);
    return replay;
}

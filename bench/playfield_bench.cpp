// How fast the play field runs: one reaction pass on a busy board, one whole settling cycle after
// a chain, and whole random games of 500 trios. The loop renders between two ticks, so a tick must
// stay far below a frame; a pass should take well under a microsecond.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "headless/board_picture.h"
#include "headless/random_game.h"
#include "headless/recording_platform.h"
#include "playfield/reactions.h"
#include "playfield/settling.h"
#include "scenes/game_context.h"

namespace {

// A board set up once, outside any timing.
[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "benchmark board does not do what it should: %s\n", what);
    std::abort();
}

// In one pass: two struck balloons burst and launch their pins, two pins strike their partners,
// four flying pins move on and one is blocked, a rising pin sets off a flask, a pop and a mark are
// cleared.
PlayState BusyBoard() {
    PlayState state;
    ConstructPlayState(state, 0);
    SetBoard(state, {
                        ".  .  .  .  .  .  .  .",  //
                        ".  .  .  .  .  .  .  .",  //
                        ".  6r .  .  .  .  9g .",  //
                        ".  .  .  8b .  .  .  .",  //
                        "g  .  .  .  .  .  7p .",  //
                        "R  .  b  .  .  F  .  .",  //
                        "r  .  B  r  G  8r 4b .",  //
                        "R  p  P  p  g  g  *  .",  //
                        "g  G  b  B  r  R  p  .",  //
                        "b  B  g  G  p  P  b  B",  //
                        "B  r  R  p  P  g  G  b",  //
                        "R  b  B  r  R  p  P  g",  //
                    });
    state.board[CellIndex(2, 6)].triggered = 1;
    state.board[CellIndex(5, 8)].triggered = 1;
    state.board[CellIndex(7, 9)].moved = 1;
    return state;
}

// Just after a landing: a red pin on its red balloon, a green pin on its green balloon beside it,
// and a blue pin that the green burst sends into a blue balloon: three bursts in a chain. Pins
// stand along the walls as ballast that the compaction steps look at.
PlayState ChainAfterLanding() {
    PlayState state;
    ConstructPlayState(state, 0);
    SetBoard(state, {
                        "p  .  .  .  .  .  .  g",  //
                        "g  .  .  .  .  .  .  b",  //
                        "b  .  .  .  .  .  .  r",  //
                        "g  .  r  g  .  .  .  p",  //
                        "r  .  R  G  b  B  .  g",  //
                    });
    state.phase = PHASE_SETTLING;
    state.interval = 1000;
    return state;
}

constexpr int32_t SETTLE_TICK_LIMIT = 1000;

int32_t SettleUntilFalling(PlayState& state) {
    settleFlags = SettleFlags{};
    int32_t ticks = 0;
    while (state.phase == PHASE_SETTLING && ticks < SETTLE_TICK_LIMIT) {
        ClearRecording();  // the claps of a long run would otherwise fill the recording
        SettleTick(state, FakeWindow());
        ++ticks;
    }
    return ticks;
}

const PlayState busyBoard = BusyBoard();
const PlayState chainAfterLanding = ChainAfterLanding();
PlayState work;

void CheckBusyBoard() {
    work = busyBoard;
    if (ReactionPass(work) != 0) {
        Broken("the busy pass is quiet");
    }
    if (work.popped < 2 || work.chain < 2) {
        Broken("the busy pass bursts fewer than 2 balloons or strikes fewer than 2");
    }
    if (work.board[CellIndex(5, 5)].code == CODE_FLASK) {
        Broken("the flask was not set off");
    }
}

void CheckChain() {
    work = chainAfterLanding;
    const int32_t ticks = SettleUntilFalling(work);
    if (ticks >= SETTLE_TICK_LIMIT || work.popped < 3) {
        Broken("the settling cycle is not a chain of three bursts");
    }
}

// The copy that restores the board before each pass, alone: subtract it from the pass below.
void BM_RestoreBoard(benchmark::State& state) {
    for (auto _ : state) {
        work = busyBoard;
        ClearRecording();
        benchmark::DoNotOptimize(&work);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RestoreBoard);

void BM_ReactionPassOnBusyBoard(benchmark::State& state) {
    CheckBusyBoard();
    for (auto _ : state) {
        work = busyBoard;
        ClearRecording();
        benchmark::DoNotOptimize(ReactionPass(work));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReactionPassOnBusyBoard);

void BM_SettlingCycleAfterChain(benchmark::State& state) {
    CheckChain();
    int64_t ticks = 0;
    for (auto _ : state) {
        work = chainAfterLanding;
        ticks += SettleUntilFalling(work);
        benchmark::DoNotOptimize(work.popped);
    }
    state.counters["ticks"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SettlingCycleAfterChain);

constexpr int64_t TRIOS = 500;
constexpr int64_t GAME_STEP_LIMIT = 10000000;

void BM_RandomGamesOf500Trios(benchmark::State& state) {
    int64_t games = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        settleFlags = SettleFlags{};
        gameContext = GameContext{};
        PlayScene scene(20240601u);
        RandomGame game(scene, 7u);
        while (game.Tally().trios < TRIOS && game.Tally().steps < GAME_STEP_LIMIT) {
            game.Step();
        }
        if (game.Tally().trios < TRIOS) {
            Broken("random games stopped dealing trios");
        }
        games += game.Tally().games;
        steps += game.Tally().steps;
        benchmark::DoNotOptimize(scene.score);
    }
    state.counters["games"] =
        benchmark::Counter(static_cast<double>(games), benchmark::Counter::kAvgIterations);
    state.counters["events"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RandomGamesOf500Trios)->Unit(benchmark::kMillisecond);

}  // namespace

// The tests' golden replay: a game of 中級 recorded once by the random player of the way in
// (bench/replay_budget --write FILE 4 1), begun on a fresh board. A change of the play field that
// alters games, or of the format that loses old files, shows in the tests that play it.
#pragma once

#include <gtest/gtest.h>

#include "replay/replay_format.h"

inline Replay LoadGoldenReplay() {
    Replay replay;
    const ReplayLoadResult loaded =
        LoadReplayFile(KERIMO_SOURCE_DIR "/tests/replays/golden_normal.krp", replay);
    EXPECT_EQ(loaded.status, ReplayLoad::OK) << loaded.message;
    return replay;
}

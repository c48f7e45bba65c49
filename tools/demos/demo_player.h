// The player of the demo replays that ship with kerimo2: it plays a whole game through the way in,
// as a person at the keys would, on a clock of its own. Each trio is steered where a look ahead
// over every column and turn finds it best (balloons burst, a low board, the spawning cells kept
// clear), with a little taste of the seed's own, at a person's pace: a moment to think, then the
// turns, the shifts and a fast drop. After a few minutes it stops steering, so that the game ends.
//
// The game runs on a silent platform of this tool's own (demo_platform.cpp), whose game timer is
// the core's deadline.
#pragma once

#include <cstdint>

#include "replay/replay_format.h"

// Plays one game of the difficulty from the seed and returns its replay, its header complete
// (name "DEMO", a fixed date, the version). An empty replay when no game was recorded.
Replay PlayDemoGame(int32_t difficulty, uint32_t seed, const char* version);

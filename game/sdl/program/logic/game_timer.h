// The game timer's deadline now lives in the core, where a replay's ticks are checked against it.
#pragma once

#include "scenes/game_timer.h"

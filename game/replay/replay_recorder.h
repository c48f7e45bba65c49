// The recorder of the game being played: the way in hands it every input it delivers to the play
// scene, from the scene's Enter to its switch to the ranking (or ESC), before delivering it.
#pragma once

#include <cstdint>

#include "../playfield/play_state.h"
#include "../playfield/settling.h"
#include "replay_format.h"

// A new game, beginning from the play field and the settling as they stood before it (its seed and
// what it carries over): the inputs are cleared and times count from atMs.
void BeginReplay(int32_t difficulty, const PlayState& before, const SettleFlags& settleBefore,
                 int64_t atMs);
// Whether a game is being recorded.
bool ReplayUnderway();
// One input at its time (never before the last one's). A tick that came at the deadline the game
// armed (onSchedule) is not stored on its own: a player derives it from the armed period.
void RecordReplayInput(ReplayInputKind kind, int32_t value, int64_t atMs, bool onSchedule);
// A trio was spawned.
void NoteReplaySpawn();
// The game being recorded, as it stands (its result still open until the keeping fills it in).
Replay& RecordedReplay();
// Recording stops; what was recorded stays readable until the next BeginReplay.
void EndReplay();

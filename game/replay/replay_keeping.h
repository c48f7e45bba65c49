// The kept replays, in the folder replays/ beside the rankings: the last game always, under a
// fixed name, and each game whose result stands in a top ten, for as long as its row stays there.
// The ranking files themselves are not touched.
#pragma once

#include <cstddef>
#include <cstdint>

#include "../files/rank_table.h"
#include "replay_format.h"

constexpr char REPLAY_FOLDER[] = "replays";
constexpr char LAST_REPLAY_FILE[] = "replays/last.krp";
constexpr size_t REPLAY_PATH_SIZE = 64;

// The ASCII name of a ranking row's replay, which says difficulty, score and date:
// "replays/hard-12340-20261217-004807.krp" for 12340 points on 上級 at Thu Dec 17 00:48:07 2026.
// A date text that cannot be read gives 00000000-000000.
void RankedReplayPath(int32_t difficulty, int32_t score, const char* dateText,
                      char (&path)[REPLAY_PATH_SIZE]);

// Completes the header of a finished game: its result, the player's name as the ranking row gets
// it (zeros when the name file cannot be read), the date text and the game's version.
void CompleteReplayHeader(ReplayHeader& header, int32_t score, int32_t popped, const char* dateText,
                          const char* version);

// Keeps a finished game, its header complete: written as the last game, and, when its row was
// saved in the table (ranked), under the row's name as well. Once a table has been saved
// (savedTable non-null) the replays of its difficulty whose rows are no longer in it are removed.
// False when a file could not be written (LastFileProblem says why); nothing else is changed then.
bool KeepReplay(const Replay& replay, bool ranked, const RankTable* savedTable);

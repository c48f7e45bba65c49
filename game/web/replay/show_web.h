// Replays shown in the page, as kerimo2 shows them: the opening's demo after a while without a key
// (the shipped demos in the page's data, or the best kept replay), and a kept replay watched when
// the page's address names one (?replay=NAME, a file of replays/): its pace, pause and speeds, ESC
// ends it and the page comes back without it. Nothing is written while a replay shows.
//
// The page's loop hands every key, release and focus change here first, and asks here for the
// tick, the controllers and the wait (they go together, since a replay showing takes the ticks).
#pragma once

#include <cstdint>

#include "scenes/game_driver.h"

// Starts the game the address asks for; `start` is the playing game's, `dataFolder` holds the
// shipped demos (ending in a separator), `wake` runs the page's loop (a controller plugged in).
// False when the replay named cannot be watched: the page has been told why.
bool StartPageGame(GameStart start, const char* dataFolder, void (*wake)());

void PageKeyDown(int32_t virtualKey, bool repeat, int64_t nowMs);
void PageKeyUp(int64_t nowMs);
void PageSetActive(bool active, int64_t nowMs);

// After every input and timeout: the replay's inputs that came due, else the game's tick, the
// controllers read. True while the page goes on; false once the watcher has ended (the page has
// been asked to go back to the game).
bool AdvancePage(int64_t nowMs);
// How long until AdvancePage has something to do, -1 when only an input can change anything.
int64_t MsUntilPageWork(int64_t nowMs);

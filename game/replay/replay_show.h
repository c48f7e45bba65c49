// A replay shown on the screen through the way in: watched at the player's pace (kerimo2 --replay)
// or played as the opening's demo when nobody has touched a key for a while. The front end hands
// every key, button release and focus change here first; what the show takes never reaches the
// game. While a replay shows, the replay delivers the game's ticks: the front end takes none.
//
//     StartGame(start);                      // recordReplays off, writeFiles off to watch
//     BeginWatching(replay, now);            // or EnableDemo(folder) for the opening's demo
//     loop: if (!ShowKeyDown(key, now)) GameKeyDown(key, now);   (likewise ShowKeyUp,
//     ShowSetActive)
//           AdvanceShow(now); if (!ShowHoldsGame()) TakeGameTick(now);
//           wait at most MsUntilShow(now);  ShowWantsEnd(): the watcher is done
#pragma once

#include <cstdint>

#include "replay_format.h"

enum class ShowMode : uint8_t { NONE, WATCHING, DEMO };

// Watching speeds, in halves of real time: ×1/2, ×1, ×2, ×4, ×8.
constexpr int32_t SHOW_SPEED_COUNT = 5;
constexpr int32_t SHOW_SPEED_HALVES[SHOW_SPEED_COUNT] = {1, 2, 4, 8, 16};
constexpr int32_t SHOW_FIRST_SPEED = 1;  // ×1

// The opening plays its demo after this long without a key, and a demo whose game has ended holds
// its last board this long before the opening comes back.
constexpr int64_t DEMO_IDLE_MS = 30000;
constexpr int64_t DEMO_END_HOLD_MS = 3000;

// Plays the replay at its own pace from nowMs, keys being the watching controls: RETURN pauses and
// resumes, the right and left arrows play faster and slower, ESC ends. The scenes must be started
// with recording and writing off. The game's end holds its last board until RETURN or ESC. False
// when the game did not begin.
bool BeginWatching(const Replay& replay, int64_t nowMs);

// From now on the opening plays a demo after DEMO_IDLE_MS without a key: the best kept replay of
// the difficulty selected (replays/, the highest score), else the one shipped in `folder` (ending
// in a separator; DemoReplayName). Nothing is written while it shows.
void EnableDemo(const char* folder);

// The shipped demo's file name for a difficulty: "demo-normal.krp".
const char* DemoReplayName(int32_t difficulty);

// Taken by the show (true) or left for the game (false).
bool ShowKeyDown(int32_t virtualKey, int64_t nowMs);
bool ShowKeyUp(int64_t nowMs);
// The window's focus: while a replay shows, it carries its own activation changes; the window's
// is given back to the game when the demo ends.
bool ShowSetActive(bool active, int64_t nowMs);

// Plays the inputs that have come due, starts the demo when its time has come and ends it when
// its game is over.
void AdvanceShow(int64_t nowMs);
// How long until AdvanceShow has something to do; -1 when only a key can change anything.
int64_t MsUntilShow(int64_t nowMs);

ShowMode ShowingMode();
// A replay holds the game: its ticks and keys come from the replay.
bool ShowHoldsGame();
// The watcher pressed ESC, or RETURN once the game was over: the front end ends.
bool ShowWantsEnd();
int32_t ShowSpeed();  // an index into SHOW_SPEED_HALVES
bool ShowPaused();
// The replay showing, or the last one shown.
const Replay& ShownReplay();
// The replay's milliseconds reached so far.
int64_t ShowReplayMs();

// Stops any show and forgets the demo's setting (StopGame does not know of the show).
void ResetShow();

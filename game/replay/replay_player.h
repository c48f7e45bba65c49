// Plays a replay through the way in, input by input, as the game took them: the game begins with
// the replay's difficulty and seed, then every input comes at its time. Each input is checked
// against what the game could have taken then (a tick only at or after the deadline of an armed
// timer, nothing while the game could not take it), so an input sequence the game could not have
// produced stops the playing with the reason.
//
// Times are the replay's: milliseconds since its game began, handed to the way in as
// startMs + that. A front end paces the playing by asking for the next input's time; a checker
// plays all at once (VerifyReplay).
#pragma once

#include <cstddef>
#include <cstdint>

#include "../playfield/play_state.h"
#include "replay_format.h"

struct ReplayPlayback {
    const Replay* replay = nullptr;
    int64_t startMs = 0;      // the way in's time of the game's start
    size_t next = 0;          // the input to come
    int32_t runLeft = 0;      // ticks left of the run at `next`
    int64_t lastMs = 0;       // the replay's time of the last input played
    int32_t pieces = 0;       // trios spawned so far
    bool impossible = false;  // an input the game could not have taken; problem says which
    char problem[120] = {};
};

// The scenes must be started (StartGame) with recording off; the game begins at once, at startMs.
void BeginPlayback(ReplayPlayback& playback, const Replay& replay, int64_t startMs);
// Whether inputs remain to be played (none once impossible).
bool PlaybackGoesOn(const ReplayPlayback& playback);
// The replay's time of the next input: a run's tick is due at the deadline armed.
int64_t NextPlaybackMs(const ReplayPlayback& playback);
// Plays the next input. False, with impossible set, when the game could not have taken it.
bool PlayNextInput(ReplayPlayback& playback);

// What playing a replay to its end reached.
struct ReplayVerdict {
    bool impossible = false;
    char problem[120] = {};
    bool ended = false;  // the game was over (or left) when the inputs ran out
    int32_t score = 0;
    int32_t popped = 0;
    int32_t pieces = 0;
    bool equal = false;  // possible, and score, balloons and trios as recorded
    PlayState state;     // the whole play field as the inputs left it
};

// Starts the scenes headless (no pictures, no files written, no recording), plays the whole replay
// as fast as it goes and compares what it reached with the result recorded. The front end's
// platform must let the game run without a window (ArmGameTimer handing on to ArmDeadlineTimer).
ReplayVerdict VerifyReplay(const Replay& replay);

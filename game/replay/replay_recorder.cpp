/*
 * Builds one replay in memory while a game is played. BeginReplay clears it and sets the clock,
 * and RecordReplayInput then stores inputs by the gap since the one before and keeps the header's
 * count and duration current. Outside a game, inputs and spawns are ignored.
 */
#include "replay_recorder.h"

#include "carry_over.h"

namespace {

Replay recorded;
bool underway = false;
int64_t startMs = 0;
int64_t lastMs = 0;

}  // namespace

void BeginReplay(int32_t difficulty, const PlayState& before, const SettleFlags& settleBefore,
                 int64_t atMs) {
    recorded = Replay();
    // Ten minutes of busy play fit in this, so a game rarely grows it.
    recorded.inputs.reserve(16384);
    recorded.header.difficulty = difficulty;
    recorded.header.seed = before.seed;
    TakeCarryOver(before, settleBefore, recorded.header);
    underway = true;
    startMs = atMs;
    lastMs = atMs;
}

bool ReplayUnderway() {
    return underway;
}

void RecordReplayInput(ReplayInputKind kind, int32_t value, int64_t atMs, bool onSchedule) {
    if (!underway) {
        return;
    }
    // Keeps the gap from turning negative, which would wrap in the unsigned field: with lastMs
    // 500, an input at 480 is stored as if at 500.
    const int64_t at = atMs < lastMs ? lastMs : atMs;
    if (kind == ReplayInputKind::TICK && onSchedule) {
        AppendReplayTicks(recorded.inputs, 1);
    } else {
        ReplayInput input;
        input.kind = kind;
        input.value = value;
        input.afterMs = static_cast<uint32_t>(at - lastMs);
        recorded.inputs.push_back(input);
    }
    // Scheduled ticks count one by one here although they are stored as runs.
    recorded.header.inputCount += 1;
    lastMs = at;
    recorded.header.durationMs = static_cast<uint32_t>(at - startMs);
}

void NoteReplaySpawn() {
    if (underway) {
        recorded.header.pieces += 1;
    }
}

Replay& RecordedReplay() {
    return recorded;
}

void EndReplay() {
    underway = false;
}

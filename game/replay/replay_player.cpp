/*
 * Feeds a stored game's inputs, one by one, to the same calls that take live input. BeginPlayback
 * starts the game and sets the cursor, then PlayNextInput checks the input at the cursor against
 * the screen, the timer and the activity, delivers it at the time NextPlaybackMs gives and moves
 * the cursor on. All progress is in ReplayPlayback, so one call plays one input and the caller
 * sets the pace. VerifyReplay is the caller that does not wait: it loops to the end and compares
 * the results.
 */
#include "replay_player.h"

#include <cstdio>

#include "../scenes/game_driver.h"
#include "../scenes/game_timer.h"

namespace {

// Returns false so that a failed check can report and leave in one statement. The number counts
// entries from one, so next == 0 reads "input 1", and a whole run of ticks counts as one entry.
bool Impossible(ReplayPlayback& playback, const char* what) {
    playback.impossible = true;
    std::snprintf(playback.problem, sizeof playback.problem, "input %zu: %s", playback.next + 1,
                  what);
    return false;
}

}  // namespace

// Keeps a pointer to the replay, not a copy, so the replay must outlive the playback. A run at the
// very front gets its count here, because PlayNextInput loads runLeft only when it moves on to an
// entry.
void BeginPlayback(ReplayPlayback& playback, const Replay& replay, int64_t startMs) {
    playback = ReplayPlayback();
    playback.replay = &replay;
    playback.startMs = startMs;
    if (!replay.inputs.empty() && replay.inputs[0].kind == ReplayInputKind::TICKS) {
        playback.runLeft = replay.inputs[0].value;
    }
    SetGameActive(true, startMs);
    CarryOverIntoNextGame(replay.header);
    StartReplayGame(replay.header.difficulty, replay.header.seed, startMs);
    // Marked at once, so PlaybackGoesOn is false from the start and no input is delivered.
    if (ShowingScreen() != GameScreen::PLAY) {
        Impossible(playback, "the game did not begin");
    }
}

bool PlaybackGoesOn(const ReplayPlayback& playback) {
    return !playback.impossible && playback.replay != nullptr &&
           playback.next < playback.replay->inputs.size();
}

// A run's tick has no time of its own and is read from the armed deadline, so the answer holds
// only until the next input is delivered. With startMs 1000, lastMs 400 and a deadline at 1450 the
// tick is due at 450, while a key with afterMs 30 is due at 430.
int64_t NextPlaybackMs(const ReplayPlayback& playback) {
    if (!PlaybackGoesOn(playback)) {
        return playback.lastMs;
    }
    const ReplayInput& input = playback.replay->inputs[playback.next];
    if (input.kind == ReplayInputKind::TICKS) {
        const GameTimer& timer = DeadlineTimer();
        const int64_t due = timer.deadlineMs - playback.startMs;
        return due > playback.lastMs ? due : playback.lastMs;
    }
    return playback.lastMs + input.afterMs;
}

bool PlayNextInput(ReplayPlayback& playback) {
    if (!PlaybackGoesOn(playback)) {
        return false;
    }
    if (ShowingScreen() != GameScreen::PLAY) {
        return Impossible(playback, "an input after the game was over");
    }
    const ReplayInput& input = playback.replay->inputs[playback.next];
    const GameTimer& timer = DeadlineTimer();
    // Worked out before the delivery, which may arm a new deadline. The activity and the piece
    // count are likewise read as they stood before the input.
    const int64_t at = playback.startMs + NextPlaybackMs(playback);
    const bool active = GameActive();
    const int32_t piecesBefore = GamePlayState().pieceCount;
    switch (input.kind) {
        case ReplayInputKind::TICKS:
            // Due at the deadline, which came no sooner than the input before it.
            if (!timer.armed || !active || timer.deadlineMs < playback.startMs + playback.lastMs) {
                return Impossible(playback, "a tick on schedule when none was due");
            }
            GameTimerTick(at);
            break;
        case ReplayInputKind::TICK:
            if (!timer.armed) {
                return Impossible(playback, "a tick while the game timer was stopped");
            }
            if (!active) {
                return Impossible(playback, "a tick while the game was not active");
            }
            // A tick stored with its own time may come late but not early: with the deadline at
            // 1450, one at 1430 is refused and one at 1450 or 1470 is played.
            if (at < timer.deadlineMs) {
                return Impossible(playback, "a tick before the game timer's deadline");
            }
            GameTimerTick(at);
            break;
        case ReplayInputKind::KEY_DOWN:
        case ReplayInputKind::KEY_UP:
            if (!active) {
                return Impossible(playback, "a key while the game was not active");
            }
            if (input.kind == ReplayInputKind::KEY_DOWN) {
                GameKeyDown(input.value, at);
            } else {
                GameKeyUp(at);
            }
            break;
        case ReplayInputKind::ACTIVATE:
        case ReplayInputKind::DEACTIVATE: {
            const bool becomes = input.kind == ReplayInputKind::ACTIVATE;
            if (active == becomes) {
                return Impossible(playback, "an activation change that changed nothing");
            }
            SetGameActive(becomes, at);
            break;
        }
    }
    // Any change of the count adds one, so a single input adds at most one piece.
    if (GamePlayState().pieceCount != piecesBefore) {
        playback.pieces += 1;
    }
    playback.lastMs = at - playback.startMs;
    // The cursor stays on a run until its ticks are used up. A run of 3 returns here with 2 and
    // then 1 left, and the third tick falls through to the next entry.
    if (input.kind == ReplayInputKind::TICKS && --playback.runLeft > 0) {
        return true;
    }
    playback.next += 1;
    if (playback.next < playback.replay->inputs.size() &&
        playback.replay->inputs[playback.next].kind == ReplayInputKind::TICKS) {
        playback.runLeft = playback.replay->inputs[playback.next].value;
    }
    return true;
}

// Starts at time 0, so the game's clock and the replay's times are the same numbers. The loop ends
// when the inputs run out or one is refused.
ReplayVerdict VerifyReplay(const Replay& replay) {
    GameStart start;
    start.difficulty = replay.header.difficulty;
    start.writeFiles = false;
    start.drawing = false;
    StartGame(start);
    ReplayPlayback playback;
    BeginPlayback(playback, replay, 0);
    while (PlayNextInput(playback)) {
    }
    ReplayVerdict verdict;
    verdict.impossible = playback.impossible;
    std::snprintf(verdict.problem, sizeof verdict.problem, "%s", playback.problem);
    verdict.ended = ShowingScreen() != GameScreen::PLAY;
    // The state is copied into the verdict before StopGame, so the caller can read it after the
    // scenes are stopped.
    const PlayState& state = GamePlayState();
    verdict.state = state;
    verdict.score = state.score;
    verdict.popped = state.popped;
    verdict.pieces = playback.pieces;
    const ReplayHeader& header = replay.header;
    // Whether the game had ended is reported apart and does not count towards equality.
    verdict.equal = !verdict.impossible && verdict.score == header.score &&
                    verdict.popped == header.popped && verdict.pieces == header.pieces;
    StopGame();
    return verdict;
}

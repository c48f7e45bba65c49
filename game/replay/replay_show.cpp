/*
 * Runs a replay on the live scenes, either for a watcher or as the opening's demo. All functions
 * work on the one `show`, whose mode decides whether keys and focus changes are taken here or left
 * to the game. AdvanceShow turns the real time passed into replay time at the chosen speed and
 * plays what is due, and MsUntilShow answers the reverse question so that the front end can sleep.
 * A demo borrows the game's state: StartDemo saves it and EndDemo puts it back.
 */
#include "replay_show.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "../difficulty.h"
#include "../files/game_files.h"
#include "../playfield/settling.h"
#include "../scenes/game_context.h"
#include "../scenes/game_driver.h"
#include "../scenes/game_timer.h"
#include "../scenes/opening_scene.h"
#include "../scenes/play_scene.h"
#include "../scenes/screen_texts.h"
#include "../scenes/virtual_keys.h"
#include "replay_keeping.h"
#include "replay_player.h"

namespace {

// Indexed by difficulty. These must match the start of the kept replays' file names, because
// PickDemo searches the folder by them.
constexpr const char* DIFFICULTY_NAMES[DIFFICULTY_COUNT] = {"hard", "normal", "easy"};
constexpr const char* DEMO_NAMES[DIFFICULTY_COUNT] = {"demo-hard.krp", "demo-normal.krp",
                                                      "demo-easy.krp"};

// What the opening was when the demo began, given back when it ends so that the next real game is
// the one it would have been.
struct OpeningAsItWas {
    int32_t selection = 0;
    int32_t difficulty = 0;
    int32_t lastScore = 0;
    int32_t lastPopped = 0;
    PlayState play;
    SettleFlags settle;
    bool writeFiles = true;
    bool recordReplays = false;
};

// The playback points into the replay held here, so the replay must not be replaced while a show
// runs.
struct Show {
    ShowMode mode = ShowMode::NONE;
    Replay replay;
    ReplayPlayback playback;
    int32_t speed = SHOW_FIRST_SPEED;
    bool paused = false;
    bool wantsEnd = false;
    int64_t realMs = 0;        // the last real time the pace was reckoned at
    int64_t replayHalves = 0;  // the replay's time reached, in half milliseconds
    bool windowActive = true;  // the window's own focus, kept from the game while a replay shows
    // The demo.
    bool demoOn = false;
    std::string demoFolder;
    bool idleKnown = false;
    int64_t idleSinceMs = 0;
    int64_t overSinceMs = -1;  // when the demo's game was seen over
    OpeningAsItWas opening;
};

Show show;

// Over when the inputs ran out, when one was refused, or when the game tried to leave for the
// ranking and SwitchScene held it back.
bool Finished() {
    return !PlaybackGoesOn(show.playback) || gameContext.gameEndHeld;
}

// The end is tested before the pause, so a finished replay is not shown as paused.
void UpdateMark() {
    if (show.mode == ShowMode::DEMO) {
        gameContext.playMark = TEXT_DEMO;
    } else if (Finished()) {
        gameContext.playMark = TEXT_WATCH_OVER;
    } else if (show.paused) {
        gameContext.playMark = TEXT_WATCH_PAUSED;
    } else {
        gameContext.playMark = TEXT_WATCH_SPEEDS[show.speed];
    }
    GamePaintRequest();
}

void BeginShow(ShowMode mode, int64_t nowMs) {
    show.mode = mode;
    show.speed = SHOW_FIRST_SPEED;
    show.paused = false;
    show.wantsEnd = false;
    show.realMs = nowMs;
    show.replayHalves = 0;
    show.overSinceMs = -1;
    // Must be read before BeginPlayback, which makes the game active whatever the window's focus
    // is.
    show.windowActive = GameActive();
    gameContext.holdGameEnd = true;
    gameContext.gameEndHeld = false;
    BeginPlayback(show.playback, show.replay, nowMs);
    UpdateMark();
}

// Plays what the replay's time reached has made due.
void PlayDue() {
    // Compared in half milliseconds, so an input at 451 ms is due once replayHalves reaches 902.
    // The time is asked for anew each round because the input just played may have armed another
    // deadline, and one call may play several inputs.
    while (!gameContext.gameEndHeld && PlaybackGoesOn(show.playback) &&
           NextPlaybackMs(show.playback) * 2 <= show.replayHalves) {
        if (!PlayNextInput(show.playback)) {
            break;
        }
    }
}

// --- the demo ------------------------------------------------------------------------------------

struct BestKept {
    std::string prefix;
    bool found = false;
    long score = 0;
    std::string name;
};

// Called for the names in the folder, with the best so far as context. For the prefix "hard-", the
// name "hard-12340-20261217-004807.krp" gives the score 12340.
void WeighKept(const char* fileName, void* context) {
    BestKept& best = *static_cast<BestKept*>(context);
    const size_t length = std::strlen(fileName);
    // The length test asks for at least one character between prefix and ending, and keeps the
    // ending's pointer inside the name.
    if (length <= best.prefix.size() + 4 ||
        std::strncmp(fileName, best.prefix.c_str(), best.prefix.size()) != 0 ||
        std::strcmp(fileName + length - 4, ".krp") != 0) {
        return;
    }
    char* end = nullptr;
    const long score = std::strtol(fileName + best.prefix.size(), &end, 10);
    // The number must have at least one digit and be followed by the dash before the date, or the
    // name is passed over.
    if (end == fileName + best.prefix.size() || *end != '-') {
        return;
    }
    // The highest score; between equal ones the later name (the later date).
    if (!best.found || score > best.score || (score == best.score && best.name < fileName)) {
        best.found = true;
        best.score = score;
        best.name = fileName;
    }
}

// The difficulty is checked in the header as well, since a file's name may not match its content.
// A replay without inputs would have nothing to show.
bool LoadOfDifficulty(const std::string& path, int32_t difficulty, Replay& replay) {
    return LoadReplayFile(path.c_str(), replay).status == ReplayLoad::OK &&
           replay.header.difficulty == difficulty && !replay.inputs.empty();
}

// The best kept replay of the difficulty, else the shipped one.
bool PickDemo(int32_t difficulty, Replay& replay) {
    if (difficulty < 0 || difficulty >= DIFFICULTY_COUNT) {
        return false;
    }
    BestKept best;
    best.prefix = std::string(DIFFICULTY_NAMES[difficulty]) + "-";
    ListFolder(REPLAY_FOLDER, WeighKept, &best);
    // If the best file does not load, the shipped replay is next, not the second best.
    if (best.found &&
        LoadOfDifficulty(std::string(REPLAY_FOLDER) + "/" + best.name, difficulty, replay)) {
        return true;
    }
    return LoadOfDifficulty(show.demoFolder + DEMO_NAMES[difficulty], difficulty, replay);
}

void StartDemo(int64_t nowMs) {
    auto* opening = static_cast<OpeningScene*>(gameContext.openingScene);
    auto* play = static_cast<PlayScene*>(gameContext.playScene);
    if (opening == nullptr || play == nullptr || !PickDemo(opening->selection, show.replay)) {
        show.idleSinceMs = nowMs;  // nothing to show: ask again after another while
        return;
    }
    // All of this must be saved before BeginShow, because starting the demo's game overwrites it.
    OpeningAsItWas& was = show.opening;
    was.selection = opening->selection;
    was.difficulty = GetDifficulty();
    GetLastResult(was.lastScore, was.lastPopped);
    // Copies just the PlayState part of the scene; EndDemo writes back the same part.
    was.play = *play;
    was.settle = settleFlags;
    was.writeFiles = gameContext.writeFiles;
    was.recordReplays = gameContext.recordReplays;
    gameContext.writeFiles = false;
    gameContext.recordReplays = false;
    KBGMStop();
    // A demo that cannot begin needs no handling here: it counts as finished, and AdvanceShow ends
    // it after the usual hold.
    BeginShow(ShowMode::DEMO, nowMs);
}

void EndDemo(int64_t nowMs) {
    const OpeningAsItWas& was = show.opening;
    show.mode = ShowMode::NONE;
    gameContext.holdGameEnd = false;
    gameContext.gameEndHeld = false;
    gameContext.playMark = nullptr;
    // The demo's game may have left a deadline armed, which must not carry over into the opening.
    KillGameTimer(gameContext.mainWindow);
    KBGMStop();
    if (DeadlineClock() < nowMs) {
        SetDeadlineClock(nowMs);  // the opening's ticks count from now
    }
    static_cast<PlayState&>(*static_cast<PlayScene*>(gameContext.playScene)) = was.play;
    settleFlags = was.settle;
    // The opening is entered with its old selection as the difficulty, and the real difficulty is
    // put back after the switch. The two can differ, so the order matters.
    SetDifficulty(was.selection);
    SwitchScene(SCENE_OPENING);  // its music again, its ticks armed, the selection as it was
    SetDifficulty(was.difficulty);
    SetLastResult(was.lastScore, was.lastPopped);
    // Given back after the switch, so nothing is written or recorded while the demo is being taken
    // down.
    gameContext.writeFiles = was.writeFiles;
    gameContext.recordReplays = was.recordReplays;
    // Focus changes during the demo were held in windowActive, so the game learns the window's
    // present state here.
    SetGameActive(show.windowActive, nowMs);
    GamePaintRequest();
    show.idleSinceMs = nowMs;
}

// Restarts the opening's wait. Besides keys, focus changes and time spent away from the opening
// come through here.
void NoteKey(int64_t nowMs) {
    show.idleKnown = true;
    show.idleSinceMs = nowMs;
}

}  // namespace

bool BeginWatching(const Replay& replay, int64_t nowMs) {
    // Copied, so the caller's replay need not outlive the show.
    show.replay = replay;
    BeginShow(ShowMode::WATCHING, nowMs);
    if (show.playback.impossible) {
        show.mode = ShowMode::NONE;
        gameContext.holdGameEnd = false;
        gameContext.playMark = nullptr;
        return false;
    }
    return true;
}

void EnableDemo(const char* folder) {
    show.demoOn = true;
    show.demoFolder = folder != nullptr ? folder : "";
    // No time is known yet, so the wait starts with the next AdvanceShow or key.
    show.idleKnown = false;
}

const char* DemoReplayName(int32_t difficulty) {
    return difficulty >= 0 && difficulty < DIFFICULTY_COUNT ? DEMO_NAMES[difficulty] : "";
}

bool ShowKeyDown(int32_t virtualKey, int64_t nowMs) {
    switch (show.mode) {
        case ShowMode::NONE:
            NoteKey(nowMs);
            return false;
        case ShowMode::DEMO:
            // The key is used up by ending the demo and does not also act on the opening.
            EndDemo(nowMs);
            return true;
        case ShowMode::WATCHING:
            break;
    }
    AdvanceShow(nowMs);  // the pace so far at the old speed
    switch (virtualKey) {
        case KEY_ESCAPE:
            show.wantsEnd = true;
            break;
        case KEY_RETURN:
            if (Finished()) {
                show.wantsEnd = true;
            } else {
                show.paused = !show.paused;
            }
            break;
        case KEY_RIGHT:
            // At the fastest speed the key changes nothing, and likewise at the slowest one below.
            show.speed = show.speed + 1 < SHOW_SPEED_COUNT ? show.speed + 1 : show.speed;
            break;
        case KEY_LEFT:
            show.speed = show.speed > 0 ? show.speed - 1 : 0;
            break;
        default:
            break;
    }
    UpdateMark();
    return true;
}

bool ShowKeyUp(int64_t nowMs) {
    if (show.mode == ShowMode::NONE) {
        NoteKey(nowMs);
        return false;
    }
    return true;
}

bool ShowSetActive(bool active, int64_t nowMs) {
    if (show.mode == ShowMode::NONE) {
        NoteKey(nowMs);  // back from elsewhere: the opening's wait begins again
        return false;
    }
    show.windowActive = active;
    return true;
}

void AdvanceShow(int64_t nowMs) {
    if (show.mode == ShowMode::NONE) {
        const bool waiting = show.demoOn && ShowingScreen() == GameScreen::OPENING && GameActive();
        // While the opening is not waiting, the start of the idle time keeps moving along with
        // now, so the full wait begins when the opening is back.
        if (!waiting || !show.idleKnown) {
            NoteKey(nowMs);
        } else if (nowMs - show.idleSinceMs >= DEMO_IDLE_MS) {
            StartDemo(nowMs);
        }
        return;
    }
    if (nowMs > show.realMs) {
        // Paused time is dropped, but realMs still moves on, so resuming does not jump ahead. At
        // ×2, 10 real ms add 40 halves, which is 20 ms of the replay.
        if (!show.paused) {
            show.replayHalves += (nowMs - show.realMs) * SHOW_SPEED_HALVES[show.speed];
        }
        show.realMs = nowMs;
    }
    const bool wasFinished = Finished();
    PlayDue();
    // The mark is renewed just at the moment of finishing, which saves a repaint on each call.
    if (Finished() && !wasFinished) {
        UpdateMark();
    }
    if (show.mode == ShowMode::DEMO && Finished()) {
        // Set on the first call that sees the end: seen at 50000, the demo ends at the first call
        // from 53000 on.
        if (show.overSinceMs < 0) {
            show.overSinceMs = nowMs;
        }
        if (nowMs - show.overSinceMs >= DEMO_END_HOLD_MS) {
            EndDemo(nowMs);
        }
    }
}

int64_t MsUntilShow(int64_t nowMs) {
    switch (show.mode) {
        case ShowMode::NONE: {
            if (!show.demoOn || !show.idleKnown || ShowingScreen() != GameScreen::OPENING ||
                !GameActive()) {
                return -1;
            }
            const int64_t left = show.idleSinceMs + DEMO_IDLE_MS - nowMs;
            return left > 0 ? left : 0;
        }
        case ShowMode::DEMO:
            if (Finished()) {
                // An end that AdvanceShow has not yet seen counts from now, which gives the whole
                // hold.
                const int64_t since = show.overSinceMs < 0 ? nowMs : show.overSinceMs;
                const int64_t left = since + DEMO_END_HOLD_MS - nowMs;
                return left > 0 ? left : 0;
            }
            break;
        case ShowMode::WATCHING:
            if (Finished()) {
                return -1;
            }
            break;
    }
    if (show.paused) {
        return -1;
    }
    // Real milliseconds until the replay's time reaches the next input, rounded up.
    const int64_t reached =
        show.replayHalves + (nowMs - show.realMs) * SHOW_SPEED_HALVES[show.speed];
    // Example at ×2, 4 halves per ms: the next input at 451 ms needs 902 halves and 801 are
    // reached, so 101 are missing and the wait is (101 + 3) / 4 = 26 ms. Waiting 25 ms would bring
    // just 100 and wake too early.
    const int64_t missing = NextPlaybackMs(show.playback) * 2 - reached;
    if (missing <= 0) {
        return 0;
    }
    const int64_t halves = SHOW_SPEED_HALVES[show.speed];
    return (missing + halves - 1) / halves;
}

ShowMode ShowingMode() {
    return show.mode;
}

bool ShowHoldsGame() {
    return show.mode != ShowMode::NONE;
}

bool ShowWantsEnd() {
    return show.wantsEnd;
}

int32_t ShowSpeed() {
    return show.speed;
}

bool ShowPaused() {
    return show.paused;
}

const Replay& ShownReplay() {
    return show.replay;
}

int64_t ShowReplayMs() {
    return show.replayHalves / 2;
}

// Clears the flags without giving the opening back as EndDemo does. The replay itself stays, so
// ShownReplay still answers.
void ResetShow() {
    show.mode = ShowMode::NONE;
    show.demoOn = false;
    show.demoFolder.clear();
    show.idleKnown = false;
    show.wantsEnd = false;
    show.paused = false;
    show.speed = SHOW_FIRST_SPEED;
    gameContext.holdGameEnd = false;
    gameContext.gameEndHeld = false;
    gameContext.playMark = nullptr;
}

#include "web/replay/show_web.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "replay/replay_format.h"
#include "replay/replay_keeping.h"
#include "replay/replay_show.h"
#include "web/input/gamepad_web.h"

// The page's side (game/web/page/replays.js). The JavaScript is kept out of clang-format's hands,
// which would break its operators.
// clang-format off
// The kept replay named in the page's address (?replay=NAME), as UTF-8; null when none.
EM_JS(char*, kerimo_replay_in_address, (), {
    const name = new URLSearchParams(window.location.search).get('replay');
    if (name === null) {
        return 0;
    }
    const size = lengthBytesUTF8(name) + 1;
    const bytes = _malloc(size);
    stringToUTF8(name, bytes, size);
    return bytes;
});
EM_JS(void, kerimo_watching_refused, (const char* text),
      { kerimoReplays.watchingRefused(UTF8ToString(text)); });
EM_JS(void, kerimo_watching_ended, (), { kerimoReplays.watchingEnded(); });
// clang-format on

namespace {

Replay watched;
bool watching = false;

int64_t Earliest(int64_t a, int64_t b) {
    if (a < 0) {
        return b;
    }
    return b < 0 || a < b ? a : b;
}

// A kept replay's file: a plain name in the replays folder, nothing outside it.
bool LoadKeptReplay(const std::string& name, std::string& problem) {
    if (name.empty() || name.find('/') != std::string::npos || name[0] == '.') {
        problem = "kerimo2: " + name + ": not a kept replay's name";
        return false;
    }
    const std::string path = std::string(REPLAY_FOLDER) + "/" + name;
    const ReplayLoadResult loaded = LoadReplayFile(path.c_str(), watched);
    if (loaded.status != ReplayLoad::OK) {
        problem = std::string("kerimo2: ") + path + ": " + loaded.message;
        return false;
    }
    return true;
}

}  // namespace

bool StartPageGame(GameStart start, const char* dataFolder, void (*wake)()) {
    OpenGamepads(wake);
    char* named = kerimo_replay_in_address();
    if (named == nullptr) {
        StartGame(start);
        EnableDemo(dataFolder);
        return true;
    }
    const std::string name = named;
    std::free(named);
    std::string problem;
    if (!LoadKeptReplay(name, problem)) {
        kerimo_watching_refused(problem.c_str());
        return false;
    }
    // As kerimo2 --replay: nothing recorded, nothing written; the replay brings its own difficulty
    // and seed.
    start.difficulty = watched.header.difficulty;
    start.writeFiles = false;
    start.recordReplays = false;
    StartGame(start);
    watching = BeginWatching(watched, start.nowMs);
    if (!watching) {
        kerimo_watching_refused(("kerimo2: " + name + ": the replay's game did not begin").c_str());
    }
    return watching;
}

void PageKeyDown(int32_t virtualKey, bool repeat, int64_t nowMs) {
    // A held key's repeats included, but not for the controls of a replay shown.
    if (repeat && ShowHoldsGame()) {
        return;
    }
    if (!ShowKeyDown(virtualKey, nowMs)) {
        GameKeyDown(virtualKey, nowMs);
    }
}

void PageKeyUp(int64_t nowMs) {
    if (!ShowKeyUp(nowMs)) {
        GameKeyUp(nowMs);  // every release, as the window procedure's key-up
    }
}

void PageSetActive(bool active, int64_t nowMs) {
    if (!ShowSetActive(active, nowMs)) {
        SetGameActive(active, nowMs);
    }
}

bool AdvancePage(int64_t nowMs) {
    // As kerimo2's loop: the watcher's end, asked for by the input just handled, comes first.
    if (!ShowWantsEnd()) {
        PollGamepads(nowMs);
        AdvanceShow(nowMs);
        // In kerimo2's order: the replay's inputs or the game's tick, then a held direction's
        // repeat.
        if (ShowHoldsGame()) {
            RepeatGamepadDirection(nowMs);
        } else if (GameActive()) {
            TakeGameTick(nowMs);
            RepeatGamepadDirection(nowMs);
        }
    }
    if (ShowWantsEnd()) {
        ResetShow();
        kerimo_watching_ended();
        return false;
    }
    return true;
}

int64_t MsUntilPageWork(int64_t nowMs) {
    int64_t wait = -1;
    // While a replay shows, it delivers the game's ticks itself.
    if (!ShowHoldsGame() && GameActive()) {
        wait = MsUntilGameTick(nowMs);
    }
    wait = Earliest(wait, MsUntilShow(nowMs));
    return Earliest(wait, MsUntilGamepadPoll(nowMs));
}

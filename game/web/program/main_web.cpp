// The game in a web page: the same scenes and play field as kerimo2, behind the same platform
// calls. The page's events come in through Emscripten's html5 callbacks; the game timer is the
// core's deadline, kept with the browser's timeouts; frames are drawn on the page's animation
// frames while the tab can be seen.
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/game_files.h"
#include "files/game_files_posix.h"
#include "files/initial_rank_files.h"
#include "files/name_limit.h"
#include "files/player_name.h"
#include "files/unsaved_result.h"
#include "input/key_map.h"
#include "platform.h"
#include "scenes/game_driver.h"
#include "scenes/game_timer.h"
#include "web/display/display_web.h"
#include "web/input/logic/dom_keys.h"
#include "web/program/logic/page_name.h"
#include "web/replay/show_web.h"

#ifndef KERIMO2_VERSION
#define KERIMO2_VERSION "unknown"
#endif

// The page's side (game/web/page/kerimo2-page.js), reached through the object it sets up. The
// JavaScript is kept out of clang-format's hands, which would break its operators.
// clang-format off
EM_JS(void, kerimo_files_changed, (), { kerimoPage.filesChanged(); });
EM_JS(void, kerimo_game_closed, (), { kerimoPage.gameClosed(); });
EM_JS(void, kerimo_toggle_fullscreen, (), { kerimoPage.toggleFullscreen(); });
// The name given in the page's address (?name=...), as UTF-8; empty when none.
EM_JS(char*, kerimo_name_in_address, (), {
    const name = new URLSearchParams(window.location.search).get('name');
    if (name === null) {
        return 0;
    }
    const size = lengthBytesUTF8(name) + 1;
    const bytes = _malloc(size);
    stringToUTF8(name, bytes, size);
    return bytes;
});
EM_JS(void, kerimo_warn, (const char* text), { console.warn(UTF8ToString(text)); });
// clang-format on

namespace {

// Where the page puts the game's data (pictures, sounds) and the player's folder, kept in the
// browser's storage.
constexpr const char* DATA_FOLDER = "/data/";
constexpr const char* PLAYER_FOLDER = "/kerimo2";

bool closeRequested = false;
bool closed = false;
bool pageHidden = false;
bool windowFocused = true;
long timerId = 0;
bool framePending = false;
int64_t framesDrawn = 0;

double NowMsExact() {
    return emscripten_get_now();
}

int64_t NowMs() {
    return static_cast<int64_t>(NowMsExact());
}

int64_t NowMicros() {
    return static_cast<int64_t>(NowMsExact() * 1000.0);
}

void Pump();

void OnTimer(void* /*userData*/) {
    timerId = 0;
    Pump();
}

// The browser's timeout set for the game timer's next deadline, however the frames come.
void ScheduleTimer(int64_t nowMs) {
    if (timerId != 0) {
        emscripten_clear_timeout(timerId);
        timerId = 0;
    }
    if (closed) {
        return;
    }
    const int64_t wait = MsUntilPageWork(nowMs);
    if (wait >= 0) {
        timerId = emscripten_set_timeout(OnTimer, static_cast<double>(wait), nullptr);
    }
}

EM_BOOL OnAnimationFrame(double /*time*/, void* /*userData*/) {
    framePending = false;
    if (closed || pageHidden) {
        return EM_FALSE;
    }
    const int64_t now = NowMicros();
    if (GameFrameDue(now)) {
        DrawGame(now);
        ++framesDrawn;
    }
    // A frame still waiting for its turn on the beat asks for the next animation frame.
    if (GameMicrosBeforeFrame(NowMicros()) != WAIT_FOR_EVENTS) {
        framePending = true;
        emscripten_request_animation_frame(OnAnimationFrame, nullptr);
    }
    return EM_FALSE;
}

// Nothing is drawn while the tab cannot be seen.
void RequestFrame() {
    if (framePending || closed || pageHidden) {
        return;
    }
    if (GameMicrosBeforeFrame(NowMicros()) != WAIT_FOR_EVENTS) {
        framePending = true;
        emscripten_request_animation_frame(OnAnimationFrame, nullptr);
    }
}

// The game's end in the page, as ESC on the opening ends kerimo2: the game stops and the page
// offers to start again.
void CloseGame() {
    closed = true;
    if (timerId != 0) {
        emscripten_clear_timeout(timerId);
        timerId = 0;
    }
    StopGame();
    kerimo_game_closed();
}

// After every input: the tick that fell due, the timer set again, a frame asked for.
void Pump() {
    if (closed) {
        return;
    }
    const int64_t now = NowMs();
    if (!AdvancePage(now)) {
        closed = true;  // the page goes back to the game
        return;
    }
    if (closeRequested) {
        CloseGame();
        return;
    }
    ScheduleTimer(NowMs());
    RequestFrame();
}

// The game is active while the tab can be seen and the window has the focus, as a window in front.
void UpdateActive() {
    if (closed) {
        return;
    }
    const int64_t now = NowMs();
    PageSetActive(!pageHidden && windowFocused, now);
    if (!pageHidden) {
        RepaintWholeCanvas();
        GamePaintRequest();
    }
    Pump();
}

EM_BOOL OnKeyDown(int /*type*/, const EmscriptenKeyboardEvent* event, void* /*userData*/) {
    const int32_t keyCode = KeyCodeFromDom(event->code, event->key);
    if (keyCode == 0) {
        return EM_FALSE;
    }
    const KeyAction action = MapKeyPress(keyCode, KeyModifiersFromDom(event->altKey != 0));
    if (action.use == KeyUse::TOGGLE_FULLSCREEN) {
        if (event->repeat == 0) {
            kerimo_toggle_fullscreen();
        }
        return EM_TRUE;
    }
    if (action.use != KeyUse::SCENE_KEY) {
        return EM_FALSE;
    }
    if (!closed) {
        PageKeyDown(action.virtualKey, event->repeat != 0, NowMs());
        Pump();
    }
    return EM_TRUE;  // the arrows and space do not scroll the page
}

EM_BOOL OnKeyUp(int /*type*/, const EmscriptenKeyboardEvent* event, void* /*userData*/) {
    if (!closed) {
        PageKeyUp(NowMs());
        Pump();
    }
    return KeyCodeFromDom(event->code, event->key) != 0 ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnVisibility(int /*type*/, const EmscriptenVisibilityChangeEvent* event,
                     void* /*userData*/) {
    pageHidden = event->hidden != 0;
    UpdateActive();
    return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent* /*event*/, void* /*userData*/) {
    windowFocused = type == EMSCRIPTEN_EVENT_FOCUS;
    UpdateActive();
    return EM_FALSE;
}

// A result the ranking could not save is told on the console, as kerimo2 tells it on the terminal.
void TellOnConsole(const char* fileName, const char* reason) {
    std::fprintf(stderr, "kerimo2: this game's result is not in the ranking: %s/%s: %s\n",
                 PLAYER_FOLDER, fileName, reason);
}

// The player's name from the page's address, stored as kerimo2's --name stores it; else the
// stored one stays.
void TakeNameFromAddress() {
    char* typed = kerimo_name_in_address();
    if (typed == nullptr) {
        return;
    }
    std::string name;
    std::string problem;
    if (!PageNameForNameFile(typed, name, problem)) {
        kerimo_warn(("kerimo2: the name in the address is not taken: " + problem).c_str());
    } else if (!StorePlayerName(name.c_str())) {
        kerimo_warn("kerimo2: the name cannot be stored");
    }
    std::free(typed);
}

}  // namespace

// The game timer is the core's deadline, kept with a browser timeout (Pump).
void ArmGameTimer(WindowHandle /*window*/, int32_t periodMs) {
    ArmDeadlineTimer(periodMs);
}

void KillGameTimer(WindowHandle /*window*/) {
    KillDeadlineTimer();
}

void RequestClose(WindowHandle /*window*/) {
    closeRequested = true;
}

// For the page's checks: whether the game is active, how many frames it has drawn, what shows.
extern "C" EMSCRIPTEN_KEEPALIVE int kerimo_game_active() {
    return GameActive() ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE double kerimo_frames_drawn() {
    return static_cast<double>(framesDrawn);
}

// Which screen shows: 0 none, 1 the opening, 2 play, 3 the ranking.
extern "C" EMSCRIPTEN_KEEPALIVE int kerimo_showing_screen() {
    return static_cast<int>(ShowingScreen());
}

// The page has loaded the data and the player's folder from the browser's storage (its preRun).
int main() {
    // One page writes the folder at a time; the page keeps to one tab for now.
    if (chdir(PLAYER_FOLDER) != 0) {
        std::fprintf(stderr, "kerimo2: no player's folder %s\n", PLAYER_FOLDER);
        return 1;
    }
    SetFilesChangedListener(kerimo_files_changed);
    PutMissingRankFiles(".", "kerimo2");
    SetUnsavedResultTeller(TellOnConsole);
    TakeNameFromAddress();
    OpenGameMusic(DATA_FOLDER);
    if (!InitDisplay(DATA_FOLDER)) {
        return 1;
    }
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKeyDown);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKeyUp);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnFocus);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnFocus);
    EmscriptenVisibilityChangeEvent visibility;
    pageHidden = emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS &&
                 visibility.hidden != 0;
    // Active from the start, as a window shown in front is; focus changes follow.
    SetGameActive(!pageHidden, NowMs());
    GameStart start;
    start.nowMs = NowMs();
    start.recordReplays = true;
    start.version = KERIMO2_VERSION;
    if (!StartPageGame(start, DATA_FOLDER, Pump)) {
        return 1;
    }
    Pump();
    return 0;
}

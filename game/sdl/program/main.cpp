// kerimo2: the game as a native program on SDL2. The same scenes and play field as toburo.exe,
// behind the same platform calls; this file is the entry point, the platform's timer and close
// request, and the main loop.
#include <SDL.h>
#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "display/counter_clock.h"
#include "files/game_files.h"
#include "files/player_name.h"
#include "input/key_map.h"
#include "platform.h"
#include "replay/replay_player.h"
#include "replay/replay_show.h"
#include "replay/verify_report.h"
#include "scenes/game_driver.h"
#include "scenes/game_timer.h"
#include "sdl/audio/audio_sdl.h"
#include "sdl/display/display_sdl.h"
#include "sdl/display/x11_window.h"
#include "sdl/input/gamepad_sdl.h"
#include "sdl/name_entry/name_entry_sdl.h"
#include "sdl/program/data_folders.h"
#include "sdl/program/logic/command_line.h"
#include "sdl/program/logic/name_option.h"
#include "sdl/program/shell_state.h"

#ifndef KERIMO2_VERSION
#define KERIMO2_VERSION "unknown"
#endif

ShellState shell;

int64_t ShellNowMs() {
    return static_cast<int64_t>(SDL_GetTicks64());
}

// The game timer is the core's deadline, which the loop waits for; it counts from the time of the
// input being handled.
void ArmGameTimer(WindowHandle /*window*/, int32_t periodMs) {
    ArmDeadlineTimer(periodMs);
}

void KillGameTimer(WindowHandle /*window*/) {
    KillDeadlineTimer();
}

void RequestClose(WindowHandle /*window*/) {
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

namespace {

int64_t NowMicros() {
    return MicrosFromCounter(static_cast<int64_t>(SDL_GetPerformanceCounter()),
                             static_cast<int64_t>(SDL_GetPerformanceFrequency()));
}

void SetActive(bool active) {
    const int64_t nowMs = ShellNowMs();
    if (!ShowSetActive(active, nowMs)) {
        SetGameActive(active, nowMs);
    }
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetActive(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            SetActive(false);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            RepaintWholeWindow();
            GamePaintRequest();
            break;
        default:
            break;
    }
}

void HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            shell.quitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            break;
        case SDL_KEYDOWN: {
            const KeyAction action = MapKeyPress(event.key.keysym.sym, event.key.keysym.mod);
            if (action.use == KeyUse::TOGGLE_FULLSCREEN && event.key.repeat == 0) {
                ToggleFullscreen();
            } else if (action.use == KeyUse::SCENE_KEY) {
                // A held key's repeats included, but not for the controls of a replay shown.
                const int64_t nowMs = ShellNowMs();
                if (event.key.repeat != 0 && ShowHoldsGame()) {
                    break;
                }
                if (!ShowKeyDown(action.virtualKey, nowMs)) {
                    GameKeyDown(action.virtualKey, nowMs);
                }
            }
            break;
        }
        case SDL_KEYUP: {
            const int64_t nowMs = ShellNowMs();
            if (!ShowKeyUp(nowMs)) {
                GameKeyUp(nowMs);  // every release, as the window procedure's key-up
            }
            break;
        }
        default:
            HandleGamepadEvent(event);
            break;
    }
}

// The earliest of the waits, -1 for none.
int64_t Earliest(int64_t a, int64_t b) {
    if (a < 0) {
        return b;
    }
    return b < 0 || a < b ? a : b;
}

void RunLoop() {
    SetGameRefreshRate(DisplayRefreshRate());
    // Loading a screen's pictures, and the sound font after the first frame, leaves freed memory
    // in the heap that the C library keeps; it goes back to the system once each new screen is
    // up, so that the game holds only what it uses (some 3 MiB less).
    GameScreen settledScreen = GameScreen::NONE;
    while (!shell.quitRequested && !ShowWantsEnd()) {
        const int64_t nowMs = ShellNowMs();
        int64_t wait = -1;
        // While a replay shows, it delivers the game's ticks itself.
        if (ShowHoldsGame()) {
            wait = MsUntilPadRepeat(nowMs);
        } else if (GameActive()) {
            wait = Earliest(MsUntilGameTick(nowMs), MsUntilPadRepeat(nowMs));
        }
        wait = Earliest(wait, MsUntilShow(nowMs));
        // Nothing is drawn while the window cannot be seen: the frame waits until it can.
        if (WindowVisible()) {
            const int64_t micros = GameMicrosBeforeFrame(NowMicros());
            if (micros != WAIT_FOR_EVENTS) {
                wait = Earliest(wait, (micros + 999) / 1000);
            }
        }
        // The loop sleeps until an event, the timer, a repeat or the frame's turn: it never spins.
        SDL_Event event;
        const bool got = wait < 0 ? SDL_WaitEvent(&event) != 0
                                  : SDL_WaitEventTimeout(&event, static_cast<int>(wait)) != 0;
        if (got) {
            HandleEvent(event);
            while (!shell.quitRequested && SDL_PollEvent(&event) != 0) {
                HandleEvent(event);
            }
        }
        if (shell.quitRequested || ShowWantsEnd()) {
            break;
        }
        const int64_t afterMs = ShellNowMs();
        AdvanceShow(afterMs);
        if (ShowHoldsGame()) {
            RepeatHeldDirection(afterMs);
        } else if (GameActive()) {
            TakeGameTick(afterMs);
            RepeatHeldDirection(afterMs);
        }
        const int64_t nowMicros = NowMicros();
        if (WindowVisible() && GameFrameDue(nowMicros)) {
            DrawGame(nowMicros);
        }
        OpenMusic();
        if (ShowingScreen() != settledScreen) {
            settledScreen = ShowingScreen();
            malloc_trim(0);
        }
    }
}

// SDL with a display the player can see. SDL falls back on its windowless drivers when no display
// answers, and the game would run unseen: those count only when named in SDL_VIDEODRIVER (the
// tests' music recordings). A display that refuses a new client for the moment (an X server whose
// queue of connections is full says EAGAIN) gets a few more tries.
bool InitSdlOnDisplay() {
    constexpr int TRIES = 5;
    constexpr Uint32 PAUSE_MS = 200;
    const bool driverNamed = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
    std::string error = "SDL found none";
    for (int attempt = 0; attempt < TRIES; ++attempt) {
        if (attempt > 0) {
            SDL_Delay(PAUSE_MS);
        }
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
            error = SDL_GetError();
            continue;
        }
        const char* driver = SDL_GetCurrentVideoDriver();
        const bool windowless = driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
                                std::strcmp(driver, "dummy") == 0 ||
                                std::strcmp(driver, "evdev") == 0;
        if (driverNamed || !windowless) {
            return true;
        }
        SDL_Quit();
    }
    std::fprintf(stderr, "kerimo2: no display to show the game on (%s); is DISPLAY set?\n",
                 error.c_str());
    return false;
}

// The replay to watch, loaded before anything else so that a file that is not one ends the
// program as --verify does, with no window.
Replay watchedReplay;

int RunGame(const Options& options) {
    const bool watching = !options.replayFile.empty();
    // SDL's pref path and base path need no subsystem; the display comes after the files.
    shell.assetDir = FindAssetFolder();
    if (shell.assetDir.empty()) {
        std::fprintf(stderr,
                     "kerimo2: the game's pictures are missing (no assets folder beside the "
                     "program, nor ../share/kerimo2)\n");
        return 1;
    }
    // The name is weighed before anything is made in the data folder, and the folder claimed
    // before any of its files is touched.
    std::string name;
    if (options.nameGiven && !watching) {
        std::string error;
        if (!NameForNameFile(options.name, name, error)) {
            std::fprintf(stderr, "kerimo2: --name: %s\n", error.c_str());
            return 2;
        }
    }
    // Watching touches no player's file: no folder, no name, no rankings.
    if (!watching) {
        if (!EnterPlayerFolder(options.dataDir) || !ClaimEnteredFolder()) {
            return 1;
        }
        // As the launcher's Start: no game under a name that could not be stored, since its
        // results would be entered under the old one.
        if (options.nameGiven && !StorePlayerName(name.c_str())) {
            std::fprintf(stderr, "kerimo2: --name: cannot store the name in %s%s: %s\n",
                         EnteredFolder().c_str(), PLAYER_NAME_FILE, LastFileProblem());
            return 1;
        }
        PreparePlayerFiles();
    }
    if (!InitSdlOnDisplay()) {
        return 1;
    }
    AudioSettings audio;
    audio.music = options.music;
    audio.soundFont = options.soundFont;
    audio.clapFile = shell.assetDir + "Clap.wav";
    OpenAudio(audio);
    OpenGameMusic(shell.assetDir.c_str());

    DisplaySettings display;
    display.fullscreen = options.fullscreen;
    display.scale = options.scale;
    display.fill = options.fill;
    if (InitDisplay(display)) {
        // Active from the start, as a window shown in front is; focus changes follow.
        SetGameActive(true);
        // Without --name the player types the name first, as in the launcher's dialog.
        if (watching) {
            // Nothing recorded, nothing written; the replay brings its own difficulty and seed.
            GameStart start;
            start.window = reinterpret_cast<WindowHandle>(shell.window);
            start.nowMs = ShellNowMs();
            start.difficulty = watchedReplay.header.difficulty;
            start.writeFiles = false;
            StartGame(start);
            if (BeginWatching(watchedReplay, ShellNowMs())) {
                RunLoop();
            }
        } else if (options.nameGiven || RunNameEntry()) {
            GameStart start;
            start.window = reinterpret_cast<WindowHandle>(shell.window);
            start.nowMs = ShellNowMs();
            start.recordReplays = true;
            start.version = KERIMO2_VERSION;
            StartGame(start);
            if (options.demo) {
                EnableDemo(shell.assetDir.c_str());
            }
            RunLoop();
        }
    }
    ReleaseDisplay();
    if (shell.window != nullptr) {
        SDL_DestroyWindow(shell.window);
        shell.window = nullptr;
    }
    ResetShow();
    StopGame();
    CloseAudio();
    CloseGamepads();
    SDL_Quit();
    return 0;
}

// Loads a replay named on the command line; false, with the reason on stderr, when it is not one.
bool LoadNamedReplay(const std::string& fileName, Replay& replay) {
    const ReplayLoadResult loaded = LoadReplayFile(fileName.c_str(), replay);
    if (loaded.status != ReplayLoad::OK) {
        std::fputs(ReplayRefusal(fileName.c_str(), loaded).c_str(), stderr);
        return false;
    }
    return true;
}

// --verify: the replay played headless, with nothing of SDL started and nothing written.
int VerifyReplayFile(const std::string& fileName) {
    const VerifyReport report = VerifyReplayAt(fileName.c_str());
    std::fputs(report.lines.c_str(), stdout);
    std::fputs(report.refusal.c_str(), stderr);
    return report.code;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    switch (ParseCommandLine(argc - 1, argv + 1, options, error)) {
        case CommandLineResult::HELP:
            std::fputs(UsageText(), stdout);
            return 0;
        case CommandLineResult::VERSION:
            std::printf("kerimo2 %s\n", KERIMO2_VERSION);
            return 0;
        case CommandLineResult::WRONG:
            std::fprintf(stderr, "kerimo2: %s\nTry 'kerimo2 --help' for the options.\n",
                         error.c_str());
            return 2;
        case CommandLineResult::VERIFY:
            return VerifyReplayFile(options.verifyFile);
        case CommandLineResult::RUN:
            break;
    }
    if (!options.replayFile.empty() && !LoadNamedReplay(options.replayFile, watchedReplay)) {
        return 2;
    }
    // Before SDL is started, so that it stays in place until SDL has closed its connections.
    LetLateWakeupsPass();
    return RunGame(options);
}

// The values the scenes hand to one another, and the change from one scene to the next.
#pragma once

#include <cstdint>

#include "../difficulty.h"
#include "../platform.h"

class Scene;

constexpr int32_t SCENE_OPENING = 1;
constexpr int32_t SCENE_PLAY = 2;
constexpr int32_t SCENE_RANKING = 3;

// Identifier of the one window timer that all scenes share.
constexpr int32_t GAME_TIMER = 1;

struct GameContext {
    int32_t difficulty = 0;
    int32_t lastScore = 0;  // result of the last finished game
    int32_t lastPopped = 0;
    Scene* currentScene = nullptr;  // receives the events and renders; null until the first switch
    // The scene that the last switch left. The play scene leaves for the ranking only when its
    // game has ended, so the ranking knows by it whether the last result is one to enter.
    Scene* previousScene = nullptr;
    int32_t appActive = 0;  // nonzero while the game is the active application
    WindowHandle mainWindow = nullptr;
    Scene* openingScene = nullptr;
    Scene* playScene = nullptr;
    Scene* rankingScene = nullptr;
    // Set by the start (game_driver.h's GameStart): whether games are recorded and kept, whether
    // the ranking writes its file, and the version written into replays.
    bool recordReplays = false;
    bool writeFiles = true;
    bool drawing = true;  // off: no picture is loaded (a replay verified without a window)
    const char* version = "";
    // A replay being shown (replay/replay_show.h): its game's end holds the last board on the play
    // screen in place of the ranking, which has no business with a game already ranked.
    bool holdGameEnd = false;
    bool gameEndHeld = false;  // the shown game has ended and its board is held
    // Drawn over the play screen (the speed of a replay watched, "DEMO"); null: nothing.
    const char* playMark = nullptr;
};
extern GameContext gameContext;

// The music handles filled in by the music library at start-up.
extern int32_t openingMusic;
extern int32_t playMusic;

void SetDifficulty(int32_t value);
int32_t GetDifficulty();
void SetLastResult(int32_t score, int32_t popped);
void GetLastResult(int32_t& score, int32_t& popped);

// Starts the target scene's music, makes it current, enters it and loads its background. An unknown
// identifier changes nothing.
void SwitchScene(int32_t sceneId);

// Told of every result handed on and of every scene change as it begins; both null in the game. A
// harness that replays the play scene alone logs these hand-overs through it.
struct HandOverWatch {
    void (*lastResult)(int32_t score, int32_t popped) = nullptr;
    void (*sceneSwitch)(int32_t sceneId) = nullptr;
};
extern HandOverWatch handOverWatch;

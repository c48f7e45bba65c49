#include "game_driver.h"

#include <string>

#include "../display/display_failure.h"
#include "game_context.h"
#include "opening_scene.h"
#include "play_scene.h"
#include "ranking_scene.h"
#include "scene.h"

namespace {

FrameSchedule frames;
// The three scenes are made once and live until the process ends; a later start (the tests make
// many in one process) takes the same ones again.
OpeningScene* openingScene = nullptr;
PlayScene* playScene = nullptr;
RankingScene* rankingScene = nullptr;
// The scene of the last frame drawn: another one showing means a new picture.
const Scene* drawnScene = nullptr;

bool Delivering() {
    return gameContext.appActive != 0 && gameContext.currentScene != nullptr;
}

void NoteSceneChange() {
    if (gameContext.currentScene != drawnScene) {
        NoteFrameEvent(frames, FrameEvent::SceneSwitched);
    }
}

}  // namespace

void OpenGameMusic(const char* folder) {
    const std::string prefix = folder;
    KBGMOpen(10, -1);
    KBGMLoadFile(&openingMusic, (prefix + "music2.mid").c_str());
    KBGMLoadFile(&playMusic, (prefix + "music1.mid").c_str());
}

void StartGame(const GameStart& start) {
    gameContext.mainWindow = start.window;
    if (openingScene == nullptr) {
        openingScene = new OpeningScene();
        playScene = new PlayScene();
        rankingScene = new RankingScene();
    }
    gameContext.openingScene = openingScene;
    gameContext.playScene = playScene;
    gameContext.rankingScene = rankingScene;
    SetDifficulty(start.difficulty);
    SwitchScene(SCENE_OPENING);
}

void GameKeyDown(int32_t virtualKey) {
    if (Delivering()) {
        gameContext.currentScene->OnKeyDown(gameContext.mainWindow, virtualKey);
        NoteFrameEvent(frames, FrameEvent::KeyDown);
    }
}

void GameKeyUp() {
    if (Delivering()) {
        gameContext.currentScene->OnKeyUp();
        NoteFrameEvent(frames, FrameEvent::KeyUp);
    }
}

void GameTimerTick() {
    if (Delivering()) {
        gameContext.currentScene->OnTimer(gameContext.mainWindow);
        NoteFrameEvent(frames, FrameEvent::TimerTick);
    }
}

bool SetGameActive(bool active) {
    const bool was = gameContext.appActive != 0;
    gameContext.appActive = active ? 1 : 0;
    if (active == was) {
        return false;
    }
    NoteFrameEvent(frames, active ? FrameEvent::Activated : FrameEvent::Deactivated);
    return true;
}

bool GameActive() {
    return gameContext.appActive != 0;
}

void GamePaintRequest() {
    NoteFrameEvent(frames, FrameEvent::PaintRequest);
}

void NoteGameFrame(FrameEvent event) {
    NoteFrameEvent(frames, event);
}

void SetGameRefreshRate(int hertz) {
    SetRefreshRate(frames.pacer, hertz);
}

void ReloadGameBackground() {
    if (gameContext.currentScene != nullptr) {
        gameContext.currentScene->LoadBackground(gameContext.mainWindow, BackgroundSurface());
    }
}

bool GameFrameDue(int64_t nowMicros) {
    NoteSceneChange();
    return gameContext.currentScene != nullptr && FrameDue(frames, nowMicros);
}

int64_t GameMicrosBeforeFrame(int64_t nowMicros) {
    NoteSceneChange();
    return MicrosBeforeFrame(frames, nowMicros);
}

void DrawGame(int64_t nowMicros) {
    if (gameContext.currentScene == nullptr) {
        return;
    }
    BeginFrame(frames, nowMicros);
    drawnScene = gameContext.currentScene;
    gameContext.currentScene->Render(gameContext.mainWindow);
}

GameScreen ShowingScreen() {
    const Scene* scene = gameContext.currentScene;
    if (scene == nullptr) {
        return GameScreen::NONE;
    }
    if (scene == gameContext.openingScene) {
        return GameScreen::OPENING;
    }
    if (scene == gameContext.playScene) {
        return GameScreen::PLAY;
    }
    return scene == gameContext.rankingScene ? GameScreen::RANKING : GameScreen::NONE;
}

void StopGame() {
    KBGMFree(openingMusic);
    KBGMFree(playMusic);
    KBGMClose();
    gameContext = GameContext{};
    openingMusic = 0;
    playMusic = 0;
    frames = FrameSchedule{};
    drawnScene = nullptr;
    ForgetDisplayFailure();
}

/*
 * Holds the state the scenes share and carries out the switches between them. SwitchScene chooses
 * the music and the target, records the old and new scene and then enters the new one. The hooks
 * in handOverWatch are optional and are told of results and switches as they happen.
 */
#include "game_context.h"

#include "scene.h"

GameContext gameContext;
int32_t openingMusic = 0;
int32_t playMusic = 0;
HandOverWatch handOverWatch;

void SetDifficulty(int32_t value) {
    gameContext.difficulty = value;
}

int32_t GetDifficulty() {
    return gameContext.difficulty;
}

void SetLastResult(int32_t score, int32_t popped) {
    gameContext.lastScore = score;
    gameContext.lastPopped = popped;
    // Told after the values are stored, so a hook that calls GetLastResult gets the new ones.
    if (handOverWatch.lastResult != nullptr) {
        handOverWatch.lastResult(score, popped);
    }
}

void GetLastResult(int32_t& score, int32_t& popped) {
    score = gameContext.lastScore;
    popped = gameContext.lastPopped;
}

void SwitchScene(int32_t sceneId) {
    // Told of each request, including one that is then held back or has an unknown id.
    if (handOverWatch.sceneSwitch != nullptr) {
        handOverWatch.sceneSwitch(sceneId);
    }
    // The play scene stays current, so its last board remains, and gameEndHeld tells the replay
    // show that the game is over.
    if (sceneId == SCENE_RANKING && gameContext.holdGameEnd &&
        gameContext.currentScene == gameContext.playScene) {
        KBGMStop();  // as entering the ranking does
        gameContext.gameEndHeld = true;
        return;
    }
    Scene* target = nullptr;
    // Only reached while no music plays: the play scene stops it before it leaves for the opening,
    // and entering the ranking stops it.
    switch (sceneId) {
        case SCENE_OPENING:
            KBGMPlay(openingMusic, 1);
            target = gameContext.openingScene;
            break;
        case SCENE_PLAY:
            KBGMStop();
            KBGMPlay(playMusic, 1);
            target = gameContext.playScene;
            break;
        case SCENE_RANKING:
            KBGMStop();
            target = gameContext.rankingScene;
            break;
        default:
            return;
    }
    // Both are set before Enter, so code running there already finds the new scene as the current
    // one. A missing target becomes current too, but nothing is entered.
    gameContext.previousScene = gameContext.currentScene;
    gameContext.currentScene = target;
    if (target == nullptr) {
        return;
    }
    target->Enter(gameContext.mainWindow);
    if (gameContext.drawing) {
        target->LoadBackground(gameContext.mainWindow, BackgroundSurface());
    }
}

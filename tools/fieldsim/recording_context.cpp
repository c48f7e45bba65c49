// The scenario runner's own scene context. Everything the game's scene context offers is here, but
// a scene change is only recorded: the target becomes current without its music, its Enter or its
// background, so a scenario's log shows the change and the play scene's state stays as it was.
#include "recording_platform.h"
#include "scenes/game_context.h"

GameContext gameContext;
int32_t openingMusic = 0;
int32_t playMusic = 0;

void SetDifficulty(int32_t value) {
    gameContext.difficulty = value;
}

int32_t GetDifficulty() {
    return gameContext.difficulty;
}

void SetLastResult(int32_t score, int32_t popped) {
    gameContext.lastScore = score;
    gameContext.lastPopped = popped;
    Record(PlatformCall::LastResult, score, popped);
}

void GetLastResult(int32_t& score, int32_t& popped) {
    score = gameContext.lastScore;
    popped = gameContext.lastPopped;
}

void SwitchScene(int32_t sceneId) {
    Record(PlatformCall::Switch, sceneId);
    switch (sceneId) {
        case SCENE_OPENING:
            gameContext.currentScene = gameContext.openingScene;
            break;
        case SCENE_PLAY:
            gameContext.currentScene = gameContext.playScene;
            break;
        case SCENE_RANKING:
            gameContext.currentScene = gameContext.rankingScene;
            break;
        default:
            break;  // an unknown identifier changes nothing
    }
}

#include "random_game.h"

#include "recording_platform.h"
#include "scenes/game_context.h"
#include "scenes/virtual_keys.h"

namespace {

// Weights per 10000 events while the game runs. Ticks dominate so that trios fall, land and
// settle; ESC is rare so that most games last until the field is full. A shift goes towards the
// columns aimed at for the current trio, mostly the lowest ones, so that the pieces spread over
// the whole field instead of piling up under the spawn cells.
constexpr int32_t KEY_SHIFT = -1;
struct Choice {
    RandomEvent event;
    int32_t key;
    uint32_t weight;
};
constexpr Choice CHOICES[] = {
    {RandomEvent::Tick, 0, 5000},             // the pace of the game
    {RandomEvent::KeyDown, KEY_SHIFT, 2600},  // Left or Right
    {RandomEvent::KeyDown, KEY_UP, 400},      // turns
    {RandomEvent::KeyDown, KEY_SPACE, 400},   //
    {RandomEvent::KeyDown, KEY_DOWN, 300},    // fast drop
    {RandomEvent::KeyUp, 0, 1200},            // releases, which end a fast drop
    {RandomEvent::KeyDown, KEY_RETURN, 99},   // pause
    {RandomEvent::KeyDown, KEY_ESCAPE, 1},    // leave the game
};
constexpr uint32_t TOTAL_WEIGHT = 10000;

// A lying trio can stand with its left piece in columns 0 to 5.
constexpr int32_t AIMS = BOARD_COLUMNS - 2;

// Free rows of the column below the newly spawned trio, down to the highest piece.
int32_t FreeRows(const PlayState& state, int32_t column) {
    int32_t row = SPAWN_ROW + 1;
    while (row < BOARD_ROWS && state.board[CellIndex(column, row)].code == CODE_EMPTY) {
        ++row;
    }
    return row;
}

}  // namespace

RandomGame::RandomGame(PlayScene& scene, uint32_t seed) : scene_(scene), random_(seed) {
    gameContext.mainWindow = FakeWindow();
    gameContext.openingScene = &opening_;
    gameContext.playScene = &scene_;
    gameContext.rankingScene = &ranking_;
    // As after start-up: the opening screen is current until the first game is chosen.
    gameContext.currentScene = &opening_;
}

void RandomGame::StartGame() {
    SetDifficulty(static_cast<int32_t>(random_.Below(static_cast<uint32_t>(DIFFICULTY_COUNT))));
    SwitchScene(SCENE_PLAY);
    lastEnd_ = GameEnd::None;
    tally_.games += 1;
}

int32_t RandomGame::ChooseKeyOrEvent(RandomEvent& event) {
    // A game starts paused and may be paused at random: RETURN is likely then, so play goes on.
    if (scene_.paused != 0 && random_.Below(2) == 0) {
        event = RandomEvent::KeyDown;
        return KEY_RETURN;
    }
    uint32_t roll = random_.Below(TOTAL_WEIGHT);
    for (const Choice& choice : CHOICES) {
        if (roll < choice.weight) {
            event = choice.event;
            return choice.key == KEY_SHIFT ? ShiftKey() : choice.key;
        }
        roll -= choice.weight;
    }
    event = RandomEvent::Tick;
    return 0;
}

int32_t RandomGame::ChooseAim() {
    const int32_t first = static_cast<int32_t>(random_.Below(AIMS));
    if (random_.Below(4) == 0) {
        return first + 1;
    }
    // The three neighbouring columns with the most room, ties going to the first one looked at.
    int32_t best = first;
    int32_t bestRoom = -1;
    for (int32_t k = 0; k < AIMS; ++k) {
        const int32_t left = (first + k) % AIMS;
        int32_t room = BOARD_ROWS;
        for (int32_t column = left; column < left + 3; ++column) {
            const int32_t free = FreeRows(scene_, column);
            room = free < room ? free : room;
        }
        if (room > bestRoom) {
            best = left;
            bestRoom = room;
        }
    }
    return best + 1;
}

int32_t RandomGame::ShiftKey() {
    const int32_t middle = scene_.trio[1].column;
    if (scene_.controlsLive != 0 && middle < aim_) {
        return KEY_RIGHT;
    }
    if (scene_.controlsLive != 0 && middle > aim_) {
        return KEY_LEFT;
    }
    return random_.Below(2) == 0 ? KEY_LEFT : KEY_RIGHT;
}

RandomStep RandomGame::Step() {
    ClearRecording();
    RandomStep step;
    step.phaseBefore = scene_.phase;
    step.pausedBefore = scene_.paused;
    step.needSpawnBefore = scene_.needSpawn;
    tally_.steps += 1;

    if (gameContext.currentScene != &scene_) {
        step.event = RandomEvent::NewGame;
        StartGame();
        return step;
    }

    step.key = ChooseKeyOrEvent(step.event);
    switch (step.event) {
        case RandomEvent::Tick:
            tally_.ticks += 1;
            scene_.OnTimer(gameContext.mainWindow);
            break;
        case RandomEvent::KeyDown:
            scene_.OnKeyDown(gameContext.mainWindow, step.key);
            break;
        case RandomEvent::KeyUp:
            scene_.OnKeyUp();
            break;
        case RandomEvent::NewGame:
            break;
    }

    if (step.event == RandomEvent::Tick && step.needSpawnBefore != 0 && scene_.needSpawn == 0) {
        step.spawned = true;
        tally_.trios += 1;
        aim_ = ChooseAim();
    }
    if (gameContext.currentScene == &ranking_) {
        lastEnd_ = GameEnd::GameOver;
        tally_.gameOvers += 1;
    } else if (gameContext.currentScene == &opening_) {
        lastEnd_ = GameEnd::Escape;
        tally_.escapes += 1;
    }
    return step;
}

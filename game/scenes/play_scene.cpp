#include "play_scene.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "../playfield/piece_supply.h"
#include "../playfield/settling.h"
#include "../playfield/trio_control.h"
#include "../text_colors.h"
#include "game_context.h"
#include "screen_texts.h"
#include "virtual_keys.h"

PlayScene::PlayScene() : PlayScene(static_cast<uint32_t>(std::time(nullptr))) {}

PlayScene::PlayScene(uint32_t calendarSeconds) {
    ConstructPlayState(*this, calendarSeconds);
}

void PlayScene::OnTimer(WindowHandle window) {
    if (paused != 0) {
        return;  // the timer runs on while paused; its ticks are dropped
    }
    if (phase == PHASE_FALLING) {
        if (StepTrio(*this, window) == TrioOutcome::GAME_OVER) {
            EndGame(window);
        }
    } else {
        SettleTick(*this, window);
    }
}

void PlayScene::OnKeyUp() {
    // Any key ends a fast drop, but only in the falling phase: a release while the board settles
    // leaves it in force until the next release.
    if (fastDrop != 0 && phase == PHASE_FALLING) {
        fastDrop = 0;
        ArmGameTimer(gameContext.mainWindow, interval);
    }
}

bool PlayScene::SteeringAllowed() const {
    return paused == 0 && controlsLive != 0 && phase == PHASE_FALLING;
}

void PlayScene::OnKeyDown(WindowHandle window, int32_t virtualKey) {
    switch (virtualKey) {
        case KEY_RETURN:
            paused = ~paused;
            return;
        case KEY_ESCAPE:
            KBGMStop();
            KillGameTimer(window);
            SwitchScene(SCENE_OPENING);
            return;
        default:
            break;
    }
    if (!SteeringAllowed()) {
        return;
    }
    switch (virtualKey) {
        case KEY_SPACE:
            Rotate(*this, TURN_COUNTER_CLOCKWISE);
            break;
        case KEY_LEFT:
            ShiftLeft(*this);
            break;
        case KEY_UP:
            Rotate(*this, TURN_CLOCKWISE);
            break;
        case KEY_RIGHT:
            ShiftRight(*this);
            break;
        case KEY_DOWN:
            fastDrop = 1;
            KillGameTimer(window);
            // 1 ms for every interval the game uses: as fast as the timer delivers ticks.
            ArmGameTimer(window, (interval >> 16) + 1);
            break;
        default:
            break;
    }
}

void PlayScene::EndGame(WindowHandle window) {
    KillGameTimer(window);
    SetLastResult(score, popped);
    SwitchScene(SCENE_RANKING);
}

void PlayScene::Enter(WindowHandle window) {
    SetLastResult(0, 0);
    ResetGameState(*this);
    // An unknown difficulty keeps the interval of the last game.
    if (const Difficulty* difficulty = FindDifficulty(GetDifficulty())) {
        interval = difficulty->startInterval;
    }
    ArmGameTimer(window, interval);
    needSpawn = 1;
    paused = -1;
    controlsLive = 0;
}

namespace {

constexpr int32_t PLAY_MARK_X = 370;
constexpr int32_t PLAY_MARK_Y = 300;

// Numbers stand right-aligned on x = 450 at 8 pixels per character.
void DrawNumber(int32_t value, int32_t y) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    const auto length = static_cast<int32_t>(std::strlen(text));
    DrawText(450 - 8 * length, y, text, INK_BLACK, INK_WHITE);
}

}  // namespace

void PlayScene::Render(WindowHandle window) {
    BlitBackground(window);
    DrawText(370, 20, TEXT_NEXT, INK_BLACK, INK_WHITE);
    DrawText(370, 100, TEXT_SCORE, INK_BLACK, INK_WHITE);
    DrawNumber(score, 130);
    DrawText(370, 200, TEXT_POPPED, INK_BLACK, INK_WHITE);
    DrawNumber(popped, 230);
    for (const Cell& cell : next) {
        DrawCell(window, cell);
    }
    if (paused != 0) {
        // The key help stands in place of the board while the game is paused.
        for (int32_t line = 0; line < 5; ++line) {
            DrawText(120, 230 + 20 * line, TEXT_PAUSE_HELP[line], INK_BLACK, INK_WHITE);
        }
    } else {
        for (int32_t row = 1; row < BOARD_ROWS; ++row) {
            for (int32_t column = 0; column < BOARD_COLUMNS; ++column) {
                DrawCell(window, board[CellIndex(column, row)]);
            }
        }
    }
    if (gameContext.playMark != nullptr) {
        // Below the balloon count, clear of the board and the numbers.
        DrawText(PLAY_MARK_X, PLAY_MARK_Y, gameContext.playMark, INK_RED, INK_WHITE);
    }
    Flip(window);
}

void PlayScene::LoadBackground(WindowHandle window, SurfaceHandle surface) {
    const Difficulty* difficulty = FindDifficulty(GetDifficulty());
    if (difficulty == nullptr) {
        return;  // an unknown difficulty keeps the picture that is there
    }
    if (LoadBitmapResource(window, surface, difficulty->background) == 0) {
        AbortDisplay(window);
    }
}

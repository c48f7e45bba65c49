#include "opening_scene.h"

#include "../text_colors.h"
#include "game_context.h"
#include "screen_texts.h"
#include "virtual_keys.h"

namespace {

struct SpriteStart {
    int32_t code;
    int32_t x;
    int32_t y;
};
// Two balloons start far below the screen and climb unseen for a while, so the sky fills slowly.
constexpr SpriteStart SPRITE_STARTS[6] = {
    {-5, 150, 180}, {-6, 20, 280}, {-8, 200, 400}, {-7, 400, 600}, {-8, 370, 1000}, {-5, 220, 1100},
};
constexpr int32_t SPRITE_HIDDEN_Y = -40;   // fully above the screen
constexpr int32_t SPRITE_RESTART_Y = 480;  // just below the screen

uint32_t LabelColor(int32_t selection, int32_t difficulty) {
    return selection == difficulty ? INK_RED : INK_BLACK;
}

}  // namespace

OpeningScene::OpeningScene() {
    for (int32_t i = 0; i < 6; ++i) {
        sprites[i].code = SPRITE_STARTS[i].code;
        sprites[i].x = SPRITE_STARTS[i].x;
        sprites[i].y = SPRITE_STARTS[i].y;
    }
}

void OpeningScene::OnTimer(WindowHandle /*window*/) {
    for (Cell& sprite : sprites) {
        if (sprite.y == SPRITE_HIDDEN_Y) {
            sprite.y = SPRITE_RESTART_Y;
        } else {
            sprite.y -= 1;
        }
    }
}

void OpeningScene::OnKeyUp() {
    keyGuard = 0;
}

void OpeningScene::OnKeyDown(WindowHandle window, int32_t virtualKey) {
    switch (virtualKey) {
        case KEY_RETURN:
            KillGameTimer(window);
            SetDifficulty(selection);
            SwitchScene(SCENE_PLAY);
            break;
        case KEY_ESCAPE:
            KBGMStop();
            KillGameTimer(window);
            RequestClose(window);
            break;
        case KEY_UP:
            // The labels stand 初級, 中級, 上級 from the top, so Up raises the number.
            if (keyGuard == 0) {
                selection = selection == DIFFICULTY_EASY ? DIFFICULTY_HARD : selection + 1;
            }
            break;
        case KEY_DOWN:
            if (keyGuard == 0) {
                selection = selection == DIFFICULTY_HARD ? DIFFICULTY_EASY : selection - 1;
            }
            break;
        case KEY_F1:
            SwitchScene(SCENE_RANKING);  // the 80 ms ticks run on; the ranking ignores them
            break;
        default:
            break;
    }
    keyGuard = 1;
}

void OpeningScene::Render(WindowHandle window) {
    BlitBackground(window);
    DrawText(240, 460, TEXT_KEY_HELP, INK_BLACK, INK_BLUE);
    DrawText(460, 220, TEXT_CREDIT, INK_BLACK, INK_BLUE);
    DrawText(200, 280, TEXT_EASY, LabelColor(selection, DIFFICULTY_EASY), INK_BLUE);
    DrawText(200, 320, TEXT_NORMAL, LabelColor(selection, DIFFICULTY_NORMAL), INK_BLUE);
    DrawText(200, 360, TEXT_HARD, LabelColor(selection, DIFFICULTY_HARD), INK_BLUE);
    for (const Cell& sprite : sprites) {
        DrawCell(window, sprite);  // in front of the texts
    }
    Flip(window);
}

void OpeningScene::LoadBackground(WindowHandle window, SurfaceHandle surface) {
    if (LoadBitmapResource(window, surface, "BOPENING") == 0) {
        AbortDisplay(window);
    }
}

void OpeningScene::Enter(WindowHandle window) {
    selection = GetDifficulty();
    SetLastResult(0, 0);
    ArmGameTimer(window, OPENING_TICK);
}

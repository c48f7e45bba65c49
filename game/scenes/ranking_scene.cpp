#include "ranking_scene.h"

#include "game_context.h"
#include "virtual_keys.h"

void RankingScene::OnKeyDown(WindowHandle window, int32_t virtualKey) {
    switch (virtualKey) {
        case KEY_RETURN:
            SwitchScene(SCENE_OPENING);
            break;
        case KEY_ESCAPE:
            RequestClose(window);
            break;
        default:
            break;
    }
}

void RankingScene::Render(WindowHandle window) {
    BlitBackground(window);
    Flip(window);
}

void RankingScene::LoadBackground(WindowHandle window, SurfaceHandle surface) {
    if (LoadBitmapResource(window, surface, "BRANK") == 0) {
        AbortDisplay(window);
    }
}

// The opening screen: the title, the choice of difficulty and six balloons rising over it.
#pragma once

#include <cstdint>

#include "../playfield/cell.h"
#include "scene.h"

// Period of GAME_TIMER on the opening screen: the balloons rise one pixel per tick.
constexpr int32_t OPENING_TICK = 80;

class OpeningScene final : public Scene {
  public:
    OpeningScene();

    void OnTimer(WindowHandle window) override;
    void OnKeyUp() override;
    void OnKeyDown(WindowHandle window, int32_t virtualKey) override;
    void Render(WindowHandle window) override;
    void LoadBackground(WindowHandle window, SurfaceHandle surface) override;
    void Enter(WindowHandle window) override;

    int32_t keyGuard = 0;   // 1 from a key press to the next release; Up and Down wait for 0
    Cell sprites[6];        // the rising balloons: only code, x and y are used
    int32_t selection = 0;  // the highlighted difficulty
};

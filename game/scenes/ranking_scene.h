// The ranking screen: the top ten of the current difficulty.
#pragma once

#include <cstdint>

#include "scene.h"

class RankingScene final : public Scene {
  public:
    void OnKeyDown(WindowHandle window, int32_t virtualKey) override;
    void Render(WindowHandle window) override;
    void LoadBackground(WindowHandle window, SurfaceHandle surface) override;
};

// A screen of the game. Exactly one scene is current; the main loop and the window's events reach
// it through these six operations, which do nothing unless a scene overrides them.
#pragma once

#include <cstdint>

#include "../platform.h"

class Scene {
  public:
    virtual ~Scene() = default;
    // GAME_TIMER fired (only while the application is active).
    virtual void OnTimer(WindowHandle /*window*/) {}
    // Any key released (only while the application is active).
    virtual void OnKeyUp() {}
    // A key pressed, auto-repeat included (only while the application is active).
    virtual void OnKeyDown(WindowHandle /*window*/, int32_t /*virtualKey*/) {}
    // Draws one whole frame: background first, flip last.
    virtual void Render(WindowHandle /*window*/) {}
    // Copies the scene's background picture into the surface; repeatable while the scene is
    // current.
    virtual void LoadBackground(WindowHandle /*window*/, SurfaceHandle /*surface*/) {}
    // Prepares a visit; arms GAME_TIMER when the scene needs it.
    virtual void Enter(WindowHandle /*window*/) {}
};

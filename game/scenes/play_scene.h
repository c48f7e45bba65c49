// The play screen: owns the game and binds the play field to the timer and the keys.
#pragma once

#include <cstdint>

#include "../playfield/play_state.h"
#include "scene.h"

class PlayScene final : public Scene, public PlayState {
  public:
    // Seeds the piece sequence from the calendar clock.
    PlayScene();
    // Seeds the piece sequence with the given calendar time instead, for reproducible runs.
    explicit PlayScene(uint32_t calendarSeconds);

    void OnTimer(WindowHandle window) override;
    void OnKeyUp() override;
    void OnKeyDown(WindowHandle window, int32_t virtualKey) override;
    void Render(WindowHandle window) override;
    void LoadBackground(WindowHandle window, SurfaceHandle surface) override;
    void Enter(WindowHandle window) override;

    // Game over, when a spawn finds no room: the timer stops, the result is handed on and the
    // ranking comes up. Nothing of the game changes after it.
    void EndGame(WindowHandle window);

  private:
    bool SteeringAllowed() const;
};

// The ranking screen: the top ten of the current difficulty, with the result of the game just
// finished entered when it qualifies.
#pragma once

#include <cstdint>

#include "../files/rank_table.h"
#include "scene.h"

class RankingScene final : public Scene {
  public:
    void OnKeyDown(WindowHandle window, int32_t virtualKey) override;
    void Render(WindowHandle window) override;
    void LoadBackground(WindowHandle window, SurfaceHandle surface) override;
    // Loads the table, enters the new result, saves.
    void Enter(WindowHandle window) override;

  private:
    // What became of the game's result.
    struct Outcome {
        bool saved = false;    // the table was written back
        bool entered = false;  // with the result in a row
        char date[25] = {};    // the date of the result, the row's when entered
    };
    // Enter's work, done while the folder's update is held.
    Outcome LoadEnterSave();
    // The game's replay, when it was recorded, is kept with the result (replay/replay_keeping.h).
    void KeepGameReplay(const Outcome& outcome);

    // The table lives inside the scene, so a visit never needs memory it might not get; held
    // marks the visits between Enter and RETURN or ESC, and a released table is never read.
    RankTable table_{};
    bool tableHeld_ = false;
};

// A random player of the whole game through the way in, on a clock of its own, as kerimo2's main
// loop would feed it: key presses and releases at random times, the game timer's ticks at their
// deadlines (sometimes late, sometimes after a key handled first, now and then after a stall), and
// now and then the window losing and regaining the focus. Games follow one another: on the ranking
// RETURN goes back to the opening, where a difficulty is chosen and RETURN starts the next.
//
// Reproducible from its seed, so a game it records can be recorded again. The caller starts the
// game (StartGame) with the platform of the headless recording (ArmGameTimer handing on to
// ArmDeadlineTimer).
#pragma once

#include <cstdint>

#include "headless/random_game.h"
#include "scenes/game_driver.h"

struct WayInPlayerStyle {
    int32_t keyGapMs = 160;      // keys come every 0 to 2 * keyGapMs
    bool pauses = true;          // RETURN in play, pausing and resuming
    bool focusChanges = true;    // the window loses and regains the focus
    bool stalls = true;          // the loop now and then misses a whole period
    int32_t escapePerMille = 0;  // chance of ESC among the keys in play
};

class WayInPlayer {
  public:
    WayInPlayer(uint32_t seed, WayInPlayerStyle style);

    // One thing happens: a tick, a key, a focus change. Returns the screen after it.
    GameScreen Step();
    int64_t NowMs() const { return nowMs_; }

  private:
    void PressKey();
    int32_t PlayKey();

    DriverRandom random_;
    WayInPlayerStyle style_;
    int64_t nowMs_ = 1000;
    bool focused_ = true;
    int64_t refocusMs_ = 0;
};

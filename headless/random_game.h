// Reproducible random games on the play scene: key presses, key releases and timer ticks chosen by
// a small generator of the driver's own (never the game's piece generator), with a new game
// started whenever one ends. Used by the invariant test, the allocation check and the benchmarks.
//
// The driver takes over the GameContext (window, scenes, current scene) and clears the recording
// platform before every event, so after a step the recording holds exactly that step's calls.
// Nothing here allocates once the driver is constructed.
#pragma once

#include <cstdint>

#include "scenes/play_scene.h"
#include "scenes/scene.h"

// xorshift32: tiny, fast and fully determined by its seed.
class DriverRandom {
  public:
    explicit DriverRandom(uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // A value from 0 to bound - 1.
    uint32_t Below(uint32_t bound) { return Next() % bound; }

  private:
    uint32_t state_;
};

enum class RandomEvent {
    NewGame,  // a difficulty is chosen and the play scene entered
    Tick,     // GAME_TIMER fired
    KeyDown,  // one of the play scene's seven keys pressed
    KeyUp,    // a key released
};

// How the last game ended, once the play scene is no longer current.
enum class GameEnd {
    None,      // still playing
    GameOver,  // a spawn found a spawn cell taken: on to the ranking
    Escape,    // ESC: back to the opening
};

// One event, with what the scene looked like just before it.
struct RandomStep {
    RandomEvent event = RandomEvent::NewGame;
    int32_t key = 0;  // the virtual key of a KeyDown
    int32_t phaseBefore = 0;
    int32_t pausedBefore = 0;
    int32_t needSpawnBefore = 0;
    bool spawned = false;  // this tick placed a new trio
};

struct RandomGameTally {
    int64_t steps = 0;
    int64_t ticks = 0;
    int64_t games = 0;  // games started
    int64_t gameOvers = 0;
    int64_t escapes = 0;
    int64_t trios = 0;  // trios spawned, over all games
};

class RandomGame {
  public:
    // The play scene must outlive the driver. The first step starts a game.
    RandomGame(PlayScene& scene, uint32_t seed);

    // Plays one event: a new game when the last one has ended, otherwise a weighted random choice
    // of tick, key press or key release.
    RandomStep Step();

    PlayScene& Play() { return scene_; }
    const PlayScene& Play() const { return scene_; }
    GameEnd LastEnd() const { return lastEnd_; }
    const RandomGameTally& Tally() const { return tally_; }

  private:
    void StartGame();
    int32_t ChooseKeyOrEvent(RandomEvent& event);
    // The column to steer the middle of a new trio to: mostly where the field is lowest.
    int32_t ChooseAim();
    int32_t ShiftKey();

    PlayScene& scene_;
    DriverRandom random_;
    Scene opening_;  // stand-ins: the driver only needs to see that the game was left
    Scene ranking_;
    GameEnd lastEnd_ = GameEnd::None;
    int32_t aim_ = SPAWN_COLUMN + 1;  // the column the current trio's middle is steered to
    RandomGameTally tally_;
};

// A play-field scenario as read from its file: how the game starts, the steps that drive it and
// the outcome the file expects.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "playfield/play_state.h"
#include "playfield/settling.h"

using Json = nlohmann::ordered_json;

// Stands in every trio position while no trio has been spawned since the start; printed as null.
constexpr Position NO_TRIO{-1, -1};

inline bool HasNoTrio(const PlayState& state) {
    return state.trio[0] == NO_TRIO;
}

// Every value a scenario state sets: the game state, the settle flags and the shared game values.
struct ScenarioState {
    PlayState play;
    SettleFlags settle;
    int32_t difficulty = 0;
    int32_t lastScore = 0;
    int32_t lastPopped = 0;
    int32_t currentScene = 0;  // 0 none, else SCENE_OPENING, SCENE_PLAY or SCENE_RANKING
};

enum class StepKind {
    Timer,
    KeyDown,
    KeyUp,
    Enter,
    SettleTick,
    CompactStep,
    ReactionPass,
    FlaskBlast,
    SpawnTrio,
    FallStep,
    ShiftLeft,
    ShiftRight,
    Rotate,
};

struct Step {
    StepKind kind = StepKind::Timer;
    int32_t first = 0;   // the key, difficulty, sense or column
    int32_t second = 0;  // the row of a flask blast
};

struct Scenario {
    bool fromSeedTime = false;  // start as at start-up with this seed, else from `initial`
    uint32_t seedTime = 0;
    ScenarioState initial;
    std::vector<Step> steps;
    // The expected outcome's parts that the file gives (state, log, results), already checked for
    // their shape; null when the file has no expected part.
    Json expected;
};

// The STATE object of a scenario file: the whole game state with its settle flags and shared game
// values, written for the outcome and read for a scenario's start or its expected outcome.
#pragma once

#include <string>

#include "json_fields.h"
#include "scenario.h"

Json StateToJson(const ScenarioState& state);

enum class StateUse {
    // The state a scenario starts from: every value must be one the game can be driven from
    // (codes in the code space, a trio in line on the board or null, counters that cannot
    // overflow).
    Start,
    // An expected state: only its shape is checked, since a wrong value is a difference to report.
    Expected,
};

bool ReadState(const Json& value, const std::string& place, StateUse use, ScenarioState& out,
               Problem& problem);

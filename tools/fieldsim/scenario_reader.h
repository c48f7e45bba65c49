// Reading a scenario file: its JSON text is parsed and every part is checked before anything runs,
// so that a malformed file is refused with the place of its first problem.
#pragma once

#include <string>

#include "json_fields.h"
#include "scenario.h"

constexpr const char* SCENARIO_FORMAT = "playfield-scenario-1";

bool ReadScenario(const std::string& text, Scenario& out, Problem& problem);

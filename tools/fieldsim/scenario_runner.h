// Replaying a scenario: the play scene is set up as the scenario says and driven step by step,
// while every call the game makes to the outside is recorded as the step's log.
#pragma once

#include "json_fields.h"
#include "scenario.h"

// Runs the scenario and gives its outcome: {"state": ..., "log": [...], "results": [...]}. Refuses
// (false, with the step's place) a step that would move a trio before any trio was spawned.
bool RunScenario(const Scenario& scenario, Json& outcome, Problem& problem);

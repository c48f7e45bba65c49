// Checking a replay against the scenario's expected outcome, with a report of what differs.
#pragma once

#include <string>

#include "scenario.h"

// Compares the parts of `expected` that are present (state, log, results) with the outcome. An
// expected trio of null is not compared. Returns true when they agree; otherwise `report` lists
// the first differences, got vs wanted, and pictures the boards when their codes differ.
bool CheckOutcome(const Json& outcome, const Json& expected, std::string& report);

// Field-by-field differences between an outcome and the outcome a scenario expects.
#pragma once

#include <string>
#include <vector>

#include "scenario.h"

struct Difference {
    std::string place;  // path of the differing value, e.g. "state/board/41/code"
    std::string got;    // the value as text, or "nothing" where one side lacks it
    std::string wanted;
};

// Appends every difference below `place`, in the order of `got`'s members and elements. Small
// arrays of plain values (a position, an event) are compared and reported as a whole.
void CollectDifferences(const Json& got, const Json& wanted, const std::string& place,
                        std::vector<Difference>& out);

// The flask: set off by a flying pin, it strikes every balloon within three cells.
#pragma once

#include <cstdint>

#include "play_state.h"

// Strikes (and marks) every balloon in the 7x7 square centred on the flask at (column, row), of any
// colour, then empties the flask's cell. Earns no chain points.
void FlaskBlast(PlayState& state, int32_t column, int32_t row);

// The font the game's texts are drawn in, chosen once at start by measuring (text_grid.h): the
// system's Japanese system font when it fits the grid, else the font file shipped beside the
// game, loaded for this process alone.
#pragma once

#include "windows_api.h"

struct GameTextFont {
    HFONT font;    // null when no font could be made: the device context's own is used
    int glyphTop;  // offset of the glyphs' cell from the top of a text's box
};

// Measures, loads and creates the font on first use; the same font afterwards.
const GameTextFont& TextFont();

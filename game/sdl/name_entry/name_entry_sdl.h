// The name entry on the screen: drawn in the game's window over its own picture, fed by SDL's
// text input, mouse, keys and controllers (name_entry.h decides what each of them does).
#pragma once

// Runs the name entry until the player starts the game or leaves. True when "krm.ini" now holds
// the name and the opening screen is to open; false for Exit, Escape or the window's close.
// Needs the display set up.
bool RunNameEntry();

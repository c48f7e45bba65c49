// A game's result that cannot be stored (a read-only or damaged ranking file, the data folder gone,
// a full disk) is still shown on the ranking screen, and the game's only sign of the loss is the
// clap, which a machine without a sound device never plays. A front end with a terminal installs a
// teller that names the file and the reason there; without one the loss is told to no one.
#pragma once

using UnsavedResultTeller = void (*)(const char* fileName, const char* reason);

// The teller from now on; nullptr for none.
void SetUnsavedResultTeller(UnsavedResultTeller teller);

// Hands the file that could not be read or written, and why, to the teller, if there is one.
void TellUnsavedResult(const char* fileName, const char* reason);

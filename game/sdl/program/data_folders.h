// Where the native game finds its pictures, sounds and font, and where it keeps the player's
// files ("krm.ini" and the three ranking files).
#pragma once

#include <string>

// The folder of the pictures, sounds and font, ending in '/': "assets" beside the program (a
// build), else "../share/games/kerimo2" from it (an installation: /usr/games/kerimo2 finds
// /usr/share/games/kerimo2). Empty when neither holds them.
std::string FindAssetFolder();

// Makes the player's folder the working directory, so the game's files resolve there as they do
// in the Windows game's folder: `dataDir` when given, else the user's data folder
// (PlayerFolderPath, ~/.local/share/kerimo2/), made with its missing parents. Nothing else is
// made. False, with a line on stderr, when the folder cannot be had.
bool EnterPlayerFolder(const std::string& dataDir);

// The folder entered, ending in '/', for the player's messages.
const std::string& EnteredFolder();

// Claims the entered folder for this game for as long as it runs (ClaimPlayerFolder). False, with
// a line on stderr, when another game runs on it.
bool ClaimEnteredFolder();

// Makes the missing ranking files (ten empty rows; existing ones are never touched) and has a
// result that cannot be stored told on stderr from now on.
void PreparePlayerFiles();

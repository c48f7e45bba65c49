// Where the native game finds its pictures, sounds and font, and where it keeps the player's
// files ("krm.ini" and the three ranking files).
#pragma once

#include <string>

// The folder of the pictures, sounds and font, ending in '/': "assets" beside the program (a
// build), else "../share/games/kerimo2" from it (an installation: /usr/games/kerimo2 finds
// /usr/share/games/kerimo2). Empty when neither holds them.
std::string FindAssetFolder();

// Makes the player's folder the working directory, so the game's files resolve there as they do
// in the Windows game's folder: `dataDir` when given, else SDL's pref path
// (~/.local/share/kerimo2/). Missing ranking files are made with ten empty rows; existing ones
// are never touched. False, with a line on stderr, when the folder cannot be had.
bool EnterPlayerFolder(const std::string& dataDir);

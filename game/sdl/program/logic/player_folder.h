// The player's data folder on a POSIX desktop: where it is, making it, and keeping it to one
// running game.
#pragma once

#include <string>

// The user's data folder of the game, ending in '/', by the XDG base directory rules:
// $XDG_DATA_HOME/kerimo2/ when XDG_DATA_HOME is an absolute path, else
// <home>/.local/share/kerimo2/ (an empty XDG_DATA_HOME counts as unset, a relative one is
// ignored). Empty when that leaves no absolute path. Either argument may be null.
std::string PlayerFolderPath(const char* xdgDataHome, const char* home);

// Makes the folder and every missing folder above it, each for the user alone (mode 0700), as
// SDL's own pref path does. True when it is a folder afterwards; false with errno set.
bool MakeFolders(const std::string& path);

// The file in the data folder whose lock marks the game running there.
constexpr char FOLDER_LOCK_FILE[] = "kerimo2.lock";

enum class FolderClaim {
    CLAIMED,    // this process holds the folder
    IN_USE,     // another running game holds it
    UNCLAIMED,  // no lock can be had here (a read-only folder, where nothing can be stored)
};

// One running game per data folder: a lock on FOLDER_LOCK_FILE in the working directory, held
// through the descriptor put into holder (-1 when none) until it is closed or the process ends,
// however it ends, so a game that was killed never keeps the next one from starting. The file is
// made empty where missing, is never written, and is never followed as a link.
FolderClaim ClaimPlayerFolder(int& holder);

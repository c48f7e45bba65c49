// The initial ranking file of every difficulty, ten empty rows each, put into a folder only where
// they do not exist yet, so that a player's rankings are never overwritten. Used by the build
// (make_rank_files) and by the native game for its data folder.
#pragma once

#include <string>

// Puts each missing ranking file into `folder` (which must exist); `who` starts every line it
// prints, and each file is named by its full path ("make_rank_files: created /path/zyou.pod").
// Returns how many files could not be made.
int PutMissingRankFiles(const std::string& folder, const char* who);

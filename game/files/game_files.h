// The game's few files on disk: the ranking files and the name file. Names are given without a
// folder, so they resolve in the working directory the launcher started the game in. Each platform
// implements these (game_files_posix.cpp for the native build and its tools,
// game_files_windows.cpp for the Windows programs), so the ranking code above them stays portable
// and is tested on real files.
#pragma once

#include <cstddef>
#include <cstdint>

// Opens an existing file for reading, shared with no one; a missing file is never created. Reads
// up to capacity bytes into buffer and sets length to the number read. Returns false when the file
// cannot be opened (missing, locked, not a plain file); a read that stops early still returns true
// with what arrived.
bool ReadExistingFile(const char* fileName, uint8_t* buffer, size_t capacity, size_t& length);

// Replaces the whole content of an existing file, all or nothing: a complete new file is written
// beside it and flushed, then takes the old one's place in one step. A crash, a power cut or a full
// disk therefore leaves either the old content or the new, never a mix. Returns false, with the old
// file untouched, when the file does not exist, is read-only or locked, or any step fails.
bool ReplaceExistingFile(const char* fileName, const uint8_t* bytes, size_t length);

// Makes the file hold exactly these bytes, whether it exists or not, all or nothing as
// ReplaceExistingFile does: a failed write leaves the old file whole. A symbolic link in the
// file's place is replaced itself, never written through. Returns false, with what is there
// untouched, when an existing file is read-only or locked, or is not a plain file (a folder, a
// FIFO: never opened, so nothing waits), or any step fails.
bool WriteNewFile(const char* fileName, const uint8_t* bytes, size_t length);

// A folder beside the game's files (replays/): made when missing. False when it cannot be made,
// or something else stands in its place (a file, or a symbolic link, which is never followed).
bool MakeFolder(const char* folderName);
// Calls `each` with the name of every plain file in the folder, in no particular order. False when
// the folder cannot be read.
bool ListFolder(const char* folderName, void (*each)(const char* fileName, void* context),
                void* context);
// Removes a file; false when it cannot be removed (a missing one included).
bool RemoveFile(const char* fileName);

// Why the last of these calls to fail in this process failed, in a few words ("read-only", "No
// space left on device"), for a line to the player. Empty before any failure.
const char* LastFileProblem();

// A ranking changes by load, enter, save. Two games doing that at once on one folder would each
// save a table without the other's result, so a game holds the folder's update from before its
// load until after its save; another game's BeginFileUpdate waits meanwhile (a few seconds at
// most, since an update takes milliseconds; a holder stuck longer is passed by).
void BeginFileUpdate();
void EndFileUpdate();

// What the POSIX file access adds: for the tests, a write that fails part of the way through, as a
// full disk or a pulled drive would make it; for the page, word of every change to the files.
#pragma once

#include <cstddef>

// From now on the file writes of this process fail (with "no space left") once this many more
// bytes have been written.
void FailFileWritesAfter(size_t bytes);
// Writes succeed again.
void StopFailingFileWrites();

// From now on `listener` is called after each change this process makes to the files (a file put
// in place, a folder made, a file removed); nullptr for none. The page keeps the player's folder
// in the browser's storage from there.
void SetFilesChangedListener(void (*listener)());

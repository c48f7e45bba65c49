// What the POSIX file access adds for the tests: a write that fails part of the way through, as a
// full disk or a pulled drive would make it.
#pragma once

#include <cstddef>

// From now on the file writes of this process fail (with "no space left") once this many more
// bytes have been written.
void FailFileWritesAfter(size_t bytes);
// Writes succeed again.
void StopFailingFileWrites();

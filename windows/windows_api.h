// The Windows headers as every program of ours includes them: lean, and without the min and max
// macros. Whether the names without a suffix mean the ANSI or the wide calls stays each program's
// own choice (the launcher's targets define UNICODE; the game and the music library do not).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// The game's platform calls have a DrawText of their own, which the macro would rename.
#undef DrawText

// The Windows headers as both programs use them: lean, without min and max macros, with the
// multimedia calls, and without the DrawText macro, which would otherwise rename the game's own
// DrawText. The game calls the ANSI or wide names explicitly; the launcher is built with UNICODE
// (its CMake target), so its plain names are the wide ones.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#undef DrawText

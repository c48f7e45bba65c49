// The Windows headers as the shell uses them: lean, with the ANSI names, and without the DrawText
// macro, which would otherwise rename the display's own DrawText.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <ddraw.h>
#include <mmsystem.h>
#include <windows.h>

#undef DrawText

// The text of a window or control as Windows holds it: wide, so that no character is lost to the
// system's own code page (the launcher converts it to code page 932 itself).
#pragma once

#include <string>

#include "windows_api.h"

std::wstring WindowText(HWND window);

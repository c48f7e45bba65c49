// The text of a window or control as Windows holds it, wide.
#pragma once

#include <string>

#include "windows_api.h"

std::wstring WindowText(HWND window);

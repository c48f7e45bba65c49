// The launcher's texts are code page 932 bytes (the name file holds them so), while the dialog
// talks to Windows with the wide calls: converting explicitly through code page 932 keeps every
// text right whatever the system's own code page is.
#pragma once

#include <string>

#include "windows_api.h"

constexpr unsigned int TEXT_CODE_PAGE = 932;

// The wide text of code page 932 bytes.
std::wstring WideFromCp932(const std::string& bytes);

// The code page 932 bytes of a wide text. False when a character has no code page 932 form or
// would come back as another character, so that what is stored is always what was shown.
bool Cp932FromWide(const std::wstring& text, std::string& bytes);

// The text of a window or control as Windows holds it, wide.
std::wstring WindowText(HWND window);

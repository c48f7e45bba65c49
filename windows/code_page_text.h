// The texts of the game and of the launcher are code page 932 bytes (the name file and the game's
// screens hold them so), while both talk to Windows with the wide calls: converting explicitly
// through code page 932 keeps every text right whatever the system's own code page is.
#pragma once

#include <string>

#include "windows_api.h"

constexpr UINT TEXT_CODE_PAGE = 932;

// The wide text of a NUL-terminated code page 932 text, into `wide` of `capacity` characters,
// always terminated and without allocating. Returns the number of characters without the
// terminator; 0, with an empty text, when it does not fit or cannot be converted.
int WideFromCp932(const char* text, wchar_t* wide, int capacity);

// The wide text of code page 932 bytes.
std::wstring WideFromCp932(const std::string& bytes);

// The code page 932 bytes of a wide text. False when a character has no code page 932 form or
// would come back as another character, so that what is stored is always what was shown.
bool Cp932FromWide(const std::wstring& text, std::string& bytes);

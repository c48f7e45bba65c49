// Code page 932 texts on the wide Windows calls. The game's and the launcher's texts are code
// page 932 bytes (the screens' texts, the name file); converting them explicitly, rather than
// through the system's own code page, keeps every text right whatever the system's language.
#pragma once

#include <string>

// Converts `length` bytes into at most `capacity` wide characters, without adding a terminator.
// Returns how many were written: 0 for an empty text, or when the text does not fit.
int WideFromCp932(const char* bytes, int length, wchar_t* wide, int capacity);

// The wide text of code page 932 bytes.
std::wstring WideFromCp932(const std::string& bytes);

// The code page 932 bytes of a wide text. False when a character has no code page 932 form or
// would come back as another character, so that what is stored is always what was shown.
bool Cp932FromWide(const std::wstring& text, std::string& bytes);

// The player's name given in the page's address (?name=...), held to the launcher's rule for the
// name box before it is stored in "krm.ini".
#pragma once

#include <string>

// The typed (UTF-8) name as the name file's code page 932 bytes. Until the page has its name form
// (with a conversion of its own), only names in ASCII, the same bytes in both, are taken. True
// with `cp932` set when the name fits; false with `problem` saying why.
bool PageNameForNameFile(const char* typed, std::string& cp932, std::string& problem);

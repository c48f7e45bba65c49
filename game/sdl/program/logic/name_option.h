// --name: the player's name given on the command line, held to the launcher's rule for the name
// box before it is stored in "krm.ini".
#pragma once

#include <string>

// Converts the typed (UTF-8) name to code page 932 and checks it as the launcher checks its name
// box: at most 16 bytes, whole characters, no control characters. True with `cp932` set when it
// fits; false with `error` saying why.
bool NameForNameFile(const std::string& typed, std::string& cp932, std::string& error);

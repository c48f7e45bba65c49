// kerimo2's command line. Free of SDL, tested on its own.
#pragma once

#include <string>

struct Options {
    bool fullscreen = false;
    int scale = 0;      // whole factor of the window over 640x480; 0: the largest that fits
    bool fill = false;  // show the picture as large as the window allows, not by whole factors
    bool music = true;
    std::string soundFont;  // empty: the default General MIDI set
    std::string dataDir;    // empty: the user's data folder
    bool nameGiven = false;
    std::string name;        // as typed (UTF-8); stored in code page 932
    std::string verifyFile;  // --verify: the replay to check
    std::string replayFile;  // --replay: the replay to watch
    bool demo = true;        // the opening's demo after a while without a key (--no-demo: none)
};

enum class CommandLineResult {
    RUN,      // start the game with the options (or watch replayFile)
    HELP,     // print the usage and end with 0
    VERSION,  // print the version and end with 0
    VERIFY,   // check the replay verifyFile headless and end with its verdict
    WRONG,    // print `error` and the usage hint, end with 2
};

// The largest --scale accepted: beyond it no screen is big enough.
constexpr int MAX_SCALE = 16;

// Reads the arguments after the program's name. Options take their value as the next argument or
// after '=' (--scale 2, --scale=2).
CommandLineResult ParseCommandLine(int argc, const char* const* argv, Options& options,
                                   std::string& error);

// The text of --help.
const char* UsageText();

/*
 * Turns the program's arguments into an Options in one pass from left to right, and tells the
 * caller what to do next through a CommandLineResult. Each argument is first split into an option
 * and a value, then checked for whether it may have one, and only then stored. The first mistake
 * ends the pass with its reason in `error`, so options may be half filled by then and count only
 * after RUN or VERIFY.
 */
#include "sdl/program/logic/command_line.h"

namespace {

// Takes one or two decimal digits and leaves `scale` untouched on failure. The length limit keeps
// the sum at 99 or less, so it cannot overflow; "08" gives 8, while "016" is refused for its
// length.
bool ParseScale(const std::string& text, int& scale) {
    if (text.empty() || text.size() > 2) {
        return false;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        // "16" gives 1 after the first digit, then 1 * 10 + 6 = 16.
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > MAX_SCALE) {
        return false;
    }
    scale = value;
    return true;
}

}  // namespace

// The caller prints the text as it stands, so it ends with its own newline. The limits in it are
// written out and must follow MAX_SCALE and the name check.
const char* UsageText() {
    return "Usage: kerimo2 [OPTION]...\n"
           "The puzzle game Kerimo2: pins, balloons and flasks.\n"
           "\n"
           "  --fullscreen       start full screen (Alt+Enter or F11 toggles it)\n"
           "  --scale N          window N times 640x480 (1 to 16; default: the largest that fits)\n"
           "  --fill             scale the picture to fill the window, not by whole factors\n"
           "  --no-music         no background music\n"
           "  --soundfont PATH   General MIDI sound font for the music\n"
           "  --data-dir DIR     keep the rankings and the name in DIR, not in the user's data\n"
           "                     folder (a Windows release folder works)\n"
           "  --name NAME        store NAME (at most 16 bytes in code page 932) as the player's\n"
           "                     name for the rankings and start at the opening screen\n"
           "                     (without it the game opens with a name entry first)\n"
           "  --verify FILE      play the replay FILE without a window, as fast as it goes, and\n"
           "                     say whether it reaches its recorded result (exit 0), does not\n"
           "                     (1), or is not a replay or damaged (2); writes nothing\n"
           "  --replay FILE      watch the replay FILE as it was played: RETURN pauses and\n"
           "                     resumes, Right and Left play faster and slower (x1/2 to x8),\n"
           "                     ESC ends; writes nothing\n"
           "  --no-demo          no demo game when the opening is left alone for 30 seconds\n"
           "  --help             show this help and exit\n"
           "  --version          show the version and exit\n";
}

CommandLineResult ParseCommandLine(int argc, const char* const* argv, Options& options,
                                   std::string& error) {
    // Starts from the defaults, so nothing from an earlier use of the struct survives.
    options = Options();
    for (int i = 0; i < argc; ++i) {
        std::string option = argv[i];
        std::string value;
        bool hasValue = false;
        const size_t equals = option.find('=');
        // Only the first '=' splits, so --name=a=b gives the name "a=b".
        if (option.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = option.substr(equals + 1);
            option = option.substr(0, equals);
            hasValue = true;
        }
        const bool takesValue = option == "--scale" || option == "--soundfont" ||
                                option == "--data-dir" || option == "--name" ||
                                option == "--verify" || option == "--replay";
        // The next argument is taken whatever it looks like: "--name --fill" stores "--fill" as
        // the name. Advancing i keeps it from being read as an option too.
        if (takesValue && !hasValue) {
            if (i + 1 >= argc) {
                error = "option " + option + " needs a value";
                return CommandLineResult::WRONG;
            }
            value = argv[++i];
            hasValue = true;
        }
        if (!takesValue && hasValue) {
            error = "option " + option + " takes no value";
            return CommandLineResult::WRONG;
        }
        // Help and version end the pass at once: later arguments are not looked at, but an earlier
        // mistake has already won.
        if (option == "--help" || option == "-h") {
            return CommandLineResult::HELP;
        } else if (option == "--version") {
            return CommandLineResult::VERSION;
        } else if (option == "--fullscreen") {
            options.fullscreen = true;
        } else if (option == "--fill") {
            options.fill = true;
        } else if (option == "--no-music") {
            options.music = false;
        } else if (option == "--scale") {
            if (!ParseScale(value, options.scale)) {
                error = "--scale wants a whole number from 1 to 16, not '" + value + "'";
                return CommandLineResult::WRONG;
            }
        } else if (option == "--soundfont" || option == "--data-dir") {
            // An empty string in these fields stands for the default, so an empty value could not
            // be told from an option left out.
            if (value.empty()) {
                error = "option " + option + " needs a non-empty value";
                return CommandLineResult::WRONG;
            }
            (option == "--soundfont" ? options.soundFont : options.dataDir) = value;
        } else if (option == "--no-demo") {
            options.demo = false;
        } else if (option == "--verify" || option == "--replay") {
            // The file names also select the mode below: an empty one would start the ordinary
            // game.
            if (value.empty()) {
                error = "option " + option + " needs a non-empty value";
                return CommandLineResult::WRONG;
            }
            (option == "--verify" ? options.verifyFile : options.replayFile) = value;
        } else if (option == "--name") {
            // The flag, not the text, records that a name was given, as --name= leaves it empty.
            options.nameGiven = true;
            options.name = value;
        } else {
            error = "unknown option '" + std::string(argv[i]) + "'";
            return CommandLineResult::WRONG;
        }
    }
    // Checked after the loop, so the order of the two does not matter.
    if (!options.verifyFile.empty() && !options.replayFile.empty()) {
        error = "--verify and --replay cannot go together";
        return CommandLineResult::WRONG;
    }
    return options.verifyFile.empty() ? CommandLineResult::RUN : CommandLineResult::VERIFY;
}

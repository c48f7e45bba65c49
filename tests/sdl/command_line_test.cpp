// kerimo2's command line: every option, both forms of a value, and every wrong use ending in a
// clear message (the program then exits with 2).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdl/program/logic/command_line.h"
#include "sdl/program/logic/name_option.h"

namespace {

// Hands the parser only the options, with no program name in front, so index 0 is already judged:
// "game.ini" there is refused as an unknown option. An empty list gives a count of 0, and then the
// pointer must not be read.
CommandLineResult Parse(std::vector<const char*> args, Options& options, std::string& error) {
    return ParseCommandLine(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(CommandLine, NoOptionsRunsWithTheDefaults) {
    Options options;
    std::string error;
    ASSERT_EQ(Parse({}, options, error), CommandLineResult::RUN);
    EXPECT_FALSE(options.fullscreen);
    // Zero lies outside the 1 to 16 that --scale accepts, so it can stand for a run without the
    // option.
    EXPECT_EQ(options.scale, 0);
    EXPECT_FALSE(options.fill);
    EXPECT_TRUE(options.music);
    EXPECT_TRUE(options.soundFont.empty());
    EXPECT_TRUE(options.dataDir.empty());
    // A separate flag is needed because an empty name is a valid value: name alone could not tell
    // "--name=" from no --name.
    EXPECT_FALSE(options.nameGiven);
    EXPECT_TRUE(options.replayFile.empty());
    EXPECT_TRUE(options.demo);
}

TEST(CommandLine, EveryOptionInBothForms) {
    Options options;
    std::string error;
    // Values come both as the next argument and after "=". The name stays in UTF-8 here;
    // NameForNameFile makes the code page 932 bytes.
    ASSERT_EQ(Parse({"--fullscreen", "--scale", "3", "--fill", "--no-music", "--soundfont",
                     "/x/gm.sf2", "--data-dir=/tmp/d", "--name", "名前"},
                    options, error),
              CommandLineResult::RUN)
        << error;
    EXPECT_TRUE(options.fullscreen);
    EXPECT_EQ(options.scale, 3);
    EXPECT_TRUE(options.fill);
    EXPECT_FALSE(options.music);
    EXPECT_EQ(options.soundFont, "/x/gm.sf2");
    EXPECT_EQ(options.dataDir, "/tmp/d");
    EXPECT_TRUE(options.nameGiven);
    EXPECT_EQ(options.name, "名前");

    // The same Options go in again, holding scale 3 and the name 名前 from above, so both values
    // have to be replaced.
    ASSERT_EQ(Parse({"--scale=16", "--name="}, options, error), CommandLineResult::RUN);
    EXPECT_EQ(options.scale, 16);
    EXPECT_TRUE(options.nameGiven) << "an empty name is a name: it clears the stored one";
    EXPECT_EQ(options.name, "");
}

TEST(CommandLine, HelpAndVersionWinOverWhatFollows) {
    Options options;
    std::string error;
    // Parsing ends at --help, so --bogus, which alone would be WRONG, is not judged. An option
    // before it is still read: in the third call --scale takes its 2 and then --version decides
    // the result.
    EXPECT_EQ(Parse({"--help", "--bogus"}, options, error), CommandLineResult::HELP);
    EXPECT_EQ(Parse({"-h"}, options, error), CommandLineResult::HELP);
    EXPECT_EQ(Parse({"--scale", "2", "--version"}, options, error), CommandLineResult::VERSION);
    EXPECT_NE(std::string(UsageText()).find("--data-dir DIR"), std::string::npos);
}

TEST(CommandLine, VerifyTakesTheReplayInBothForms) {
    Options options;
    std::string error;
    ASSERT_EQ(Parse({"--verify", "replays/last.krp"}, options, error), CommandLineResult::VERIFY)
        << error;
    EXPECT_EQ(options.verifyFile, "replays/last.krp");
    // The value is one argument and keeps its space. An option in front does not turn VERIFY back
    // into RUN, and the second file replaces the first.
    ASSERT_EQ(Parse({"--no-music", "--verify=a b.krp"}, options, error), CommandLineResult::VERIFY);
    EXPECT_EQ(options.verifyFile, "a b.krp");
    EXPECT_NE(std::string(UsageText()).find("--verify FILE"), std::string::npos);
}

// Watching runs the game (with a window); --no-demo goes with either.
TEST(CommandLine, ReplayAndNoDemoInBothForms) {
    struct Case {
        std::vector<const char*> args;
        const char* replayFile;
        bool demo;
    };
    const std::vector<Case> cases = {
        {{"--replay", "replays/last.krp"}, "replays/last.krp", true},
        {{"--replay=a b.krp", "--no-demo"}, "a b.krp", false},
        {{"--no-demo", "--scale", "2"}, "", false},
    };
    for (const Case& c : cases) {
        // Fresh Options for each case: the second case leaves "a b.krp" and demo false, and the
        // third expects an empty replayFile.
        Options options;
        std::string error;
        ASSERT_EQ(Parse(c.args, options, error), CommandLineResult::RUN) << error;
        EXPECT_EQ(options.replayFile, c.replayFile);
        EXPECT_EQ(options.demo, c.demo) << c.replayFile;
    }
    EXPECT_NE(std::string(UsageText()).find("--replay FILE"), std::string::npos);
    EXPECT_NE(std::string(UsageText()).find("--no-demo"), std::string::npos);
}

TEST(CommandLine, WrongUsesAreRefusedWithAMessage) {
    struct Case {
        std::vector<const char*> args;
        const char* message;  // part of the error
    };
    // An absent value and an empty one give different messages: "--scale" needs a value, while
    // "--scale=" fails the range check with ''. The argument after --scale is its value even with
    // a leading dash, so "-1" is a number out of range and not an unknown option. The number must
    // be the whole text, which refuses "2x", and 99999999999 would not fit 32 bits. In the last
    // case both options are well formed and only the pair is refused.
    const std::vector<Case> cases = {
        {{"--fulscreen"}, "unknown option '--fulscreen'"},
        {{"game.ini"}, "unknown option 'game.ini'"},
        {{"-f"}, "unknown option '-f'"},
        {{"--scale"}, "--scale needs a value"},
        {{"--scale", "0"}, "from 1 to 16, not '0'"},
        {{"--scale", "17"}, "not '17'"},
        {{"--scale", "2x"}, "not '2x'"},
        {{"--scale", "-1"}, "not '-1'"},
        {{"--scale="}, "not ''"},
        {{"--scale", "99999999999"}, "not '99999999999'"},
        {{"--soundfont"}, "--soundfont needs a value"},
        {{"--soundfont="}, "--soundfont needs a non-empty value"},
        {{"--data-dir", ""}, "--data-dir needs a non-empty value"},
        {{"--name"}, "--name needs a value"},
        {{"--no-music=yes"}, "--no-music takes no value"},
        {{"--fullscreen", "--help=1"}, "--help takes no value"},
        {{"--verify"}, "--verify needs a value"},
        {{"--verify="}, "--verify needs a non-empty value"},
        {{"--replay"}, "--replay needs a value"},
        {{"--replay="}, "--replay needs a non-empty value"},
        {{"--no-demo=1"}, "--no-demo takes no value"},
        {{"--replay", "a.krp", "--verify", "b.krp"}, "cannot go together"},
    };
    for (const Case& c : cases) {
        Options options;
        std::string error;
        EXPECT_EQ(Parse(c.args, options, error), CommandLineResult::WRONG) << c.message;
        // Only a part of the message is compared, so the words around it may change.
        EXPECT_NE(error.find(c.message), std::string::npos)
            << "wanted '" << c.message << "' in '" << error << "'";
    }
}

TEST(NameOption, HeldToTheLaunchersRuleInCodePage932Bytes) {
    std::string cp932;
    std::string error;
    // The name goes in as UTF-8 and comes out as code page 932 bytes, which are the same for ASCII
    // letters.
    ASSERT_TRUE(NameForNameFile("Tester", cp932, error));
    EXPECT_EQ(cp932, "Tester");
    // Eight Japanese characters are 16 bytes: they fit; nine do not, nor 17 letters.
    ASSERT_TRUE(NameForNameFile("ケリモケリモケリ", cp932, error)) << error;
    EXPECT_EQ(cp932.size(), 16u);
    // The limit counts converted bytes: nine katakana are 9 x 2 = 18, as the message says, though
    // they take 27 in UTF-8.
    EXPECT_FALSE(NameForNameFile("ケリモケリモケリモ", cp932, error));
    EXPECT_NE(error.find("18 bytes"), std::string::npos) << error;
    EXPECT_FALSE(NameForNameFile("ABCDEFGHIJKLMNOPQ", cp932, error));
    // Only 8 bytes long, so the tab is the reason for the refusal and not the length.
    EXPECT_FALSE(NameForNameFile("Tab\there", cp932, error));
    EXPECT_NE(error.find("control"), std::string::npos) << error;
    // A balloon emoji, four bytes of UTF-8: short enough, but code page 932 has no character for
    // it.
    EXPECT_FALSE(NameForNameFile("\xF0\x9F\x8E\x88", cp932, error));
    EXPECT_NE(error.find("code page 932"), std::string::npos) << error;
}

}  // namespace

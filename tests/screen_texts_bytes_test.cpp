// The game's texts as the build spells them (code page 932 escapes generated from the UTF-8 source)
// against the same source compiled with g++'s code page 932 execution character set, as the game
// was built before: every byte equal, so no screen, ranking or golden scenario can change. This
// file alone is compiled with -fexec-charset=CP932 (tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <string>

#include "scenes/screen_texts.h"

// The source itself, its header already seen, in a namespace of its own: constants of internal
// linkage that g++ has turned into code page 932.
namespace by_exec_charset {
#include "scenes/screen_texts.cpp"
}  // namespace by_exec_charset

namespace {

struct TextPair {
    const char* name;
    const char* built;
    const char* byExecCharset;
};

TEST(ScreenTexts, BytesEqualTheExecutionCharacterSetOnes) {
    namespace ref = by_exec_charset;
    const TextPair texts[] = {
        {"TEXT_NEXT", TEXT_NEXT, ref::TEXT_NEXT},
        {"TEXT_SCORE", TEXT_SCORE, ref::TEXT_SCORE},
        {"TEXT_POPPED", TEXT_POPPED, ref::TEXT_POPPED},
        {"TEXT_PAUSE_HELP[0]", TEXT_PAUSE_HELP[0], ref::TEXT_PAUSE_HELP[0]},
        {"TEXT_PAUSE_HELP[1]", TEXT_PAUSE_HELP[1], ref::TEXT_PAUSE_HELP[1]},
        {"TEXT_PAUSE_HELP[2]", TEXT_PAUSE_HELP[2], ref::TEXT_PAUSE_HELP[2]},
        {"TEXT_PAUSE_HELP[3]", TEXT_PAUSE_HELP[3], ref::TEXT_PAUSE_HELP[3]},
        {"TEXT_PAUSE_HELP[4]", TEXT_PAUSE_HELP[4], ref::TEXT_PAUSE_HELP[4]},
        {"TEXT_WATCH_SPEEDS[0]", TEXT_WATCH_SPEEDS[0], ref::TEXT_WATCH_SPEEDS[0]},
        {"TEXT_WATCH_SPEEDS[1]", TEXT_WATCH_SPEEDS[1], ref::TEXT_WATCH_SPEEDS[1]},
        {"TEXT_WATCH_SPEEDS[2]", TEXT_WATCH_SPEEDS[2], ref::TEXT_WATCH_SPEEDS[2]},
        {"TEXT_WATCH_SPEEDS[3]", TEXT_WATCH_SPEEDS[3], ref::TEXT_WATCH_SPEEDS[3]},
        {"TEXT_WATCH_SPEEDS[4]", TEXT_WATCH_SPEEDS[4], ref::TEXT_WATCH_SPEEDS[4]},
        {"TEXT_WATCH_PAUSED", TEXT_WATCH_PAUSED, ref::TEXT_WATCH_PAUSED},
        {"TEXT_WATCH_OVER", TEXT_WATCH_OVER, ref::TEXT_WATCH_OVER},
        {"TEXT_DEMO", TEXT_DEMO, ref::TEXT_DEMO},
        {"TEXT_KEY_HELP", TEXT_KEY_HELP, ref::TEXT_KEY_HELP},
        {"TEXT_CREDIT", TEXT_CREDIT, ref::TEXT_CREDIT},
        {"TEXT_EASY", TEXT_EASY, ref::TEXT_EASY},
        {"TEXT_NORMAL", TEXT_NORMAL, ref::TEXT_NORMAL},
        {"TEXT_HARD", TEXT_HARD, ref::TEXT_HARD},
        {"TEXT_CAPTION", TEXT_CAPTION, ref::TEXT_CAPTION},
        {"TEXT_DISPLAY_SETUP_FAILED", TEXT_DISPLAY_SETUP_FAILED, ref::TEXT_DISPLAY_SETUP_FAILED},
        {"TEXT_RESOURCE_NOT_LOADED", TEXT_RESOURCE_NOT_LOADED, ref::TEXT_RESOURCE_NOT_LOADED},
        {"TEXT_PICTURE_NOT_LOADED", TEXT_PICTURE_NOT_LOADED, ref::TEXT_PICTURE_NOT_LOADED},
        {"TEXT_NO_DEVICE_CONTEXT", TEXT_NO_DEVICE_CONTEXT, ref::TEXT_NO_DEVICE_CONTEXT},
    };
    for (const TextPair& text : texts) {
        // Different objects: a name mixed up in the table would compare a text with itself.
        EXPECT_NE(static_cast<const void*>(text.built),
                  static_cast<const void*>(text.byExecCharset))
            << text.name;
        EXPECT_EQ(std::string(text.built), std::string(text.byExecCharset)) << text.name;
    }
}

}  // namespace

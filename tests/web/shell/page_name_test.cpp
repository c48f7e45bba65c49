// The name in the page's address is held to the launcher's rule before it is stored.
#include "web/program/logic/page_name.h"

#include <gtest/gtest.h>

namespace {

TEST(PageName, NamesThatFitAreTakenAsTheyStand) {
    // The empty name is accepted too, and the last one is exactly 16 bytes, the longest that fits.
    for (const char* typed : {"", "KERIMO", "a b-c.d_e!", "0123456789abcdef"}) {
        // Starting from "old" proves that acceptance overwrites the name, even with an empty one.
        std::string name = "old";
        std::string problem;
        EXPECT_TRUE(PageNameForNameFile(typed, name, problem)) << typed << ": " << problem;
        EXPECT_EQ(name, typed);
    }
}

TEST(PageName, NamesThatDoNotFitAreRefusedWithTheReason) {
    struct Case {
        const char* typed;
        const char* problem;
    };
    // The first is 17 bytes, one too many; the last is only six, so its bytes outside ASCII refuse
    // it, not its length.
    const Case cases[] = {
        {"0123456789abcdefg", "longer than 16 bytes"},
        {"tab\there", "a control character"},
        {"line\n", "a control character"},
        {"\xE3\x82\xB1\xE3\x83\xAA", "only letters, digits and signs of ASCII for now"},
    };
    for (const Case& c : cases) {
        std::string name = "old";
        std::string problem;
        EXPECT_FALSE(PageNameForNameFile(c.typed, name, problem)) << c.typed;
        EXPECT_EQ(problem, c.problem) << c.typed;
        // A refusal must leave the caller's earlier name untouched.
        EXPECT_EQ(name, "old") << c.typed;
    }
}

}  // namespace

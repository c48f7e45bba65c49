// What verifying a replay says, the words kerimo2 --verify prints and the page shows: the results
// reached and recorded and the verdict, or the refusal of a file that is no replay.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "golden_replay.h"
#include "replay/replay_format.h"
#include "replay/verify_report.h"
#include "scenes/game_driver.h"
#include "scenes/virtual_keys.h"
#include "scratch_folder.h"

namespace {

class VerifyReporting : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder.Ready()); }
    void TearDown() override { StopGame(); }
    ScratchFolder folder;
};

std::string Line(const char* label, const ReplayHeader& header) {
    return std::string(label) + " score " + std::to_string(header.score) + ", balloons " +
           std::to_string(header.popped) + ", trios " + std::to_string(header.pieces) + "\n";
}

// The three lines, for replays edited as someone might: the verdict follows what the game reached,
// the recorded line what the file says.
TEST_F(VerifyReporting, ResultsAndVerdictInTheProgramsWords) {
    const Replay golden = LoadGoldenReplay();
    ASSERT_FALSE(golden.inputs.empty());
    ReplayInput lateKey;
    lateKey.kind = ReplayInputKind::KEY_DOWN;
    lateKey.value = KEY_LEFT;
    lateKey.afterMs = 10;
    struct Case {
        const char* what;
        int32_t scoreChange;
        bool appendKey;
        int32_t code;
        std::string verdict;  // the last line's beginning
        std::string ending;   // and its end
    };
    const Case cases[] = {
        {"as recorded", 0, false, VERIFY_VERIFIED,
         "verified: the replay reaches its recorded result\n", "\n"},
        {"an edited score", 1, false, VERIFY_NOT_VERIFIED,
         "NOT verified: the replay does not reach its recorded result\n", "\n"},
        {"a key after the end", 0, true, VERIFY_NOT_VERIFIED,
         "NOT verified: the game could not have taken these inputs (input ",
         ": an input after the game was over)\n"},
    };
    for (const Case& c : cases) {
        Replay edited = golden;
        edited.header.score += c.scoreChange;
        if (c.appendKey) {
            edited.inputs.push_back(lateKey);
        }
        // Through the file's bytes, as both programs read it.
        const std::vector<uint8_t> bytes = EncodeReplay(edited);
        const VerifyReport report = VerifyReplayBytes("edited.krp", bytes.data(), bytes.size());
        EXPECT_EQ(report.code, c.code) << c.what;
        EXPECT_TRUE(report.refusal.empty()) << c.what << ": " << report.refusal;
        const std::string reached = Line("reached: ", golden.header);
        const std::string recorded = Line("recorded:", edited.header);
        ASSERT_GE(report.lines.size(), reached.size() + recorded.size()) << c.what;
        EXPECT_EQ(report.lines.substr(0, reached.size()), reached) << c.what;
        EXPECT_EQ(report.lines.substr(reached.size(), recorded.size()), recorded) << c.what;
        const std::string last = report.lines.substr(reached.size() + recorded.size());
        EXPECT_EQ(last.substr(0, c.verdict.size()), c.verdict) << c.what;
        ASSERT_GE(last.size(), c.ending.size()) << c.what;
        EXPECT_EQ(last.substr(last.size() - c.ending.size()), c.ending) << c.what;
        EXPECT_EQ(last.find('\n'), last.size() - 1) << c.what << ": one verdict line";
    }
}

// A file that is no replay is refused with its name and the loader's reason, and nothing else is
// said: no results, whatever the bytes.
TEST_F(VerifyReporting, AFileThatIsNoReplayIsRefusedWithItsNameAndReason) {
    const std::vector<uint8_t> whole = EncodeReplay(LoadGoldenReplay());
    std::vector<uint8_t> flipped = whole;
    flipped[REPLAY_HEADER_SIZE + 8] ^= 0xFF;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"short.krp", std::vector<uint8_t>(whole.begin(), whole.begin() + 200)},
        {"flipped.krp", flipped},
        {"empty.krp", {}},
    };
    for (const Case& c : cases) {
        Replay ignored;
        const ReplayLoadResult loaded = DecodeReplay(c.bytes.data(), c.bytes.size(), ignored);
        ASSERT_NE(loaded.status, ReplayLoad::OK) << c.name;
        const VerifyReport report = VerifyReplayBytes(c.name, c.bytes.data(), c.bytes.size());
        EXPECT_EQ(report.code, VERIFY_NOT_A_REPLAY) << c.name;
        EXPECT_TRUE(report.lines.empty()) << c.name << ": " << report.lines;
        EXPECT_EQ(report.refusal, std::string("kerimo2: ") + c.name + ": " + loaded.message + "\n");
    }
    // A file named that is not there: its name as given.
    const VerifyReport missing = VerifyReplayAt("missing.krp");
    EXPECT_EQ(missing.code, VERIFY_NOT_A_REPLAY);
    EXPECT_EQ(missing.refusal.rfind("kerimo2: missing.krp: ", 0), 0u) << missing.refusal;
}

// The file read from the disk says what its bytes say.
TEST_F(VerifyReporting, AFileOnTheDiskIsVerifiedAsItsBytes) {
    const VerifyReport atFile =
        VerifyReplayAt(KERIMO_SOURCE_DIR "/tests/replays/golden_normal.krp");
    const std::vector<uint8_t> bytes = EncodeReplay(LoadGoldenReplay());
    const VerifyReport fromBytes =
        VerifyReplayBytes("golden_normal.krp", bytes.data(), bytes.size());
    EXPECT_EQ(atFile.code, VERIFY_VERIFIED);
    EXPECT_EQ(atFile.lines, fromBytes.lines);
}

}  // namespace

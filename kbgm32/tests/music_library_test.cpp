// The library behind the six calls: the game's own run, music files that cannot be played, and
// every call out of order or with a wrong value doing no harm. The output is a recording
// stand-in; the steps of each case read like the calls, e.g. "play #a 1 = OK".
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kbgm32.h"
#include "music_library.h"
#include "smf_bytes.h"
#include "temp_files.h"

namespace {

using kbgm::MidiSong;
using kbgm_test::Bytes;
using kbgm_test::END_OF_TRACK;
using kbgm_test::Header;
using kbgm_test::Join;
using kbgm_test::Track;

// Writes what it is asked to do, e.g. "start(a,loop,-1) stop close ". Songs are named by their
// first note: 60 is file a, 62 file b.
class RecordingOutput : public kbgm::MusicOutput {
  public:
    bool Start(const MidiSong& song, bool loop, int32_t device) override {
        // The first data byte of a note message is its key: 0x643C90 >> 8 & 0x7F is 0x3C, which is
        // 60, so file a.
        const uint32_t key = song.events.empty() ? 0 : song.events[0].message >> 8 & 0x7F;
        const std::string name = key == 60 ? "a" : key == 62 ? "b" : "?";
        // Written before the answer is given, so a refused start shows in the journal too.
        journal += "start(" + name + (loop ? ",loop," : ",once,") + std::to_string(device) + ") ";
        return !refuse;
    }
    void Stop() override { journal += "stop "; }
    void Close() override { journal += "close "; }

    // Each entry ends with a space, which the expected strings must repeat at their end.
    std::string journal;
    bool refuse = false;  // as if there were no MIDI output
};

// One track at 96 ticks a quarter note: the note starts at tick 0 and is released 0x60 = 96 ticks
// later, where the track ends. With no tempo set, that makes 500000 us, far above the shortest
// playable song.
Bytes OneNote(uint8_t key) {
    return Join({Header(0, 1, 96),
                 Track({0x00, 0x90, key, 0x64, 0x60, 0x80, key, 0x40, 0x00, 0xFF, 0x2F, 0x00})});
}

const std::map<std::string, int32_t> RESULTS = {{"OK", KBGM_OK},
                                                {"STATE", KBGM_ERR_STATE},
                                                {"ARGUMENT", KBGM_ERR_ARGUMENT},
                                                {"HANDLE", KBGM_ERR_HANDLE},
                                                {"FILE", KBGM_ERR_FILE},
                                                {"FORMAT", KBGM_ERR_FORMAT},
                                                {"FULL", KBGM_ERR_FULL},
                                                {"DEVICE", KBGM_ERR_DEVICE}};

// Runs calls written as text against a fresh library, with files on disk and a recorded output.
// Step checks each result at once; the tests compare the journal afterwards, so both the answers
// and their effect on the output are covered.
class MusicLibraryCalls : public ::testing::Test {
  protected:
    void SetUp() override {
        files_["a"] = kbgm_test::WriteTempFile("a.mid", OneNote(60));
        files_["b"] = kbgm_test::WriteTempFile("b.mid", OneNote(62));
        const Bytes good = OneNote(60);
        // Without its last byte the track chunk still announces 12 bytes while only 11 follow,
        // which the reader reports as damaged.
        files_["broken"] =
            kbgm_test::WriteTempFile("broken.mid", Bytes(good.begin(), good.end() - 1));
        // A correct file with nothing to play: only its end, a quarter note in.
        files_["silent"] = kbgm_test::WriteTempFile(
            "silent.mid", Join({Header(0, 1, 96), Track({0x60, 0xFF, 0x2F, 0x00})}));
        files_["missing"] = kbgm_test::TempPath("missing.mid");
        files_["folder"] = ::testing::TempDir();
    }

    // Runs one step such as "load a = OK" or "play #a 1 = HANDLE": the call, its values (#name
    // is the handle the last load of that file wrote), "=", the result wanted.
    void Step(const std::string& step) {
        std::istringstream words(step);
        std::string call;
        words >> call;
        std::vector<std::string> values;
        // The loop also consumes the "=", so the next word read is the wanted result.
        for (std::string word; words >> word && word != "=";) {
            values.push_back(word);
        }
        std::string wanted;
        words >> wanted;
        // Catches a misspelt result before RESULTS.at would throw. An ASSERT leaves only this
        // Step; Run goes on with the next one.
        ASSERT_EQ(RESULTS.count(wanted), 1u) << step;
        // A #name that was never loaded with success is inserted as 0, so "play #missing 1" calls
        // Play(0, 1). Other words are plain numbers, negative ones included.
        auto value = [&](size_t i) {
            return values.at(i)[0] == '#' ? handles_[values.at(i).substr(1)]
                                          : std::stoi(values.at(i));
        };
        int32_t result = 0;
        if (call == "open") {
            result = library_->Open(value(0), value(1));
        } else if (call == "load") {
            // Neither 0 nor a value the library is expected to write on failure, so a handle left
            // untouched is noticed.
            int32_t handle = 99;
            result = library_->LoadFile(&handle, files_.at(values.at(0)).c_str());
            if (result == KBGM_OK) {
                EXPECT_GT(handle, 0) << step;
                // Kept only on success: after "load a = FULL", #a still names the handle of the
                // earlier load.
                handles_[values.at(0)] = handle;
            } else {
                EXPECT_EQ(handle, 0) << step << ": a failed load writes handle 0";
            }
        } else if (call == "play") {
            result = library_->Play(value(0), value(1));
        } else if (call == "stop") {
            result = library_->Stop();
        } else if (call == "free") {
            result = library_->Free(value(0));
        } else if (call == "close") {
            result = library_->Close();
        } else {
            FAIL() << "no call " << call;
        }
        EXPECT_EQ(result, RESULTS.at(wanted)) << step;
    }

    void Run(const std::vector<std::string>& steps) {
        for (const std::string& step : steps) {
            Step(step);
        }
    }

    // Must stay declared before library_, whose initializer uses it; members are destroyed in
    // reverse, so the output also outlives the library.
    RecordingOutput output_;
    std::unique_ptr<kbgm::MusicLibrary> library_ = std::make_unique<kbgm::MusicLibrary>(output_);
    std::map<std::string, std::string> files_;
    std::map<std::string, int32_t> handles_;
};

TEST_F(MusicLibraryCalls, TheGamesRun) {
    // Start-up, the opening screen, a game, back to the opening screen, the end.
    Run({"open 10 -1 = OK", "load b = OK", "load a = OK", "play #b 1 = OK", "stop = OK",
         "play #a 1 = OK", "stop = OK", "play #b 1 = OK", "stop = OK", "free #b = OK",
         "free #a = OK", "close = OK"});
    EXPECT_NE(handles_["a"], handles_["b"]);
    // The two frees add nothing to the journal, since the music was stopped before them.
    EXPECT_EQ(output_.journal,
              "start(b,loop,-1) stop start(a,loop,-1) stop start(b,loop,-1) stop close ");
}

// Opened with a single slot, so any failed load that kept it would make the last load answer FULL.
// The journal stays empty because the handles of failed loads never reach the output, and a stop
// with nothing playing is not passed on.
TEST_F(MusicLibraryCalls, FilesThatCannotBePlayedLeaveSilence) {
    Run({"open 1 -1 = OK", "load missing = FILE", "load folder = FILE", "load broken = FORMAT",
         "load silent = FORMAT", "play #missing 1 = HANDLE", "play #broken 1 = HANDLE", "stop = OK",
         // The one slot is still free for a good file.
         "load a = OK"});
    EXPECT_EQ(output_.journal, "");
}

TEST_F(MusicLibraryCalls, NoOutputMeansSilence) {
    output_.refuse = true;
    // The stop still answers OK after the refused start, but must not reach the output.
    Run({"open 10 -1 = OK", "load a = OK", "play #a 1 = DEVICE", "stop = OK", "close = OK"});
    EXPECT_EQ(output_.journal, "start(a,loop,-1) close ") << "nothing plays, so nothing is stopped";
}

// The steps run in order on one library; `output` is the whole journal they must leave, and `what`
// names the case in a failure message.
struct OrderCase {
    const char* what;
    std::vector<std::string> steps;
    const char* output;
};

TEST_F(MusicLibraryCalls, AnyCallInAnyOrderIsHarmless) {
    // Calls that answer with an error must leave no trace in the journal: a second open or close
    // adds nothing, and neither does a play with a bad handle or mode. The range case fixes the
    // bounds of open: 1 to 64 files, and a device of -1 or above. Its refused opens leave the
    // library closed, so the play after them answers STATE and the open with 64 still succeeds.
    const std::vector<OrderCase> cases = {
        {"calls before open",
         {"play 1 1 = STATE", "stop = STATE", "free 1 = STATE", "close = STATE", "load a = STATE"},
         ""},
        {"open twice, close twice",
         {"open 10 -1 = OK", "open 10 -1 = STATE", "close = OK", "close = STATE", "open 1 0 = OK",
          "close = OK"},
         "close close "},
        {"open with values out of range",
         {"open 0 -1 = ARGUMENT", "open 65 -1 = ARGUMENT", "open 10 -2 = ARGUMENT",
          "play 1 1 = STATE", "open 64 -1 = OK", "close = OK"},
         "close "},
        {"handles that name no file, and modes that do not exist",
         {"open 2 -1 = OK", "load a = OK", "play 0 1 = HANDLE", "play 2 1 = HANDLE",
          "play 3 1 = HANDLE", "play -1 1 = HANDLE", "free 2 = HANDLE", "free 0 = HANDLE",
          "play #a 2 = ARGUMENT", "play #a -1 = ARGUMENT", "close = OK"},
         "close "},
        {"stop when nothing plays",
         {"open 10 -1 = OK", "stop = OK", "load a = OK", "play #a 0 = OK", "stop = OK", "stop = OK",
          "close = OK"},
         "start(a,once,-1) stop close "},
        {"play while playing stops first",
         {"open 10 5 = OK", "load a = OK", "load b = OK", "play #a 1 = OK", "play #b 0 = OK",
          "close = OK"},
         "start(a,loop,5) stop start(b,once,5) stop close "},
        {"free while playing stops first, and the handle is gone",
         {"open 10 -1 = OK", "load a = OK", "play #a 1 = OK", "free #a = OK", "play #a 1 = HANDLE",
          "free #a = HANDLE", "stop = OK", "close = OK"},
         "start(a,loop,-1) stop close "},
        {"freeing another file leaves the music playing",
         {"open 10 -1 = OK", "load a = OK", "load b = OK", "play #a 1 = OK", "free #b = OK",
          "stop = OK", "close = OK"},
         "start(a,loop,-1) stop close "},
        {"close stops, and no handle outlives it",
         {"open 10 -1 = OK", "load a = OK", "play #a 1 = OK", "close = OK", "open 10 -1 = OK",
          "play #a 1 = HANDLE", "close = OK"},
         "start(a,loop,-1) stop close close "},
        {"slots fill up and are used again when freed",
         {"open 2 -1 = OK", "load a = OK", "load b = OK", "load a = FULL", "free #b = OK",
          "load b = OK", "play #b 1 = OK", "close = OK"},
         "start(b,loop,-1) stop close "},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a library never opened.
        library_ = std::make_unique<kbgm::MusicLibrary>(output_);
        // Cleared after the old library is gone, so nothing written during its destruction can
        // count for this case.
        output_.journal.clear();
        // Otherwise a #name could carry a handle over from the case before.
        handles_.clear();
        Run(c.steps);
        EXPECT_EQ(output_.journal, c.output);
    }
}

// Calls LoadFile directly, as Step always passes both a place for the handle and a name.
TEST_F(MusicLibraryCalls, LoadWithoutAPlaceForTheHandleOrWithoutAName) {
    Run({"open 1 -1 = OK"});
    EXPECT_EQ(library_->LoadFile(nullptr, files_["a"].c_str()), KBGM_ERR_ARGUMENT);
    int32_t handle = 99;
    EXPECT_EQ(library_->LoadFile(&handle, nullptr), KBGM_ERR_ARGUMENT);
    // With a valid place to write to, the handle is set to 0 even when the name is refused.
    EXPECT_EQ(handle, 0);
    Run({"load a = OK"});  // neither took the one slot
}

}  // namespace

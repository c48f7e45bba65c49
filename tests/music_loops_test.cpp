// The page's music: the six calls keep the music library's rules in any order, and a music file's
// name chooses the loop the build rendered from it. The output is a recording stand-in; the steps
// read like the calls, e.g. "play #music1 1 = OK".
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "kbgm32.h"
#include "web/audio/logic/music_loops.h"

namespace {

// Each call adds one word and a trailing space to the journal, so a single string comparison
// checks which calls came, their order and their number. A piece started for good and then stopped
// reads "play(music1,loop) stop ", final space included.
class RecordingLoops : public web::LoopOutput {
  public:
    void Play(const std::string& piece, bool repeat) override {
        journal += "play(" + piece + (repeat ? ",loop) " : ",once) ");
    }
    void Stop() override { journal += "stop "; }

    std::string journal;
};

// Whatever stands before the last slash or backslash is ignored, and the rest must match a known
// file name exactly. "music1.mid/" gives an empty piece because nothing follows its slash.
TEST(PieceOfMusicFile, TheNameChoosesTheLoop) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"music1.mid", "music1"},
        {"music2.mid", "music2"},
        {"/assets/music2.mid", "music2"},
        {"data\\music1.mid", "music1"},
        {"./sub/dir/music1.mid", "music1"},
        // Names kerimo2 could not load on a file system that tells case apart, and others.
        {"MUSIC1.MID", ""},
        {"music1.midi", ""},
        {"music1", ""},
        {"music3.mid", ""},
        {"xmusic1.mid", ""},
        {"music1.mid/", ""},
        {".mid", ""},
        {"", ""},
    };
    for (const auto& [name, piece] : cases) {
        EXPECT_EQ(web::PieceOfMusicFile(name), piece) << name;
    }
    // A null name gets the same empty answer as an unknown one.
    EXPECT_EQ(web::PieceOfMusicFile(nullptr), "");
}

// The words a step may use after its "=". Step looks a word up here before it makes the call, so a
// misspelt result fails the test with the step's text.
const std::map<std::string, int32_t> RESULTS = {{"OK", KBGM_OK},
                                                {"STATE", KBGM_ERR_STATE},
                                                {"ARGUMENT", KBGM_ERR_ARGUMENT},
                                                {"HANDLE", KBGM_ERR_HANDLE},
                                                {"FILE", KBGM_ERR_FILE},
                                                {"FULL", KBGM_ERR_FULL}};

// The steps run in order on one MusicLoops. The output is the whole journal they must leave, so an
// empty string means that nothing may reach the output at all.
struct CallsCase {
    const char* what;
    std::vector<std::string> steps;
    const char* output;
};

class MusicLoopsCalls : public ::testing::Test {
  protected:
    // Runs one step such as "load music1 = OK" or "play #music1 1 = HANDLE": the call, its
    // values (#name is the handle the last load of that name wrote), "=", the result wanted.
    void Step(const std::string& step) {
        // "open 10 -1 = OK" splits into the call "open", the values "10" and "-1", and the wanted
        // result "OK".
        std::istringstream words(step);
        std::string call;
        words >> call;
        std::vector<std::string> values;
        // The loop consumes the "=" as it ends, so the next word read is the result. A step
        // without "=" leaves that word empty and fails the check below.
        for (std::string word; words >> word && word != "=";) {
            values.push_back(word);
        }
        std::string wanted;
        words >> wanted;
        ASSERT_EQ(RESULTS.count(wanted), 1u) << step;
        // "#music1" is looked up under "music1", and a name never loaded in this case yields 0.
        // Other values are read as plain numbers, which lets a step pass handles that no load ever
        // gave.
        auto value = [&](size_t i) {
            return values.at(i)[0] == '#' ? handles_[values.at(i).substr(1)]
                                          : std::stoi(values.at(i));
        };
        int32_t result = 0;
        if (call == "open") {
            result = loops_->Open(value(0), value(1));
        } else if (call == "load") {
            // Starts at a value that is neither 0 nor a likely handle, so a failed load that
            // leaves it untouched is noticed.
            int32_t handle = 99;
            const std::string file = "assets/" + values.at(0) + ".mid";
            result = loops_->LoadFile(&handle, file.c_str());
            if (result == KBGM_OK) {
                EXPECT_GT(handle, 0) << step;
                // Only a successful load is noted. After a second load of the same name, "#music1"
                // means the newer handle, while a load refused with FULL leaves the earlier one in
                // place.
                handles_[values.at(0)] = handle;
            } else {
                EXPECT_EQ(handle, 0) << step << ": a failed load writes handle 0";
            }
        } else if (call == "play") {
            result = loops_->Play(value(0), value(1));
        } else if (call == "stop") {
            result = loops_->Stop();
        } else if (call == "free") {
            result = loops_->Free(value(0));
        } else if (call == "close") {
            result = loops_->Close();
        } else {
            // Leaves only this step: Check still runs the steps after it.
            FAIL() << "no call " << call;
        }
        EXPECT_EQ(result, RESULTS.at(wanted)) << step;
    }

    void Check(const std::vector<CallsCase>& cases) {
        for (const CallsCase& c : cases) {
            SCOPED_TRACE(c.what);
            // Each case starts from music never opened.
            loops_ = std::make_unique<web::MusicLoops>(output_);
            // Cleared after the old object has been replaced, so nothing it might send while being
            // destroyed counts towards this case.
            output_.journal.clear();
            handles_.clear();
            for (const std::string& step : c.steps) {
                Step(step);
            }
            EXPECT_EQ(output_.journal, c.output);
        }
    }

    // Declared before loops_, which keeps using it: members are destroyed in reverse order, so the
    // output outlives the object that calls it.
    RecordingLoops output_;
    std::unique_ptr<web::MusicLoops> loops_ = std::make_unique<web::MusicLoops>(output_);
    std::map<std::string, int32_t> handles_;
};

TEST_F(MusicLoopsCalls, TheGamesRunPlaysEachPiecesLoop) {
    Check({{"start-up, the opening screen, a game, the opening screen again, the end",
            {"open 10 -1 = OK", "load music2 = OK", "load music1 = OK", "play #music2 1 = OK",
             "stop = OK", "play #music1 1 = OK", "stop = OK", "play #music2 1 = OK", "stop = OK",
             "free #music2 = OK", "free #music1 = OK", "close = OK"},
            "play(music2,loop) stop play(music1,loop) stop play(music2,loop) stop "}});
    // Check clears the handles only when a case begins, so those of the last case can still be
    // read here. Both files were loaded at the same time and need different handles.
    EXPECT_NE(handles_["music1"], handles_["music2"]);
}

TEST_F(MusicLoopsCalls, AnyCallInAnyOrderIsHarmless) {
    // The slot count is accepted from 1 to 64, and the second value from -1 up. A refused open
    // leaves the music closed, hence STATE from the play after it. With two slots and one file
    // loaded, handle 2 is an empty slot and 3 lies beyond the last.
    Check({
        {"a file without a loop is silence, and leaves its slot free",
         {"open 1 -1 = OK", "load music3 = FILE", "play 1 1 = HANDLE", "stop = OK",
          "load music1 = OK", "play #music1 1 = OK"},
         "play(music1,loop) "},
        {"calls before open",
         {"play 1 1 = STATE", "stop = STATE", "free 1 = STATE", "close = STATE",
          "load music1 = STATE"},
         ""},
        {"open twice, close twice, open again",
         {"open 10 -1 = OK", "open 10 -1 = STATE", "close = OK", "close = STATE", "open 1 0 = OK",
          "close = OK"},
         ""},
        {"open with values out of range",
         {"open 0 -1 = ARGUMENT", "open 65 -1 = ARGUMENT", "open 10 -2 = ARGUMENT",
          "play 1 1 = STATE", "open 64 -1 = OK", "close = OK"},
         ""},
        {"handles that name no file, and modes that do not exist",
         {"open 2 -1 = OK", "load music1 = OK", "play 0 1 = HANDLE", "play 2 1 = HANDLE",
          "play 3 1 = HANDLE", "play -1 1 = HANDLE", "free 2 = HANDLE", "free 0 = HANDLE",
          "play #music1 2 = ARGUMENT", "play #music1 -1 = ARGUMENT", "close = OK"},
         ""},
        {"once, and stop when nothing plays",
         {"open 10 -1 = OK", "stop = OK", "load music1 = OK", "play #music1 0 = OK", "stop = OK",
          "stop = OK", "close = OK"},
         "play(music1,once) stop "},
        {"play while playing stops first",
         {"open 10 5 = OK", "load music1 = OK", "load music2 = OK", "play #music1 1 = OK",
          "play #music2 0 = OK", "close = OK"},
         "play(music1,loop) stop play(music2,once) stop "},
        {"free while playing stops first, and the handle is gone",
         {"open 10 -1 = OK", "load music1 = OK", "play #music1 1 = OK", "free #music1 = OK",
          "play #music1 1 = HANDLE", "free #music1 = HANDLE"},
         "play(music1,loop) stop "},
        {"freeing another file leaves the music playing",
         {"open 10 -1 = OK", "load music1 = OK", "load music2 = OK", "play #music1 1 = OK",
          "free #music2 = OK", "stop = OK", "close = OK"},
         "play(music1,loop) stop "},
        {"close stops, and no handle outlives it",
         {"open 10 -1 = OK", "load music1 = OK", "play #music1 1 = OK", "close = OK",
          "open 10 -1 = OK", "play #music1 1 = HANDLE", "close = OK"},
         "play(music1,loop) stop "},
        {"slots fill up and are used again when freed; one file may be loaded twice",
         {"open 2 -1 = OK", "load music1 = OK", "load music2 = OK", "load music1 = FULL",
          "free #music2 = OK", "load music1 = OK", "play #music1 1 = OK", "close = OK"},
         "play(music1,loop) stop "},
    });
}

// Calls LoadFile directly, since a step always passes both a handle and a name.
TEST_F(MusicLoopsCalls, LoadWithoutAPlaceForTheHandleOrWithoutAName) {
    // With a single slot, the last load can succeed only if the two refused ones left it free.
    ASSERT_EQ(loops_->Open(1, -1), KBGM_OK);
    EXPECT_EQ(loops_->LoadFile(nullptr, "music1.mid"), KBGM_ERR_ARGUMENT);
    int32_t handle = 99;
    EXPECT_EQ(loops_->LoadFile(&handle, nullptr), KBGM_ERR_ARGUMENT);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(loops_->LoadFile(&handle, "music1.mid"), KBGM_OK);  // neither took the one slot
    // Handles count from 1 after an open; the literal handles in the steps above rely on this.
    EXPECT_EQ(handle, 1);
}

}  // namespace

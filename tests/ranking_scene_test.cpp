// The ranking screen on arrival: the table of the difficulty is loaded, a qualifying result is
// entered in red with the player's name and the date, the file is written back (with a clap when
// it cannot be), and the table is drawn row by row until RETURN or ESC releases it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "files/game_files_posix.h"
#include "files/rank_table.h"
#include "files/unsaved_result.h"
#include "headless/recording_platform.h"
#include "rank_file_bytes.h"
#include "scenes/game_context.h"
#include "scenes/opening_scene.h"
#include "scenes/ranking_scene.h"
#include "scenes/virtual_keys.h"
#include "scratch_folder.h"

namespace {

constexpr int32_t TEXT_X[4] = {64, 198, 480, 577};
const char* const FILES[3] = {"zyou.pod", "tyuu.pod", "syo.pod"};

std::string LocalDate(std::time_t when) {
    const std::string previous = std::setlocale(LC_TIME, nullptr);
    std::setlocale(LC_TIME, "C");
    char text[64];
    std::strftime(text, sizeof text, "%a %b %d %H:%M:%S %Y", std::localtime(&when));
    std::setlocale(LC_TIME, previous.c_str());
    return text;
}

// Ten rows named A to J with these scores (texts as given), dated "d", each with 1 popped.
std::vector<PlainRow> RowsOfScores(const std::vector<std::string>& scores) {
    std::vector<PlainRow> rows;
    for (size_t r = 0; r < scores.size(); ++r) {
        rows.push_back({std::string(1, static_cast<char>('A' + r)), "d", scores[r], "1"});
    }
    return rows;
}

const std::vector<std::string> FULL_SCORES = {"900", "800", "800", "700", "600",
                                              "500", "400", "300", "200", "100"};

std::vector<uint8_t> NameFile(const std::string& name) {
    std::vector<uint8_t> bytes(name.begin(), name.end());
    bytes.resize(17, 0);
    return bytes;
}

// What the front end's teller was handed, "file: reason" a line.
std::string toldLines;

void RecordTold(const char* fileName, const char* reason) {
    toldLines += std::string(fileName) + ": " + reason + "\n";
}

// The scores of a ranking file from the top, e.g. "1003 1002 0 ...".
std::string ScoresIn(const char* fileName) {
    const std::vector<uint8_t> stored = ReadFileBytes(fileName);
    RankTable table;
    DecodeRankTable(table, stored.data(), stored.size());
    std::string text;
    for (const RankEntry& row : table.rows) {
        text += (text.empty() ? "" : " ") + std::to_string(row.score);
    }
    return text;
}

}  // namespace

class RankingArrival : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.Ready());
        gameContext = GameContext{};
        gameContext.mainWindow = FakeWindow();
        gameContext.openingScene = &opening;
        gameContext.playScene = &play;
        gameContext.rankingScene = &ranking;
        gameContext.difficulty = 1;
        ClearRecording();
    }
    void TearDown() override {
        StopFailingFileWrites();
        SetUnsavedResultTeller(nullptr);
        gameContext = GameContext{};
    }

    // Arrives as at game over: the play scene hands on its result and switches here.
    void Arrive(int32_t score, int32_t popped) {
        gameContext.currentScene = &play;
        SetLastResult(score, popped);
        ClearRecording();
        before = std::time(nullptr);
        SwitchScene(SCENE_RANKING);
        after = std::time(nullptr);
    }

    // Arrives by F1 from the opening screen, which has cleared the last result on its way in.
    void VisitByF1() {
        SwitchScene(SCENE_OPENING);
        ClearRecording();
        before = std::time(nullptr);
        opening.OnKeyDown(FakeWindow(), KEY_F1);
        after = std::time(nullptr);
        ASSERT_EQ(gameContext.currentScene, &ranking);
    }

    // One frame, as text: a line per row, "row 3 red: N | <date> | 850 | 12". Anything drawn out
    // of place (a text away from its column or row, a background that is not black, a frame that
    // does not start with the background and end with the flip) is written into the text as well.
    std::string Frame() {
        ClearRecording();
        ranking.Render(FakeWindow());
        std::string text;
        size_t count = RecordedCount();
        if (count == 0 || RecordedAt(0).call != PlatformCall::BlitBackground) {
            text += "(no background first)\n";
        }
        if (count == 0 || RecordedAt(count - 1).call != PlatformCall::Flip) {
            text += "(no flip last)\n";
        }
        int texts = 0;
        for (size_t i = 0; i < count; ++i) {
            const RecordedCall& call = RecordedAt(i);
            if (call.call != PlatformCall::DrawText) {
                continue;
            }
            const int row = texts / 4;
            const int column = texts % 4;
            ++texts;
            if (column == 0) {
                const std::string colour = call.c == 0xFFFFFF ? "white"
                                           : call.c == 0x0000FF
                                               ? "red"
                                               : "colour " + std::to_string(call.c);
                text += "row " + std::to_string(row) + " " + colour + ":";
            }
            text += std::string(column == 0 ? " " : " | ") + Visible(call.text, strlen(call.text));
            if (call.a != TEXT_X[column] || call.b != 90 + 40 * row) {
                text += " @(" + std::to_string(call.a) + "," + std::to_string(call.b) + ")";
            }
            if (call.d != 0) {
                text += " on " + std::to_string(call.d);
            }
            if (column == 3) {
                text += "\n";
            }
        }
        return text;
    }

    // The frame with the date of this arrival written as <now>.
    std::string FrameNow() {
        std::string frame = Frame();
        for (const std::string& now : {LocalDate(before), LocalDate(after)}) {
            for (size_t at = frame.find(now); at != std::string::npos; at = frame.find(now)) {
                frame.replace(at, now.size(), "<now>");
            }
        }
        return frame;
    }

    // The names from the top as drawn, the red one in brackets, "-" for an empty row.
    std::string NamesShown() {
        ClearRecording();
        ranking.Render(FakeWindow());
        std::string text;
        int texts = 0;
        for (size_t i = 0; i < RecordedCount(); ++i) {
            const RecordedCall& call = RecordedAt(i);
            if (call.call == PlatformCall::DrawText && texts++ % 4 == 0) {
                const std::string name = call.text[0] == '\0' ? "-" : call.text;
                text += (text.empty() ? "" : " ") + (call.c == 0x0000FF ? "[" + name + "]" : name);
            }
        }
        return text;
    }

    bool IsToday(const std::string& date) const {
        return date == LocalDate(before) || date == LocalDate(after);
    }

    ScratchFolder folder;
    OpeningScene opening;
    Scene play;
    RankingScene ranking;
    std::time_t before = 0;
    std::time_t after = 0;
};

TEST_F(RankingArrival, AQualifyingResultTakesItsPlace) {
    struct Case {
        int32_t score;
        const char* names;
    };
    const Case cases[] = {
        {1000, "[N] A B C D E F G H I"}, {850, "A [N] B C D E F G H I"},
        {800, "A B C [N] D E F G H I"},  // a tie enters below the rows it ties with
        {101, "A B C D E F G H I [N]"},  // only the last row is replaced
        {100, "A B C D E F G H I J"},    // equal to the last row: not entered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        SetUp();
        WriteFileBytes("tyuu.pod", StoredRankFile(RowsOfScores(FULL_SCORES)));
        WriteFileBytes("krm.ini", NameFile("N"));
        Arrive(c.score, 12);
        EXPECT_EQ(NamesShown(), c.names);
        EXPECT_EQ(CountRecorded(PlatformCall::Clap), 0u);
        // The file holds what is shown, all in white at the next visit.
        VisitByF1();
        std::string white;
        for (const char* ch = c.names; *ch != '\0'; ++ch) {
            white += *ch == '[' || *ch == ']' ? "" : std::string(1, *ch);
        }
        EXPECT_EQ(NamesShown(), white);
    }
}

TEST_F(RankingArrival, TheNewRowIsDrawnInRedWithNameDateScoreAndCount) {
    WriteFileBytes("tyuu.pod", StoredRankFile(RowsOfScores({"900", "800"})));
    WriteFileBytes("krm.ini", NameFile("ABCDEFGHIJKLMNOP"));  // 16 bytes, shown whole
    Arrive(850, 37);
    EXPECT_EQ(FrameNow(),
              "row 0 white: A | d | 900 | 1\n"
              "row 1 red: ABCDEFGHIJKLMNOP | <now> | 850 | 37\n"
              "row 2 white: B | d | 800 | 1\n"
              "row 3 white:  |  |  | \n"
              "row 4 white:  |  |  | \n"
              "row 5 white:  |  |  | \n"
              "row 6 white:  |  |  | \n"
              "row 7 white:  |  |  | \n"
              "row 8 white:  |  |  | \n"
              "row 9 white:  |  |  | \n");
    // And the file holds the row as drawn.
    const std::vector<uint8_t> plain = PlainBytes(ReadFileBytes("tyuu.pod"));
    ASSERT_EQ(plain.size(), 590u);
    EXPECT_EQ(std::string(plain.begin() + 16, plain.begin() + 32), "ABCDEFGHIJKLMNOP");
    EXPECT_TRUE(IsToday(std::string(plain.begin() + 189, plain.begin() + 213)));
    EXPECT_EQ(plain[213], 0);
    EXPECT_EQ(std::string(plain.begin() + 459, plain.begin() + 462), "850");
    EXPECT_EQ(std::string(plain.begin() + 545, plain.begin() + 547), "37");
}

TEST_F(RankingArrival, AnEmptyNameGivesARowWithoutAName) {
    WriteFileBytes("tyuu.pod", StoredRankFile({}));
    WriteFileBytes("krm.ini", NameFile(""));
    Arrive(40, 2);
    const std::string frame = FrameNow();
    EXPECT_EQ(frame.substr(0, frame.find('\n', frame.find('\n') + 1) + 1),
              "row 0 red:  | <now> | 40 | 2\n"
              "row 1 white:  |  |  | \n");
}

TEST_F(RankingArrival, ZeroNeverEnters) {
    // Not even into empty rows, which count 0 as well; the file is still written back.
    WriteFileBytes("tyuu.pod", StoredRankFile(RowsOfScores({"30"})));
    WriteFileBytes("krm.ini", NameFile("N"));
    Arrive(0, 5);
    EXPECT_EQ(NamesShown(), "A - - - - - - - - -");
    EXPECT_EQ(ReadFileBytes("tyuu.pod"), StoredRankFile(RowsOfScores({"30"})));
}

TEST_F(RankingArrival, OnlyAGameThatEndedEntersARowWhateverTheTableHolds) {
    // An edited or damaged file can hold rows below 0, which the opening's cleared 0 points
    // would beat: a visit without a game must still enter nothing, however often it comes.
    const std::vector<std::string> scores = {"900", "800", "-5", "-5", "-5",
                                             "-5",  "-5",  "-5", "-5", "-2147483648"};
    enum class Route { F1, FromOpeningWithAResultLeft, GameOver };
    struct Case {
        const char* what;
        Route route;
        int32_t score;
        const char* names;
    };
    const Case cases[] = {
        {"F1 from the opening", Route::F1, 0, "A B C D E F G H I J"},
        {"from the opening, a result left over", Route::FromOpeningWithAResultLeft, 850,
         "A B C D E F G H I J"},
        // A game that ended keeps the rules: it beats the rows below its score, ties go below.
        {"a game that ended with 0 points", Route::GameOver, 0, "A B [N] C D E F G H I"},
        {"a game that ended with 850 points", Route::GameOver, 850, "A [N] B C D E F G H I"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const std::vector<uint8_t> stored = StoredRankFile(RowsOfScores(scores));
        WriteFileBytes("tyuu.pod", stored);
        WriteFileBytes("krm.ini", NameFile("N"));
        // The hostile player's five visits in a row.
        const int visits = c.route == Route::GameOver ? 1 : 5;
        for (int visit = 0; visit < visits; ++visit) {
            switch (c.route) {
                case Route::F1:
                    VisitByF1();
                    break;
                case Route::FromOpeningWithAResultLeft:
                    gameContext.currentScene = &opening;
                    SetLastResult(c.score, 7);
                    SwitchScene(SCENE_RANKING);
                    break;
                case Route::GameOver:
                    Arrive(c.score, 7);
                    break;
            }
            EXPECT_EQ(NamesShown(), c.names);
            EXPECT_EQ(CountRecorded(PlatformCall::Clap), 0u);
        }
        if (c.route == Route::GameOver) {
            // The new row is in the file: the next visit shows it in white.
            VisitByF1();
            std::string white = c.names;
            white.erase(white.find('['), 1);
            white.erase(white.find(']'), 1);
            EXPECT_EQ(NamesShown(), white);
        } else {
            EXPECT_EQ(ReadFileBytes("tyuu.pod"), stored);  // written back, byte for byte
        }
    }
}

TEST_F(RankingArrival, AVisitByF1WritesTheFileBackUnchanged) {
    // Odd bytes everywhere (after NULs, no NULs at all, double-byte text) must survive.
    std::vector<uint8_t> stored(590);
    for (size_t i = 0; i < stored.size(); ++i) {
        stored[i] = static_cast<uint8_t>(i * 13 + 5);
    }
    WriteFileBytes("tyuu.pod", stored);
    VisitByF1();
    EXPECT_EQ(ReadFileBytes("tyuu.pod"), stored);
    EXPECT_EQ(CountRecorded(PlatformCall::Clap), 0u);
    // Written back, not just left: a short file comes out whole.
    WriteFileBytes("tyuu.pod", std::vector<uint8_t>(stored.begin(), stored.begin() + 100));
    VisitByF1();
    std::vector<uint8_t> whole(stored.begin(), stored.begin() + 100);
    whole.resize(590, static_cast<uint8_t>(0 - RANK_TEXT_OFFSET));
    EXPECT_EQ(ReadFileBytes("tyuu.pod"), whole);
    EXPECT_EQ(folder.Listing(), "tyuu.pod");
}

TEST_F(RankingArrival, TheDifficultyChoosesTheFile) {
    for (int32_t difficulty = 0; difficulty < 3; ++difficulty) {
        SCOPED_TRACE(difficulty);
        SetUp();
        for (int32_t d = 0; d < 3; ++d) {
            // Short files, so that a file written back shows by its length.
            std::vector<uint8_t> stored =
                StoredRankFile({{std::string("table") + FILES[d], "", "5", ""}});
            stored.resize(16);
            WriteFileBytes(FILES[d], stored);
        }
        gameContext.difficulty = difficulty;
        VisitByF1();
        const std::string names = NamesShown();
        EXPECT_EQ(names.substr(0, names.find(' ')), std::string("table") + FILES[difficulty]);
        for (int32_t d = 0; d < 3; ++d) {
            EXPECT_EQ(ReadFileBytes(FILES[d]).size(), d == difficulty ? 590u : 16u) << FILES[d];
        }
    }
}

TEST_F(RankingArrival, WithoutANameNothingIsEnteredOrWritten) {
    std::vector<uint8_t> stored = StoredRankFile(RowsOfScores(FULL_SCORES));
    stored.resize(400);  // a write would make it whole
    WriteFileBytes("tyuu.pod", stored);
    Arrive(5000, 50);
    EXPECT_EQ(NamesShown(), "A B C D E F G H I J");
    EXPECT_EQ(ReadFileBytes("tyuu.pod"), stored);
    EXPECT_EQ(CountRecorded(PlatformCall::Clap), 0u);
    EXPECT_EQ(folder.Listing(), "tyuu.pod");
}

TEST_F(RankingArrival, WithoutARankingFileTenEmptyRowsAndSilence) {
    WriteFileBytes("krm.ini", NameFile("N"));
    WriteFileBytes("zyou.pod", StoredRankFile(RowsOfScores({"900"})));  // another difficulty's
    Arrive(5000, 50);
    EXPECT_EQ(NamesShown(), "- - - - - - - - - -");
    EXPECT_EQ(CountRecorded(PlatformCall::Clap), 0u);
    EXPECT_EQ(folder.Listing(), "krm.ini zyou.pod");
}

TEST_F(RankingArrival, AFileThatCannotBeRewrittenClapsAndKeepsItsContent) {
    enum class Fault { ReadOnly, WriteFailsHalfWay };
    struct Case {
        const char* what;
        Fault fault;
        int32_t score;  // below 0: a visit by F1
        const char* names;
    };
    const Case cases[] = {
        {"read-only, a new row", Fault::ReadOnly, 850, "A [N] B C D E F G H I"},
        {"read-only, by F1", Fault::ReadOnly, -1, "A B C D E F G H I J"},
        {"disk full, a new row", Fault::WriteFailsHalfWay, 850, "A [N] B C D E F G H I"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const std::vector<uint8_t> stored = StoredRankFile(RowsOfScores(FULL_SCORES));
        WriteFileBytes("tyuu.pod", stored);
        WriteFileBytes("krm.ini", NameFile("N"));
        if (c.fault == Fault::ReadOnly) {
            MakeReadOnly("tyuu.pod");
        } else {
            FailFileWritesAfter(300);
        }
        if (c.score < 0) {
            VisitByF1();
        } else {
            Arrive(c.score, 12);
        }
        StopFailingFileWrites();
        EXPECT_EQ(CountRecorded(PlatformCall::Clap), 1u);
        EXPECT_EQ(NamesShown(), c.names);  // shown with its new row all the same
        EXPECT_EQ(ReadFileBytes("tyuu.pod"), stored);
        EXPECT_EQ(folder.Listing(), "krm.ini tyuu.pod");
    }
}

TEST_F(RankingArrival, ReturnReleasesTheTableAndBringsBackTheOpening) {
    WriteFileBytes("tyuu.pod", StoredRankFile(RowsOfScores({"900"})));
    WriteFileBytes("krm.ini", NameFile("N"));
    Arrive(950, 3);
    ClearRecording();
    ranking.OnKeyDown(FakeWindow(), KEY_RETURN);
    EXPECT_EQ(gameContext.currentScene, &opening);
    // A released table is never drawn: only the background.
    EXPECT_EQ(Frame(), "");
    EXPECT_EQ(CountRecorded(PlatformCall::DrawText), 0u);
    // Back by F1: the same rows, all white.
    VisitByF1();
    EXPECT_EQ(NamesShown(), "N A - - - - - - - -");
}

TEST_F(RankingArrival, EscapeReleasesTheTableAndAsksToClose) {
    WriteFileBytes("tyuu.pod", StoredRankFile(RowsOfScores({"900"})));
    VisitByF1();
    ClearRecording();
    ranking.OnKeyDown(FakeWindow(), KEY_ESCAPE);
    EXPECT_EQ(CountRecorded(PlatformCall::RequestClose), 1u);
    EXPECT_EQ(gameContext.currentScene, &ranking);
    EXPECT_EQ(Frame(), "");  // a frame before the window closes shows the background alone
    EXPECT_EQ(CountRecorded(PlatformCall::BlitBackground), 1u);
    EXPECT_EQ(CountRecorded(PlatformCall::Flip), 1u);
}

TEST_F(RankingArrival, AResultThatCannotBeStoredIsToldWithTheFileAndWhy) {
    // The screens stay as they are; the front end's teller hears of every result lost, and of
    // nothing else.
    enum class Fault { None, ReadOnly, DiskFull, NoRankingFile, FolderInItsPlace, NoNameFile };
    struct Case {
        const char* what;
        Fault fault;
        int32_t score;  // below 0: a visit by F1
        const char* told;
    };
    const Case cases[] = {
        {"stored", Fault::None, 850, ""},
        {"read-only", Fault::ReadOnly, 850, "tyuu.pod: read-only\n"},
        {"disk full", Fault::DiskFull, 850, "tyuu.pod: No space left on device\n"},
        {"ranking file gone", Fault::NoRankingFile, 850, "tyuu.pod: No such file or directory\n"},
        {"a folder as ranking file", Fault::FolderInItsPlace, 850, "tyuu.pod: not a plain file\n"},
        {"no name file", Fault::NoNameFile, 850, "krm.ini: No such file or directory\n"},
        // Nothing is lost when nothing was to be entered, though the clap plays for the file.
        {"read-only, a result too low", Fault::ReadOnly, 50, ""},
        {"read-only, by F1", Fault::ReadOnly, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            std::filesystem::remove_all(entry.path());
        }
        SetUnsavedResultTeller(RecordTold);
        toldLines.clear();
        if (c.fault == Fault::FolderInItsPlace) {
            ASSERT_EQ(mkdir("tyuu.pod", 0755), 0);
        } else if (c.fault != Fault::NoRankingFile) {
            WriteFileBytes("tyuu.pod", StoredRankFile(RowsOfScores(FULL_SCORES)));
        }
        if (c.fault != Fault::NoNameFile) {
            WriteFileBytes("krm.ini", NameFile("N"));
        }
        if (c.fault == Fault::ReadOnly) {
            MakeReadOnly("tyuu.pod");
        }
        if (c.fault == Fault::DiskFull) {
            FailFileWritesAfter(300);
        }
        if (c.score < 0) {
            VisitByF1();
        } else {
            Arrive(c.score, 12);
        }
        StopFailingFileWrites();
        EXPECT_EQ(toldLines, c.told);
    }
}

TEST_F(RankingArrival, AResultIsToldWhenTheDataFolderWasRemovedDuringTheGame) {
    SetUnsavedResultTeller(RecordTold);
    toldLines.clear();
    const std::string home = std::filesystem::current_path().string();
    ASSERT_EQ(mkdir("data", 0755), 0);
    ASSERT_EQ(chdir("data"), 0);
    WriteFileBytes("tyuu.pod", StoredRankFile(RowsOfScores(FULL_SCORES)));
    WriteFileBytes("krm.ini", NameFile("N"));
    std::filesystem::remove_all(home + "/data");
    Arrive(850, 12);
    ASSERT_EQ(chdir(home.c_str()), 0);
    EXPECT_EQ(toldLines, "tyuu.pod: No such file or directory\n");
    EXPECT_EQ(NamesShown(), "- - - - - - - - - -");
}

TEST_F(RankingArrival, TwoGamesOnOneFolderLoseNoResult) {
    // Two games on one data folder, each finishing ten games one after the other, alternately of
    // 上級 and 中級, as fast as they can. Every result qualifies (the tables start empty) and the
    // twenty fit into the two tables, so each table must end with all ten of its results.
    WriteFileBytes("krm.ini", NameFile("N"));
    WriteFileBytes("zyou.pod", StoredRankFile({}));
    WriteFileBytes("tyuu.pod", StoredRankFile({}));
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t games[2];
    for (int32_t copy = 0; copy < 2; ++copy) {
        games[copy] = StartChild([&, copy] {
            close(go[1]);
            char ready = 0;
            if (read(go[0], &ready, 1) != 0) {  // both start when the pipe closes
                return 2;
            }
            for (int32_t game = 0; game < 10; ++game) {
                gameContext.difficulty = game % 2;
                Arrive(1000 + 10 * game + copy, copy);
            }
            return 0;
        });
    }
    close(go[0]);
    close(go[1]);
    for (pid_t game : games) {
        EXPECT_EQ(WaitForChild(game, 60.0), 0);
    }
    // Copy 0 scores ...0, copy 1 ...1; games 0, 2, 4, 6, 8 are of 上級.
    EXPECT_EQ(ScoresIn("zyou.pod"), "1081 1080 1061 1060 1041 1040 1021 1020 1001 1000");
    EXPECT_EQ(ScoresIn("tyuu.pod"), "1091 1090 1071 1070 1051 1050 1031 1030 1011 1010");
    EXPECT_EQ(folder.Listing(), "krm.ini tyuu.pod zyou.pod");
}

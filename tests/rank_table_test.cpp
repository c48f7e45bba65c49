// The ranking table and its file: the four blocks, the stored shift, the "%d" scores, the place of
// a new result and its entry, and the all-or-nothing save on real files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "files/game_files_posix.h"
#include "files/rank_table.h"
#include "rank_file_bytes.h"
#include "scratch_folder.h"

namespace {

// One row as text, e.g. "900 white Alice|Sat Feb 01 09:05:03 2003|900|12". A field whose bytes
// beyond its stored width are not zero is marked "!tail", so a broken invariant shows.
std::string RowText(const RankEntry& row) {
    // size is the whole array and width is the part of it that goes into the file. strnlen keeps
    // the read inside the array even when a text has lost its closing NUL, and the loop then
    // checks the places from width on, which the file cannot hold and which must therefore stay
    // zero.
    auto field = [](const char* text, size_t size, size_t width) {
        std::string shown = Visible(text, strnlen(text, size));
        for (size_t i = width; i < size; ++i) {
            if (text[i] != '\0') {
                return shown + "!tail";
            }
        }
        return shown;
    };
    const std::string colour = row.textColor == 0xFFFFFF ? "white"
                               : row.textColor == 0x0000FF
                                   ? "red"
                                   : "colour " + std::to_string(row.textColor);
    // The last argument of each call is the field's stored width: 16 + 29 + 9 + 5 = 59 bytes a
    // row, which makes the 590 bytes of a file with ten rows.
    return std::to_string(row.score) + " " + colour + " " + field(row.name, sizeof row.name, 16) +
           "|" + field(row.date, sizeof row.date, 29) + "|" +
           field(row.scoreText, sizeof row.scoreText, 9) + "|" +
           field(row.poppedText, sizeof row.poppedText, 5);
}

std::string TableText(const RankTable& table) {
    std::string text;
    for (const RankEntry& row : table.rows) {
        text += RowText(row) + "\n";
    }
    return text;
}

// What RowText gives for score 0, white and four empty texts. The space after "white" belongs to
// the format and stays even without a name.
const std::string EMPTY_ROW = "0 white |||";

std::string EmptyRows(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += EMPTY_ROW + "\n";
    }
    return text;
}

RankTable Decoded(const std::vector<uint8_t>& stored) {
    RankTable table;
    DecodeRankTable(table, stored.data(), stored.size());
    return table;
}

std::vector<uint8_t> Encoded(const RankTable& table) {
    // The buffer starts out uninitialised, so comparing the result with known bytes also shows
    // that the encoder fills all RANK_FILE_SIZE places, those of empty rows included.
    uint8_t bytes[RANK_FILE_SIZE];
    EncodeRankTable(table, bytes);
    return std::vector<uint8_t>(bytes, bytes + sizeof bytes);
}

// Ten rows named A to J with the scores given, best first.
RankTable TableOfScores(const std::vector<int32_t>& scores) {
    std::vector<PlainRow> rows;
    for (size_t r = 0; r < scores.size(); ++r) {
        // The score goes in as text, so the number in the decoded row has been through the table's
        // own parsing. With fewer than ten scores the remaining rows come out empty.
        rows.push_back(
            {std::string(1, static_cast<char>('A' + r)), "", std::to_string(scores[r]), "1"});
    }
    return Decoded(StoredRankFile(rows));
}

// The names from the top, the red one in brackets, e.g. "A B [N] C ...".
std::string NamesInOrder(const RankTable& table) {
    std::string text;
    for (const RankEntry& row : table.rows) {
        const std::string name = row.name[0] == '\0' ? "-" : row.name;
        text += (text.empty() ? "" : " ") + (row.textColor == 0x0000FF ? "[" + name + "]" : name);
    }
    return text;
}

}  // namespace

TEST(RankFileLayout, EachFieldComesFromItsBlockAndGoesBackThere) {
    std::vector<PlainRow> rows;
    // Texts differ from row to row and from field to field, so a row or block read from the wrong
    // offset shows. The scores also change length, from 1000 in row 0 to 999 in row 1, which would
    // reveal digits left over from a neighbour.
    for (int r = 0; r < 10; ++r) {
        const std::string n = std::to_string(r);
        rows.push_back({"name" + n, "date" + n, std::to_string(1000 - r), "7" + n});
    }
    const std::vector<uint8_t> stored = StoredRankFile(rows);
    const RankTable table = Decoded(stored);
    std::string wanted;
    for (int r = 0; r < 10; ++r) {
        const std::string n = std::to_string(r);
        const std::string score = std::to_string(1000 - r);
        wanted += score + " white name" + n + "|date" + n + "|" + score + "|7" + n + "\n";
    }
    EXPECT_EQ(TableText(table), wanted);
    EXPECT_EQ(Encoded(table), stored);
}

TEST(RankFileLayout, ContentOfSmallFiles) {
    const std::string name16 = "ABCDEFGHIJKLMNOP";
    // The names are the first block, 16 bytes a row. Cut to 20 bytes, the file keeps all of row
    // 0's name and "QRST" of row 1's "QRSTUVW"; whatever lies beyond the cut has to load as empty.
    std::vector<uint8_t> shortFile =
        StoredRankFile({{name16, "", "", ""}, {"QRSTUVW", "", "", ""}});
    shortFile.resize(20);  // row 1's name is cut after four bytes
    std::vector<uint8_t> longFile = StoredRankFile({{"Al", "d", "12", "3"}});
    longFile.resize(700, 0x41);  // bytes past 590 are not part of the table
    // Loading adds the shift to each byte, modulo 256, so an empty place is stored as 0 minus the
    // shift. If the shift were 3, that would be 253, and 253 + 3 wraps round to 0.
    std::vector<uint8_t> storedZeros(590, static_cast<uint8_t>(0 - RANK_TEXT_OFFSET));
    std::vector<uint8_t> plainZeros(590, 0);  // zero bytes on disk are not empty texts

    struct Case {
        const char* what;
        std::vector<uint8_t> stored;
        std::string table;
    };
    const Case cases[] = {
        {"empty file", {}, EmptyRows(10)},
        {"all stored zeros", storedZeros, EmptyRows(10)},
        {"short file", shortFile, "0 white " + name16 + "|||\n0 white QRST|||\n" + EmptyRows(8)},
        {"longer than 590 bytes", longFile, "12 white Al|d|12|3\n" + EmptyRows(9)},
        {"9-digit score", StoredRankFile({{"", "", "123456789", "99999"}}),
         "123456789 white ||123456789|99999\n" + EmptyRows(9)},
        {"29-byte date", StoredRankFile({{"", std::string(29, 'd'), "", ""}}),
         "0 white |" + std::string(29, 'd') + "||\n" + EmptyRows(9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TableText(Decoded(c.stored)), c.table);
    }
    // Zero bytes on disk restore to the shift itself: every text holds bytes, none is empty.
    const RankTable fromZeros = Decoded(plainZeros);
    // A limit of 17 with a result of 16 means that all 16 stored bytes are non-zero and the byte
    // after them is still the closing NUL.
    EXPECT_EQ(strnlen(fromZeros.rows[0].name, 17), 16u);
    EXPECT_EQ(static_cast<uint8_t>(fromZeros.rows[0].name[0]), RANK_TEXT_OFFSET);
}

TEST(RankFileLayout, TheShiftIsNotZeroAndEmptyRowsAreStoredAsIt) {
    // With a shift of 0, a file of stored empty texts and a file of zero bytes would be the same,
    // and the other layout tests could not notice a shift that was never applied.
    EXPECT_NE(RANK_TEXT_OFFSET, 0);
    RankTable table;
    ResetRankTable(table);
    EXPECT_EQ(TableText(table), EmptyRows(10));
    EXPECT_EQ(Encoded(table),
              std::vector<uint8_t>(590, static_cast<uint8_t>(0 - RANK_TEXT_OFFSET)));
}

TEST(RankFileLayout, AnyBytesComeBackUnchanged) {
    // Every byte value in every field, double-byte characters, NULs in the middle of texts and
    // bytes after them included: the shift applies to all bytes alike.
    std::vector<uint8_t> stored(590);
    for (size_t i = 0; i < stored.size(); ++i) {
        // 7 is odd, so i * 7 runs through all 256 byte values before it repeats. Adding i / 256
        // makes the second run differ from the first: byte 0 is 0 and byte 256 is 1, so data
        // displaced by 256 would not pass.
        stored[i] = static_cast<uint8_t>(i * 7 + i / 256);
    }
    EXPECT_EQ(Encoded(Decoded(stored)), stored);
    // Bytes above 0x7F are negative where char is signed, so they check that the shift wraps as
    // unsigned bytes do and leaves both halves of a double-byte character as they were.
    const std::vector<uint8_t> japanese =
        StoredRankFile({{"\x83\x50\x83\x8A\x83\x82\x82\x51", "", "5", ""}});
    const RankTable table = Decoded(japanese);
    EXPECT_STREQ(table.rows[0].name, "\x83\x50\x83\x8A\x83\x82\x82\x51");
    EXPECT_EQ(Encoded(table), japanese);
}

TEST(RankNumber, ReadsAsPercentD) {
    struct Case {
        const char* text;
        int32_t value;
    };
    // Leading white space is skipped, then one sign at most is taken, then digits up to the first
    // other character. Hence "+-3" and "- 5" give 0, because no digit follows the sign directly,
    // and "0x1F" stops at the x with 0.
    const Case cases[] = {
        {"", 0},
        {"0", 0},
        {"900", 900},
        {"007", 7},
        {"  42", 42},
        {"\t\n\v\f\r 8", 8},
        {"-15", -15},
        {"+15", 15},
        {"12ab34", 12},
        {"12 34", 12},
        {"abc", 0},
        {"-", 0},
        {"+-3", 0},
        {"- 5", 0},
        {"0x1F", 0},
        {"999999999", 999999999},
        {"-99999999", -99999999},
        // Beyond the 32-bit range (no stored field is long enough, but the text may come from
        // anywhere): held at the nearest end.
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"99999999999999999999999", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"-99999999999999999999999", INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Visible(c.text, std::strlen(c.text)));
        EXPECT_EQ(ParseRankNumber(c.text), c.value);
    }
}

TEST(RankPlace, TiesEnterBelowAndZeroNeverEnters) {
    const RankTable full = TableOfScores({900, 800, 800, 700, 600, 500, 400, 300, 200, 100});
    const RankTable partly = TableOfScores({50, 20});  // the rest are empty rows, score 0
    struct Case {
        // A reference, not a copy: the two tables above must outlive the list of cases.
        const RankTable& table;
        int32_t score;
        int32_t place;
    };
    // The place is the index of the first row with a lower score, or 10 when there is none. In the
    // full table 850 passes 900 and stops at the first 800, place 1, while 800 passes both equal
    // rows and gets place 3. A result of 0 gets 10 because neither table has a row below 0.
    const Case cases[] = {
        {full, 1000, 0}, {full, 901, 0},  {full, 900, 1},  {full, 850, 1},
        {full, 800, 3},  {full, 101, 9},  {full, 100, 10}, {full, 0, 10},
        {partly, 51, 0}, {partly, 20, 2}, {partly, 1, 2},  {partly, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(FindRankPlace(c.table, c.score), c.place);
    }
}

TEST(RankEntering, RowsMoveDownAndTheLastDropsOut) {
    struct Case {
        int32_t place;
        const char* names;
    };
    // A place outside 0 to 9 must leave the table alone. FindRankPlace answers 10 for a result
    // that does not qualify, so its answer can be passed on without a check in between.
    const Case cases[] = {
        {0, "[N] A B C D E F G H I"}, {3, "A B C [N] D E F G H I"},
        {9, "A B C D E F G H I [N]"},  // only the last row is replaced
        {10, "A B C D E F G H I J"},   // no place: nothing changes
        {-1, "A B C D E F G H I J"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        RankTable table = TableOfScores({900, 800, 700, 600, 500, 400, 300, 200, 100, 50});
        // 777 does not fit the order at most of these places, e.g. above 900 at place 0. The row
        // goes where the caller says; the score is not used to find the place again.
        EnterRankResult(table, c.place, "N", "Sat Feb 01 09:05:03 2003", 777, 12);
        EXPECT_EQ(NamesInOrder(table), c.names);
    }
    // Names alone would not show a row whose parts were torn apart, so here whole rows are
    // compared: B must take its score, date, texts and white colour along when it moves from row 1
    // to row 2.
    RankTable table = TableOfScores({900, 800});
    EnterRankResult(table, 1, "N", "Sat Feb 01 09:05:03 2003", 850, 12);
    EXPECT_EQ(TableText(table),
              "900 white A||900|1\n"
              "850 red N|Sat Feb 01 09:05:03 2003|850|12\n"
              "800 white B||800|1\n" +
                  EmptyRows(7));
}

TEST(RankEntering, NamesAreCutAtSixteenBytes) {
    struct Case {
        const char* name;
        const char* shown;
    };
    // The last name has 19 bytes, of which Q, R and S are dropped. A byte written beyond the
    // sixteenth would appear as "!tail" in the row's text.
    const Case cases[] = {
        {"", ""},
        {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
        {"ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        RankTable table;
        ResetRankTable(table);
        EnterRankResult(table, 0, c.name, "d", 5, 1);
        EXPECT_EQ(RowText(table.rows[0]), std::string("5 red ") + c.shown + "|d|5|1");
    }
}

TEST(RankEntering, NumbersThatDoNotFitAreHeldAtTheNearestThatDoes) {
    // A score text has 9 places and a count 5: a longer "%d" text would be cut into another number.
    struct Case {
        int32_t score;
        int32_t popped;
        const char* row;
    };
    // The minus sign takes a place too, so the lowest score is -99999999 and the lowest count
    // -9999. Cut instead of held, 1000000000 would be stored as 100000000, a tenth of the result.
    // The row's number is held together with its text, so the screen order and the file agree.
    const Case cases[] = {
        {999999999, 99999, "999999999 red N|d|999999999|99999"},
        {1000000000, 100000, "999999999 red N|d|999999999|99999"},
        {INT32_MAX, INT32_MAX, "999999999 red N|d|999999999|99999"},
        {-99999999, -9999, "-99999999 red N|d|-99999999|-9999"},
        {-100000000, -10000, "-99999999 red N|d|-99999999|-9999"},
        {INT32_MIN, INT32_MIN, "-99999999 red N|d|-99999999|-9999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        RankTable table;
        ResetRankTable(table);
        EnterRankResult(table, 0, "N", "d", c.score, c.popped);
        EXPECT_EQ(RowText(table.rows[0]), c.row);
        // What is stored reads back as the same row, apart from the colour of this visit.
        RankTable again = Decoded(Encoded(table));
        // The colour has no block in the file and a loaded row is white, so the red of the new row
        // is copied over before the two tables are compared.
        again.rows[0].textColor = table.rows[0].textColor;
        EXPECT_EQ(TableText(again), TableText(table));
    }
}

class RankFiles : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(folder.Ready()); }
    // GoogleTest calls this even after a failed ASSERT in the test body, so a write limit still in
    // force cannot spoil the next test.
    void TearDown() override { StopFailingFileWrites(); }

    ScratchFolder folder;
};

TEST_F(RankFiles, EachDifficultyHasItsFile) {
    WriteFileBytes("zyou.pod", StoredRankFile({{"hard", "", "3", ""}}));
    WriteFileBytes("tyuu.pod", StoredRankFile({{"normal", "", "2", ""}}));
    WriteFileBytes("syo.pod", StoredRankFile({{"easy", "", "1", ""}}));
    const char* names[] = {"hard", "normal", "easy"};
    for (int32_t difficulty = 0; difficulty < 3; ++difficulty) {
        RankTable table;
        ASSERT_TRUE(LoadRankTable(table, difficulty));
        EXPECT_STREQ(table.rows[0].name, names[difficulty]);
    }
    // The nearest values on either side of the valid 0 to 2: both loading and saving must refuse
    // them.
    for (int32_t difficulty : {-1, 3}) {
        RankTable table;
        EXPECT_FALSE(LoadRankTable(table, difficulty));
        EXPECT_FALSE(SaveRankTable(table, difficulty));
    }
}

TEST_F(RankFiles, AMissingFileLoadsNothingAndIsNeverCreated) {
    // The table starts with rows in it, so the check below shows that a failed load empties it and
    // does not leave the old rows standing.
    RankTable table = TableOfScores({900, 800});
    EXPECT_FALSE(LoadRankTable(table, 1));
    EXPECT_EQ(TableText(table), EmptyRows(10));
    EXPECT_FALSE(SaveRankTable(TableOfScores({900}), 1));
    EXPECT_EQ(folder.Listing(), "");
}

TEST_F(RankFiles, LoadAndSaveGiveBackTheSameBytes) {
    std::vector<uint8_t> stored(590);
    for (size_t i = 0; i < stored.size(); ++i) {
        // The subtraction wraps below zero, e.g. i = 86 gives 255 - 258 = -3, stored as 253. The
        // file therefore holds arbitrary bytes, and a save that tidied up texts or numbers would
        // change it.
        stored[i] = static_cast<uint8_t>(255 - i * 3);
    }
    WriteFileBytes("syo.pod", stored);
    RankTable table;
    ASSERT_TRUE(LoadRankTable(table, 2));
    ASSERT_TRUE(SaveRankTable(table, 2));
    EXPECT_EQ(ReadFileBytes("syo.pod"), stored);
    EXPECT_EQ(folder.Listing(), "syo.pod");
}

TEST_F(RankFiles, AShortFileBecomesAFullOneAtItsNextSave) {
    // Nothing at all, a single byte, a cut inside the names (which take the first 160 bytes) and a
    // file that lacks just its last byte.
    for (size_t length : {0u, 1u, 100u, 589u}) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> stored = StoredRankFile({{"ABCDEFGHIJKLMNOP", "x", "77", "1"}});
        stored.resize(length);
        WriteFileBytes("tyuu.pod", stored);
        RankTable table;
        ASSERT_TRUE(LoadRankTable(table, 1));
        ASSERT_TRUE(SaveRankTable(table, 1));
        std::vector<uint8_t> wanted = stored;
        // The bytes that were there stay as they are, and the rest is filled with stored zeros,
        // not plain ones, so the added places load as empty.
        wanted.resize(590, static_cast<uint8_t>(0 - RANK_TEXT_OFFSET));
        EXPECT_EQ(ReadFileBytes("tyuu.pod"), wanted);
    }
}

TEST_F(RankFiles, AReadOnlyFileIsNotChanged) {
    const std::vector<uint8_t> old = StoredRankFile({{"old", "", "5", ""}});
    WriteFileBytes("zyou.pod", old);
    MakeReadOnly("zyou.pod");
    RankTable table;
    ASSERT_TRUE(LoadRankTable(table, 0));  // read-only still reads
    // Replacing a file by a new one needs write permission on the folder, not on the file itself,
    // so the save has to look for read-only on its own or it would simply replace this file.
    EXPECT_FALSE(SaveRankTable(TableOfScores({900}), 0));
    EXPECT_EQ(ReadFileBytes("zyou.pod"), old);
    EXPECT_EQ(folder.Listing(), "zyou.pod");
}

TEST_F(RankFiles, AFileInUseElsewhereIsNeitherReadNorWritten) {
    const std::vector<uint8_t> old = StoredRankFile({{"old", "", "5", ""}});
    WriteFileBytes("tyuu.pod", old);
    const int holder = open("tyuu.pod", O_RDONLY);
    ASSERT_GE(holder, 0);
    // flock ties the lock to this one opening of the file, so it stands in the way of another
    // opening even within the same process, just as a second program's lock would. It is advisory
    // and works only because loading and saving ask for a lock as well.
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    RankTable table = TableOfScores({900});
    EXPECT_FALSE(LoadRankTable(table, 1));
    EXPECT_EQ(TableText(table), EmptyRows(10));
    EXPECT_FALSE(SaveRankTable(TableOfScores({900}), 1));
    close(holder);
    EXPECT_EQ(ReadFileBytes("tyuu.pod"), old);
}

TEST_F(RankFiles, ASaveThatFailsHalfWayLeavesTheOldFileWhole) {
    const std::vector<uint8_t> old =
        StoredRankFile({{"old", "Mon Jan 01 00:00:00 2024", "5", "1"}});
    const RankTable fresh = TableOfScores({900, 800, 700});
    // The write fails at once, after one byte, at half of the 590 bytes and one byte before the
    // end.
    for (size_t budget : {0u, 1u, 295u, 589u}) {
        SCOPED_TRACE(budget);
        WriteFileBytes("tyuu.pod", old);
        FailFileWritesAfter(budget);
        EXPECT_FALSE(SaveRankTable(fresh, 1));
        StopFailingFileWrites();
        EXPECT_EQ(ReadFileBytes("tyuu.pod"), old);
        // The half-written new file must be gone as well, not left lying beside the old one.
        EXPECT_EQ(folder.Listing(), "tyuu.pod");
    }
    // Room for exactly the 590 bytes is enough.
    FailFileWritesAfter(590);
    EXPECT_TRUE(SaveRankTable(fresh, 1));
    StopFailingFileWrites();
    EXPECT_EQ(ReadFileBytes("tyuu.pod"), Encoded(fresh));
}

TEST_F(RankFiles, ASaveNeverWritesThroughALinkLeftWhereItsNewFileGoes) {
    // The new content is written beside the file before it takes the file's place; whatever lies
    // under that name (a link to another file, say) is the game's to remove, never to write into.
    const std::vector<uint8_t> other(100, 'o');
    WriteFileBytes("other", other);
    WriteFileBytes("tyuu.pod", StoredRankFile({{"old", "", "5", ""}}));
    // The save puts its new content under this name first. Opening it with a plain
    // create-and-truncate would follow the link and overwrite "other".
    ASSERT_EQ(symlink("other", "tyuu.pod.new"), 0);
    const RankTable fresh = TableOfScores({900});
    ASSERT_TRUE(SaveRankTable(fresh, 1));
    EXPECT_EQ(ReadFileBytes("other"), other);
    struct stat info;
    // lstat looks at the entry itself where stat would follow a link, so it notices if the link
    // had been moved into the place of tyuu.pod.
    ASSERT_EQ(lstat("tyuu.pod", &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(ReadFileBytes("tyuu.pod"), Encoded(fresh));
    EXPECT_EQ(folder.Listing(), "other tyuu.pod");
}

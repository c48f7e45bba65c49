// The page's export and import of the player's files, on real files in a scratch folder: what the
// export gathers comes back the same, and a bad file anywhere leaves every file as it was.
#include "web/files/player_transfer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "files/game_files.h"
#include "files/player_name.h"
#include "files/rank_table.h"
#include "rank_file_bytes.h"
#include "replay/replay_format.h"
#include "scratch_folder.h"

namespace {

// Turns readable ranking text into the form on disk by taking RANK_TEXT_OFFSET from each byte; the
// cast wraps the result modulo 256.
std::vector<uint8_t> Stored(const std::vector<uint8_t>& plain) {
    std::vector<uint8_t> stored = plain;
    for (uint8_t& byte : stored) {
        byte = static_cast<uint8_t>(byte - RANK_TEXT_OFFSET);
    }
    return stored;
}

// The rows need not be valid: the tests below pass wrong orders and bad characters through here to
// get files that are damaged only in their content.
std::vector<uint8_t> RankFile(const std::vector<PlainRow>& rows) {
    return Stored(PlainRankFile(rows));
}

// Only the score differs between calls, so replays with different scores can be told apart by
// their bytes.
std::vector<uint8_t> ReplayBytes(int32_t score) {
    Replay replay;
    replay.header.score = score;
    AppendReplayTicks(replay.inputs, 5);
    return EncodeReplay(replay);
}

// Pads the name with zero bytes to the full field. A name longer than the field would be cut by
// resize, so the over-long case below builds its bytes directly.
std::vector<uint8_t> NameFile(const std::string& cp932) {
    std::vector<uint8_t> bytes(cp932.begin(), cp932.end());
    bytes.resize(NAME_FIELD_SIZE, 0);
    return bytes;
}

// A ranking the import accepts: the scores fall from 12340 to 980, and each number is plain
// digits. The first name is ケリモ in code page 932.
const std::vector<uint8_t> GOOD_RANKING =
    RankFile({{"\x83\x50\x83\x8A\x83\x82", "Thu Dec 17 00:48:07 2026", "12340", "56"},
              {"b", "Thu Dec 17 00:49:07 2026", "980", "7"}});

class PlayerTransfer : public ::testing::Test {
  protected:
    // A failed assertion here keeps the test body from running, so no test writes its files
    // without a scratch folder.
    void SetUp() override { ASSERT_TRUE(folder.Ready()); }
    ScratchFolder folder;
};

TEST_F(PlayerTransfer, AnExportComesBackWholeInAnotherFolder) {
    WriteFileBytes("krm.ini", NameFile("\x83\x50\x83\x8A\x83\x82"));
    WriteFileBytes("zyou.pod", GOOD_RANKING);
    WriteFileBytes("syo.pod", RankFile({}));
    ASSERT_TRUE(MakeFolder("replays"));
    WriteFileBytes("replays/last.krp", ReplayBytes(10));
    WriteFileBytes("replays/hard-12340-20261217-004807.krp", ReplayBytes(12340));
    WriteFileBytes("replays/notes.txt", {'x'});  // not the game's: not exported
    const std::vector<ArchiveFile> gathered = GatherPlayerFiles();
    const std::vector<uint8_t> zip = WriteStoredZip(gathered);
    std::vector<std::string> names;
    for (const ArchiveFile& file : gathered) {
        names.push_back(file.name);
    }
    // The order is fixed and not that of writing: the name, the rankings, then the replays sorted
    // by name, so hard-... comes before last.krp. The missing tyuu.pod is simply left out.
    EXPECT_EQ(names, (std::vector<std::string>{"krm.ini", "zyou.pod", "syo.pod",
                                               "replays/hard-12340-20261217-004807.krp",
                                               "replays/last.krp"}));

    // From here the relative file names lead into this second folder, which has no replays folder
    // until the import makes one.
    ScratchFolder fresh;
    ASSERT_TRUE(fresh.Ready());
    std::string message;
    ASSERT_TRUE(ImportPlayerArchive(zip.data(), zip.size(), message)) << message;
    EXPECT_NE(message.find("ランキング2つ、リプレイ2つ"), std::string::npos) << message;
    // The listing names only the top level, so the replays are checked by reading each gathered
    // file back.
    EXPECT_EQ(fresh.Listing(), "krm.ini replays syo.pod zyou.pod");
    for (const ArchiveFile& file : gathered) {
        EXPECT_EQ(ReadFileBytes(file.name.c_str()), file.bytes) << file.name;
    }
    RankTable table;
    // Table 0 is zyou.pod: its best score is the 12340 written above, while syo.pod was given no
    // rows.
    ASSERT_TRUE(LoadRankTable(table, 0));
    EXPECT_EQ(table.rows[0].score, 12340);
    EXPECT_EQ(StoredNameUtf8(), "ケリモ");
}

// Only the part after the last slash or backslash counts, in any letter case, so
// C:\Games\kerimo\Tyuu.pod becomes tyuu.pod. A replay goes to replays/ whatever folder it came
// from, and ".." in the path has no effect. An empty target means the file is not taken, as with a
// .krp that has no name before the dot or has a space in it.
TEST_F(PlayerTransfer, WindowsRankingFilesAreTakenByTheirOwnName) {
    const struct {
        const char* picked;
        const char* target;
    } cases[] = {
        {"ZYOU.POD", "zyou.pod"},
        {"C:\\Games\\kerimo\\Tyuu.pod", "tyuu.pod"},
        {"backup/syo.pod", "syo.pod"},
        {"KRM.INI", "krm.ini"},
        {"old/hard-1-20261217-004807.krp", "replays/hard-1-20261217-004807.krp"},
        {"zyou.pod.bak", ""},
        {"replays/../krm.krp", "replays/krm.krp"},
        {"replays/.krp", ""},
        {"replays/a b.krp", ""},
        {"readme.txt", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ImportTarget(c.picked), c.target) << c.picked;
    }
    std::string message;
    ASSERT_TRUE(ImportPlayerFiles({{"ZYOU.POD", GOOD_RANKING}}, message)) << message;
    // The file is written under the target name, not the picked one, and its bytes stay in their
    // stored form.
    EXPECT_EQ(folder.Listing(), "zyou.pod");
    EXPECT_EQ(ReadFileBytes("zyou.pod"), GOOD_RANKING);
}

// Each bad file, beside good ones, is named with its fault, and nothing at all is written.
TEST_F(PlayerTransfer, ABadFileChangesNothing) {
    // This file is in none of the imports, so a listing of tyuu.pod alone shows that nothing was
    // added, and its bytes show that it was not touched.
    const std::vector<uint8_t> oldRanking = RankFile({{"old", "", "5", "1"}});
    WriteFileBytes("tyuu.pod", oldRanking);
    std::vector<uint8_t> badChecksum = ReplayBytes(3);
    // The flipped bit lies in the first byte after the header, so the header itself stays as it
    // was written.
    badChecksum[REPLAY_HEADER_SIZE] ^= 0x40;
    std::vector<uint8_t> shortRanking = GOOD_RANKING;
    shortRanking.pop_back();
    struct Case {
        ArchiveFile bad;
        const char* said;
    };
    // Some faults show only in the values: a second place with 20 points above a first with 10, a
    // letter O in "1O", or a byte after the zero that ends the name. SYO.POD is sound by itself,
    // but it has the same target as the good syo.pod beside it.
    const Case cases[] = {
        {{"zyou.pod", shortRanking},
         "「zyou.pod」は読み込めません：ランキングのファイルは590バイト"},
        {{"zyou.pod", RankFile({{"a", "", "10", "1"}, {"b", "", "20", "1"}})}, "2位の得点"},
        {{"zyou.pod", RankFile({{"a\tb", "", "10", "1"}})}, "1位の名前"},
        {{"zyou.pod", RankFile({{"a", "", "1O", "1"}})}, "1位の得点か割った数"},
        {{"replays/x.krp", badChecksum}, "「replays/x.krp」は読み込めません：リプレイが壊れて"},
        {{"replays/y.krp", {'P', 'K'}}, "リプレイのファイルではありません"},
        {{"krm.ini", NameFile("\x83\x50\r\n")}, "「krm.ini」は読み込めません：名前が"},
        {{"krm.ini", std::vector<uint8_t>(18, 'a')}, "17バイトまで"},
        {{"krm.ini", {'a', 0, 'b'}}, "名前が名前の決まりに合いません"},
        {{"photo.png", {1}}, "「photo.png」は読み込めません：ケリモⅡのファイルではありません"},
        {{"SYO.POD", GOOD_RANKING}, "「SYO.POD」は読み込めません：同じファイルが二つあります"},
    };
    for (const Case& c : cases) {
        // The bad file comes last, so an import that wrote each file as soon as it was checked
        // would leave the two good ones behind.
        const std::vector<ArchiveFile> files = {
            {"syo.pod", GOOD_RANKING}, {"replays/good.krp", ReplayBytes(1)}, c.bad};
        std::string message;
        EXPECT_FALSE(ImportPlayerFiles(files, message)) << c.said;
        EXPECT_NE(message.find(c.said), std::string::npos) << message;
        EXPECT_NE(message.find("何も変えていません"), std::string::npos) << message;
        EXPECT_EQ(folder.Listing(), "tyuu.pod") << c.said;
        EXPECT_EQ(ReadFileBytes("tyuu.pod"), oldRanking);
        // The same refusal through an archive.
        const std::vector<uint8_t> zip = WriteStoredZip(files);
        EXPECT_FALSE(ImportPlayerArchive(zip.data(), zip.size(), message));
        EXPECT_NE(message.find(c.said), std::string::npos) << message;
        EXPECT_EQ(folder.Listing(), "tyuu.pod") << c.said;
    }
    std::string message;
    const std::vector<uint8_t> notZip = {'K', 'R', 'P', 'L'};
    EXPECT_FALSE(ImportPlayerArchive(notZip.data(), notZip.size(), message));
    EXPECT_NE(message.find("zipファイルではありません"), std::string::npos) << message;
    // An import of no files is refused as well, rather than reported as done.
    EXPECT_FALSE(ImportPlayerFiles({}, message));
    EXPECT_EQ(folder.Listing(), "tyuu.pod");
}

// A write that fails part of the way gives the files written before it their old content back,
// and removes the ones that were new.
TEST_F(PlayerTransfer, AFailedWriteTakesBackTheWritesBeforeIt) {
    const std::vector<uint8_t> oldRanking = RankFile({{"old", "", "5", "1"}});
    WriteFileBytes("zyou.pod", oldRanking);
    ASSERT_EQ(mkdir("syo.pod", 0755), 0);  // in the way: no plain file can be put there
    std::string message;
    // The three files cover both ways back: zyou.pod replaces an old file, krm.ini is new, and
    // syo.pod is the one that fails.
    EXPECT_FALSE(ImportPlayerFiles(
        {{"zyou.pod", GOOD_RANKING}, {"krm.ini", NameFile("new")}, {"syo.pod", RankFile({})}},
        message));
    EXPECT_NE(message.find("「syo.pod」を書き込めませんでした"), std::string::npos) << message;
    EXPECT_EQ(ReadFileBytes("zyou.pod"), oldRanking);
    // krm.ini is gone again; the syo.pod listed is the folder made above.
    EXPECT_EQ(folder.Listing(), "syo.pod zyou.pod");
}

// The limit is 16 bytes in code page 932, not a number of characters: eight kanji fill it and nine
// need 18. Fifteen letters and あ come to 17, and the name is refused rather than shortened.
TEST(NameRule, TakenWholeOrRefusedWithItsReason) {
    struct Case {
        const char* utf8;
        NameJudgement judgement;
    };
    const Case cases[] = {
        {"ケリモⅡ", NameJudgement::FITS},
        {"漢字八文字の名前", NameJudgement::FITS},  // 16 bytes
        {"漢字八文字の名前だ", NameJudgement::TOO_LONG},
        {"abcdefghijklmnop", NameJudgement::FITS},
        {"abcdefghijklmnopq", NameJudgement::TOO_LONG},
        {"ｹﾘﾓｹﾘﾓｹﾘﾓｹﾘﾓｹﾘﾓｹ", NameJudgement::FITS},       // half-width: a byte each
        {"abcdefghijklmnoあ", NameJudgement::TOO_LONG},  // never half a character
        {"café", NameJudgement::NOT_IN_CODE_PAGE},
        {"a\tb", NameJudgement::NOT_NAME_CHARACTER},
        {"abcdefghijklmnop\n", NameJudgement::NOT_NAME_CHARACTER},  // named before its length
        {"", NameJudgement::FITS},
    };
    for (const Case& c : cases) {
        std::string cp932;
        EXPECT_EQ(JudgeName(c.utf8, cp932), c.judgement) << c.utf8;
    }
    // A name that fits also comes back converted, ready to be stored: four characters of two bytes
    // each.
    std::string cp932;
    ASSERT_EQ(JudgeName("ケリモⅡ", cp932), NameJudgement::FITS);
    EXPECT_EQ(cp932, "\x83\x50\x83\x8A\x83\x82\x87\x55");
}

TEST_F(PlayerTransfer, TheStoredNameAsTheFormShowsIt) {
    // HasStoredName is asked too because an empty text does not by itself mean that no name is
    // stored: the rule accepts an empty name.
    EXPECT_FALSE(HasStoredName());
    EXPECT_EQ(StoredNameUtf8(), "");
    // The name is stored as code page 932 bytes and read back as UTF-8.
    ASSERT_TRUE(StorePlayerName("\x83\x50\x83\x8A\x83\x82\x87\x55"));
    EXPECT_TRUE(HasStoredName());
    EXPECT_EQ(StoredNameUtf8(), "ケリモⅡ");
    // A file someone else wrote: only the start that keeps the rule.
    WriteFileBytes("krm.ini", {'a', 'b', '\r', '\n', 'c'});
    // Reading ends at the first byte that breaks the rule, so the c after the line break is not
    // picked up.
    EXPECT_EQ(StoredNameUtf8(), "ab");
}

}  // namespace

// The name entry's rules: the launcher's limit on the name (16 bytes of code page 932, whole
// characters, nothing changed silently), Backspace, the focus, what each input does, Start with
// "krm.ini" written or not, and where the parts stand.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "cp932_bytes.h"
#include "files/player_name.h"
#include "sdl/display/logic/text_layout.h"
#include "sdl/name_entry/logic/file_url.h"
#include "sdl/name_entry/logic/name_entry.h"
#include "sdl/name_entry/logic/name_entry_layout.h"

namespace {

std::string Cp932(const char* utf8) {
    std::string bytes;
    EXPECT_TRUE(Utf8ToCp932(utf8, bytes)) << utf8;
    return bytes;
}

const char* MessageName(EntryMessage message) {
    switch (message) {
        case EntryMessage::NONE:
            return "none";
        case EntryMessage::NOT_IN_CODE_PAGE:
            return "not in code page";
        case EntryMessage::TOO_LONG:
            return "too long";
        case EntryMessage::NOT_NAME_CHARACTER:
            return "not a name character";
        case EntryMessage::NOT_STORED:
            return "not stored";
        case EntryMessage::MANUAL_OPENING:
            return "manual opening";
        case EntryMessage::MANUAL_MISSING:
            return "manual missing";
        case EntryMessage::MANUAL_NOT_OPENED:
            return "manual not opened";
    }
    return "?";
}

TEST(NameEntry, TypingKeepsTheLaunchersRule) {
    struct Step {
        const char* typed;     // one committed text (UTF-8)
        bool taken;            // whether it goes in
        const char* name;      // the name afterwards (UTF-8)
        EntryMessage message;  // what the screen says afterwards
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"sixteen ASCII bytes fit, the seventeenth is refused",
         {{"Tester", true, "Tester", EntryMessage::NONE},
          {"ABCDEFGHIJ", true, "TesterABCDEFGHIJ", EntryMessage::NONE},
          {"K", false, "TesterABCDEFGHIJ", EntryMessage::TOO_LONG}}},
        {"a kanji at byte 15 and 16 fits, at 16 and 17 it does not",
         {{"ケリモ太郎山川", true, "ケリモ太郎山川", EntryMessage::NONE},
          {"A", true, "ケリモ太郎山川A", EntryMessage::NONE},
          {"名", false, "ケリモ太郎山川A", EntryMessage::TOO_LONG},
          {"B", true, "ケリモ太郎山川AB", EntryMessage::NONE}}},
        {"an input method's commit goes in whole or not at all",
         {{"Ab", true, "Ab", EntryMessage::NONE},
          {"ケリモ太郎", true, "Abケリモ太郎", EntryMessage::NONE},
          {"一二三", false, "Abケリモ太郎", EntryMessage::TOO_LONG},
          {"一二", true, "Abケリモ太郎一二", EntryMessage::NONE}}},
        {"a character code page 932 lacks is refused, never dropped from a commit",
         {{"A", true, "A", EntryMessage::NONE},
          {"\xF0\x9F\x8E\x88", false, "A", EntryMessage::NOT_IN_CODE_PAGE},  // a balloon emoji
          {"B\xF0\x9F\x8E\x88", false, "A", EntryMessage::NOT_IN_CODE_PAGE},
          {"한", false, "A", EntryMessage::NOT_IN_CODE_PAGE},
          {"C", true, "AC", EntryMessage::NONE}}},
        {"control characters never enter, even into a full name",
         {{"\t", false, "", EntryMessage::NOT_NAME_CHARACTER},
          {"0123456789abcdef", true, "0123456789abcdef", EntryMessage::NONE},
          {"\n", false, "0123456789abcdef", EntryMessage::NOT_NAME_CHARACTER}}},
        {"half-width katakana count one byte, Ⅱ two",
         {{"ｹﾘﾓ", true, "ｹﾘﾓ", EntryMessage::NONE},
          {"ⅡⅡⅡⅡⅡⅡ", true, "ｹﾘﾓⅡⅡⅡⅡⅡⅡ", EntryMessage::NONE},
          {"ｱ", true, "ｹﾘﾓⅡⅡⅡⅡⅡⅡｱ", EntryMessage::NONE},
          {"ｲ", false, "ｹﾘﾓⅡⅡⅡⅡⅡⅡｱ", EntryMessage::TOO_LONG}}},
    };
    for (const Case& c : cases) {
        NameEntry entry = OpenNameEntry("");
        for (const Step& step : c.steps) {
            EXPECT_EQ(TypeText(entry, step.typed), step.taken) << c.what << ": " << step.typed;
            EXPECT_EQ(entry.name, Cp932(step.name)) << c.what << ": after " << step.typed;
            EXPECT_STREQ(MessageName(entry.message), MessageName(step.message))
                << c.what << ": after " << step.typed;
        }
    }
}

// The text events SDL 2.26 makes of one commit (SDL_SendKeyboardText): as many whole UTF-8
// characters as fit in SDL_TEXTINPUTEVENT_TEXT_SIZE - 1 = 31 bytes, piece after piece.
std::vector<std::string> SdlTextPieces(const std::string& utf8) {
    std::vector<std::string> pieces;
    size_t at = 0;
    while (at < utf8.size()) {
        size_t end = at;
        while (end < utf8.size()) {
            const auto lead = static_cast<unsigned char>(utf8[end]);
            const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            if (end + length - at > TEXT_PIECE_BYTES) {
                break;
            }
            end += length;
        }
        pieces.push_back(utf8.substr(at, end - at));
        at = end;
    }
    return pieces;
}

TEST(NameEntry, TheSdlPiecesOfACommit) {
    // Ten kana (30 bytes) and the rest: the reading typed as tanakatarouyamadahanako.
    const std::vector<std::string> pieces = {"たなかたろうやまだは", "なこ"};
    EXPECT_EQ(SdlTextPieces("たなかたろうやまだはなこ"), pieces);
    EXPECT_EQ(SdlTextPieces(std::string(40, 'a')),
              (std::vector<std::string>{std::string(31, 'a'), std::string(9, 'a')}));
    EXPECT_EQ(SdlTextPieces("ab"), std::vector<std::string>{"ab"});
}

// One batch of text events, as the screen takes them from SDL's queue: every commit's pieces in
// turn, then the end of the batch.
void TypeBatch(NameEntry& entry, const std::vector<std::string>& commits) {
    TextPieces gathered;
    for (const std::string& commit : commits) {
        for (const std::string& piece : SdlTextPieces(commit)) {
            GatherTextPiece(entry, gathered, piece);
        }
    }
    EndTextPieces(entry, gathered);
}

TEST(NameEntry, ACommitInPiecesIsJudgedWhole) {
    struct Case {
        const char* what;
        const char* before;                // the name (UTF-8)
        std::vector<std::string> commits;  // the commits of one batch (UTF-8)
        const char* after;
        EntryMessage message;
    };
    const Case cases[] = {
        {"a long reading converted to kana: refused whole, never its tail",
         "",
         {"たなかたろうやまだはなこ"},
         "",
         EntryMessage::TOO_LONG},
        {"a long commit after a name: refused whole",
         "Ab",
         {"たなかたろうやまだはなこ"},
         "Ab",
         EntryMessage::TOO_LONG},
        {"one piece of 18 bytes in code page 932: refused whole",
         "",
         {"たなかたろうやまだ"},
         "",
         EntryMessage::TOO_LONG},
        {"sixteen half-width katakana, 48 bytes of UTF-8 in two pieces: taken whole",
         "",
         {"ｹﾘﾓﾀﾛｳﾔﾏﾀﾞﾊﾅｺｻﾝｼ"},
         "ｹﾘﾓﾀﾛｳﾔﾏﾀﾞﾊﾅｺｻﾝｼ",
         EntryMessage::NONE},
        {"a character code page 932 lacks in the last piece: refused whole",
         "",
         {"ｹﾘﾓﾀﾛｳﾔﾏﾀﾞﾊ\xF0\x9F\x8E\x88"},
         "",
         EntryMessage::NOT_IN_CODE_PAGE},
        {"a refusal is not cleared by a later piece of the same commit",
         "ケリモ",
         {std::string(31, 'x') + "y"},
         "ケリモ",
         EntryMessage::TOO_LONG},
        {"commits of one batch are judged each on its own",
         "ケリモ太郎山川",
         {"ab", "cd"},
         "ケリモ太郎山川ab",
         EntryMessage::TOO_LONG},
    };
    for (const Case& c : cases) {
        NameEntry entry = OpenNameEntry(Cp932(c.before).c_str());
        SetComposition(entry, "たなか");
        TypeBatch(entry, c.commits);
        EXPECT_EQ(entry.name, Cp932(c.after)) << c.what;
        EXPECT_STREQ(MessageName(entry.message), MessageName(c.message)) << c.what;
        EXPECT_TRUE(entry.composition.empty()) << c.what << ": the commit ends the composition";
    }
    // Text while a button has the focus does not reach the name.
    NameEntry entry = OpenNameEntry("Ab");
    entry.focus = EntryFocus::HELP;
    TypeBatch(entry, {"cd"});
    EXPECT_EQ(entry.name, "Ab");
}

TEST(NameEntry, BackspaceRemovesOneWholeCharacter) {
    struct Case {
        const char* name;   // UTF-8
        const char* after;  // after one Backspace
    };
    // ャ is 0x83 0x83 and ソ 0x83 0x5C: a trail byte that looks like a lead byte or a backslash
    // must not make the walk cut a character in half.
    const Case cases[] = {
        {"A名", "A"},   {"名A", "名"}, {"aャ", "a"}, {"ャャ", "ャ"},
        {"ソ表", "ソ"}, {"ｹﾘﾓ", "ｹﾘ"}, {"X", ""},    {"", ""},
    };
    for (const Case& c : cases) {
        NameEntry entry = OpenNameEntry(Cp932(c.name).c_str());
        entry.message = EntryMessage::TOO_LONG;
        EXPECT_EQ(HandleInput(entry, EntryInput::BACKSPACE), EntryCommand::NONE);
        EXPECT_EQ(entry.name, Cp932(c.after)) << c.name;
        EXPECT_EQ(entry.message, EntryMessage::NONE) << "an edit clears the refusal";
    }
}

TEST(NameEntry, OpensWithTheStoredNameKeptToTheRule) {
    struct Case {
        std::string stored;
        std::string shown;
    };
    const Case cases[] = {
        {"", ""},
        {"Tester", "Tester"},
        {Cp932("ケリモ太郎山川名"), Cp932("ケリモ太郎山川名")},  // 16 bytes, whole
        {"Tester\n", "Tester"},  // the launcher's read keeps a line end
        {"AB\x82", "AB"},        // a cut character at the end
        {"A\x01"
         "B",
         "A"},  // a control character ends what is taken
    };
    for (const Case& c : cases) {
        const NameEntry entry = OpenNameEntry(c.stored.c_str());
        EXPECT_EQ(entry.name, c.shown);
        EXPECT_EQ(entry.focus, EntryFocus::FIELD) << "typing goes straight into the field";
        EXPECT_EQ(entry.message, EntryMessage::NONE);
    }
}

TEST(NameEntry, FocusMoves) {
    using F = EntryFocus;
    using I = EntryInput;
    struct Case {
        F from;
        I input;
        F to;
    };
    const Case cases[] = {
        // Tab visits field, Start, Help, Exit and comes round; Shift+Tab goes back.
        {F::FIELD, I::TAB, F::START},
        {F::START, I::TAB, F::HELP},
        {F::HELP, I::TAB, F::EXIT},
        {F::EXIT, I::TAB, F::FIELD},
        {F::FIELD, I::BACK_TAB, F::EXIT},
        {F::EXIT, I::BACK_TAB, F::HELP},
        {F::HELP, I::BACK_TAB, F::START},
        {F::START, I::BACK_TAB, F::FIELD},
        // Down from the field to the buttons, up from any button to the field.
        {F::FIELD, I::DOWN, F::START},
        {F::HELP, I::UP, F::FIELD},
        {F::EXIT, I::UP, F::FIELD},
        {F::START, I::DOWN, F::START},
        {F::FIELD, I::UP, F::FIELD},
        // Left and right along the buttons, stopping at the ends; not in the field.
        {F::START, I::RIGHT, F::HELP},
        {F::HELP, I::RIGHT, F::EXIT},
        {F::EXIT, I::RIGHT, F::EXIT},
        {F::EXIT, I::LEFT, F::HELP},
        {F::START, I::LEFT, F::START},
        {F::FIELD, I::LEFT, F::FIELD},
        {F::FIELD, I::RIGHT, F::FIELD},
    };
    for (const Case& c : cases) {
        NameEntry entry = OpenNameEntry("Ab");
        entry.focus = c.from;
        EXPECT_EQ(HandleInput(entry, c.input), EntryCommand::NONE);
        EXPECT_EQ(entry.focus, c.to)
            << "from " << static_cast<int>(c.from) << " by " << static_cast<int>(c.input);
        EXPECT_EQ(entry.name, "Ab");
    }
}

TEST(NameEntry, WhatEachInputDoes) {
    using F = EntryFocus;
    using I = EntryInput;
    using C = EntryCommand;
    struct Case {
        F focus;
        I input;
        C command;
    };
    const Case cases[] = {
        {F::FIELD, I::ACTIVATE, C::START},  // Return in the field starts, as the default button
        {F::START, I::ACTIVATE, C::START}, {F::HELP, I::ACTIVATE, C::HELP},
        {F::EXIT, I::ACTIVATE, C::EXIT},   {F::HELP, I::PRESS, C::HELP},
        {F::FIELD, I::PRESS, C::NONE},  // Space in the field is text
        {F::FIELD, I::QUIT, C::EXIT},      {F::START, I::QUIT, C::EXIT},
        {F::EXIT, I::START, C::START},     {F::FIELD, I::HELP, C::HELP},
        {F::START, I::BACKSPACE, C::NONE},
    };
    for (const Case& c : cases) {
        NameEntry entry = OpenNameEntry("Ab");
        entry.focus = c.focus;
        EXPECT_EQ(HandleInput(entry, c.input), c.command)
            << "focus " << static_cast<int>(c.focus) << " input " << static_cast<int>(c.input);
        EXPECT_EQ(entry.name, "Ab") << "only Backspace in the field edits";
    }
}

TEST(NameEntry, KeysBelongToTheInputMethodWhileItComposes) {
    NameEntry entry = OpenNameEntry("Ab");
    SetComposition(entry, "けりも");
    for (EntryInput input : {EntryInput::ACTIVATE, EntryInput::QUIT, EntryInput::BACKSPACE,
                             EntryInput::TAB, EntryInput::DOWN}) {
        EXPECT_EQ(HandleInput(entry, input), EntryCommand::NONE);
    }
    EXPECT_EQ(entry.name, "Ab");
    EXPECT_EQ(entry.focus, EntryFocus::FIELD);
    EXPECT_EQ(CompositionForScreen(entry.composition), Cp932("けりも"));
    SetComposition(entry, "");
    EXPECT_EQ(HandleInput(entry, EntryInput::QUIT), EntryCommand::EXIT);

    // A click elsewhere ends the composition, or the keys would stay dead with the input method
    // gone; a click into the field keeps it.
    SetComposition(entry, "たろ");
    EXPECT_EQ(Click(entry, EntryFocus::FIELD), EntryCommand::NONE);
    EXPECT_EQ(entry.composition, "たろ");
    EXPECT_EQ(Click(entry, EntryFocus::HELP), EntryCommand::HELP);
    EXPECT_TRUE(entry.composition.empty());
    EXPECT_EQ(HandleInput(entry, EntryInput::TAB), EntryCommand::NONE);
    EXPECT_EQ(entry.focus, EntryFocus::EXIT);
}

// The field loses the focus to a click as a desktop text field does: the composition shown is
// committed first, and the button works with it.
TEST(NameEntry, AClickAwayCommitsTheComposition) {
    using F = EntryFocus;
    using C = EntryCommand;
    struct Case {
        const char* name;         // before (UTF-8)
        const char* composition;  // what the input method shows (UTF-8)
        F target;
        C command;
        const char* after;
        EntryMessage message;
    };
    const Case cases[] = {
        {"Ab", "田中", F::START, C::START, "Ab田中", EntryMessage::NONE},
        {"", "たなか", F::HELP, C::HELP, "たなか", EntryMessage::NONE},
        {"Ab", "たろ", F::EXIT, C::EXIT, "Abたろ", EntryMessage::NONE},
        {"Ab", "", F::START, C::START, "Ab", EntryMessage::NONE},
        // Refused: Start waits, so the game does not start under a name the player did not see.
        {"ケリモ太郎", "やまだはなこ", F::START, C::NONE, "ケリモ太郎", EntryMessage::TOO_LONG},
        {"Ab", "\xF0\x9F\x8E\x88", F::HELP, C::NONE, "Ab", EntryMessage::NOT_IN_CODE_PAGE},
        {"ケリモ太郎", "やまだはなこ", F::EXIT, C::EXIT, "ケリモ太郎", EntryMessage::TOO_LONG},
    };
    for (const Case& c : cases) {
        NameEntry entry = OpenNameEntry(Cp932(c.name).c_str());
        SetComposition(entry, c.composition);
        EXPECT_EQ(Click(entry, c.target), c.command) << c.composition;
        EXPECT_EQ(entry.name, Cp932(c.after)) << c.composition;
        EXPECT_STREQ(MessageName(entry.message), MessageName(c.message)) << c.composition;
        EXPECT_TRUE(entry.composition.empty()) << c.composition;
        EXPECT_EQ(entry.focus, c.target) << c.composition;
    }
}

TEST(NameEntry, ACompositionShowsWhatCodePage932Cannot) {
    EXPECT_EQ(CompositionForScreen("a\xF0\x9F\x8E\x88"
                                   "b"),
              "a?b");
    EXPECT_EQ(CompositionForScreen("太郎"), Cp932("太郎"));
    EXPECT_EQ(CompositionForScreen(""), "");
}

TEST(NameEntry, ClicksAndTheController) {
    NameEntry entry = OpenNameEntry("");
    entry.focus = EntryFocus::EXIT;
    EXPECT_EQ(Click(entry, EntryFocus::FIELD), EntryCommand::NONE);
    EXPECT_EQ(entry.focus, EntryFocus::FIELD);
    EXPECT_EQ(Click(entry, EntryFocus::HELP), EntryCommand::HELP);
    EXPECT_EQ(entry.focus, EntryFocus::HELP);
    EXPECT_EQ(Click(entry, EntryFocus::START), EntryCommand::START);
    EXPECT_EQ(Click(entry, EntryFocus::EXIT), EntryCommand::EXIT);

    struct Case {
        PadButton button;
        bool used;
        EntryInput input;
    };
    const Case cases[] = {
        {PadButton::A, true, EntryInput::ACTIVATE}, {PadButton::B, true, EntryInput::QUIT},
        {PadButton::BACK, true, EntryInput::QUIT},  {PadButton::START, true, EntryInput::START},
        {PadButton::UP, true, EntryInput::UP},      {PadButton::DOWN, true, EntryInput::DOWN},
        {PadButton::LEFT, true, EntryInput::LEFT},  {PadButton::RIGHT, true, EntryInput::RIGHT},
        {PadButton::Y, false, EntryInput::QUIT},    {PadButton::OTHER, false, EntryInput::QUIT},
    };
    for (const Case& c : cases) {
        EntryInput input = EntryInput::BACKSPACE;
        EXPECT_EQ(PadEntryInput(c.button, input), c.used) << static_cast<int>(c.button);
        if (c.used) {
            EXPECT_EQ(input, c.input) << static_cast<int>(c.button);
        }
    }
    // With the d-pad alone a player reaches every button and the field.
    entry.focus = EntryFocus::FIELD;
    EntryInput down;
    ASSERT_TRUE(PadEntryInput(PadButton::DOWN, down));
    HandleInput(entry, down);
    EntryInput right;
    ASSERT_TRUE(PadEntryInput(PadButton::RIGHT, right));
    HandleInput(entry, right);
    HandleInput(entry, right);
    EXPECT_EQ(entry.focus, EntryFocus::EXIT);
}

// A scratch folder as the working directory, as the player's folder is for the game.
class InScratchFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/name_entry_test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        ASSERT_EQ(chdir(folder.c_str()), 0);
    }
    void TearDown() override {
        ASSERT_EQ(chdir(previous), 0);
        std::remove((folder + "/krm.ini").c_str());
        rmdir((folder + "/krm.ini").c_str());
        rmdir(folder.c_str());
    }
    std::string folder;
    char previous[4096] = {};
};

TEST_F(InScratchFolder, StartWritesKrmIniAsTheLauncherDoes) {
    NameEntry entry = OpenNameEntry("");
    ASSERT_TRUE(TypeText(entry, "ケリモ太郎"));
    entry.message = EntryMessage::TOO_LONG;
    ASSERT_TRUE(StartFromEntry(entry, StorePlayerName));
    EXPECT_EQ(entry.message, EntryMessage::NONE);
    std::ifstream file("krm.ini", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, Cp932("ケリモ太郎") + std::string(7, '\0'));
    // And the next start shows it again.
    char stored[NAME_FIELD_SIZE] = {};
    LoadPlayerName(stored);
    EXPECT_EQ(OpenNameEntry(stored).name, Cp932("ケリモ太郎"));
}

TEST_F(InScratchFolder, StartThatCannotWriteSaysSoAndDoesNotStart) {
    // A folder where the file should be: it cannot be created or written.
    ASSERT_EQ(mkdir("krm.ini", 0755), 0);
    NameEntry entry = OpenNameEntry("Tester");
    EXPECT_FALSE(StartFromEntry(entry, StorePlayerName));
    EXPECT_EQ(entry.message, EntryMessage::NOT_STORED);
    const std::vector<std::string> lines = MessageLines(entry.message);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("krm.ini"), std::string::npos);
    EXPECT_EQ(entry.name, "Tester") << "the name stays for another try";
}

TEST(NameEntry, ManualResultsTellWhereTheManualIs) {
    const std::string path = "/usr/share/games/kerimo2/ケリモⅡ.html";
    struct Case {
        bool found;
        bool opened;
        EntryMessage message;
        bool pathShown;
    };
    const Case cases[] = {
        {false, false, EntryMessage::MANUAL_MISSING, true},
        {true, false, EntryMessage::MANUAL_NOT_OPENED, true},
        {true, true, EntryMessage::MANUAL_OPENING, false},
    };
    for (const Case& c : cases) {
        NameEntry entry = OpenNameEntry("");
        NoteManualResult(entry, c.found, c.opened, path);
        EXPECT_EQ(entry.message, c.message);
        const std::vector<std::string> lines = EntryMessageLines(entry);
        std::string shown;
        for (const std::string& line : lines) {
            shown += line;
        }
        EXPECT_EQ(shown.find(Cp932(path.c_str())) != std::string::npos, c.pathShown)
            << MessageName(c.message);
        EXPECT_LE(lines.size(), static_cast<size_t>(ENTRY_MESSAGE_LINES));
    }
}

TEST(NameEntry, AManualPathOfAnyLengthFitsThePlate) {
    struct Case {
        std::string path;
        std::string ends;  // what the last line ends with (code page 932)
        bool whole;        // the path shown whole
    };
    const std::string deep = "/home/player/" + std::string(120, 'd') + "/kerimo2/ケリモⅡ.html";
    const std::string japanese =
        "/home/プレイヤー/ゲーム/いろいろなゲームのフォルダー/"
        "パズルゲーム/ケリモⅡ/データ/マニュアル/ケリモⅡ.html";
    const Case cases[] = {
        {"/a/ケリモⅡ.html", Cp932("/a/ケリモⅡ.html"), true},
        // 51 bytes of path and a double-byte character: it goes to the next line whole.
        {"/" + std::string(50, 'x') + "/ケリモⅡ.html", Cp932("ケリモⅡ.html"), true},
        {deep, Cp932("/kerimo2/ケリモⅡ.html"), false},
        {japanese, Cp932("/データ/マニュアル/ケリモⅡ.html"), false},
        // A character code page 932 lacks shows as '?'.
        {"/home/\xF0\x9F\x8E\x88/ケリモⅡ.html", "/home/?/" + Cp932("ケリモⅡ.html"), true},
    };
    for (const Case& c : cases) {
        for (bool found : {false, true}) {
            NameEntry entry = OpenNameEntry("");
            NoteManualResult(entry, found, false, c.path);
            const std::vector<std::string> lines = EntryMessageLines(entry);
            const size_t told = MessageLines(entry.message).size();
            ASSERT_GT(lines.size(), told) << c.path;
            EXPECT_LE(lines.size(), static_cast<size_t>(ENTRY_MESSAGE_LINES)) << c.path;
            std::string shown;
            for (size_t i = told; i < lines.size(); ++i) {
                EXPECT_LE(lines[i].size(), static_cast<size_t>(ENTRY_MESSAGE_BYTES)) << c.path;
                // Every line holds whole characters.
                for (size_t at = 0; at < lines[i].size();) {
                    const int length = CharacterBytesAt(lines[i].c_str() + at);
                    EXPECT_FALSE(length == 2 && at + 1 >= lines[i].size()) << c.path;
                    at += static_cast<size_t>(length);
                }
                shown += lines[i];
            }
            EXPECT_EQ(shown.size() >= c.ends.size() &&
                          shown.compare(shown.size() - c.ends.size(), c.ends.size(), c.ends) == 0,
                      true)
                << c.path;
            EXPECT_EQ(shown.rfind(Cp932("…"), 0) == 0, !c.whole) << c.path;
        }
    }
}

TEST(NameEntry, EveryMessageFitsThePlate) {
    for (EntryMessage message :
         {EntryMessage::NOT_IN_CODE_PAGE, EntryMessage::TOO_LONG, EntryMessage::NOT_NAME_CHARACTER,
          EntryMessage::NOT_STORED, EntryMessage::MANUAL_OPENING, EntryMessage::MANUAL_MISSING,
          EntryMessage::MANUAL_NOT_OPENED}) {
        const std::vector<std::string> lines = MessageLines(message);
        EXPECT_FALSE(lines.empty()) << MessageName(message);
        EXPECT_LE(lines.size(), static_cast<size_t>(ENTRY_MESSAGE_LINES)) << MessageName(message);
        for (const std::string& line : lines) {
            // Empty would mean a character of the text did not convert.
            EXPECT_FALSE(line.empty()) << MessageName(message);
            EXPECT_LE(line.size(), static_cast<size_t>(ENTRY_MESSAGE_BYTES))
                << MessageName(message) << ": " << line.size() << " bytes";
        }
    }
    EXPECT_TRUE(MessageLines(EntryMessage::NONE).empty());
    EXPECT_EQ(ByteCountText(OpenNameEntry(Cp932("ケリモA").c_str())), Cp932("7/16バイト"));
}

// The launcher's dialog and About box show these texts; its resource script is the reference.
TEST(NameEntry, TheLaunchersTexts) {
    std::ifstream script(std::string(KERIMO_SOURCE_DIR) + "/launcher/pelbo.rc");
    ASSERT_TRUE(script.good());
    const std::string rc((std::istreambuf_iterator<char>(script)),
                         std::istreambuf_iterator<char>());
    const EntryTexts texts = NameEntryTexts();
    for (const std::string* cp932 :
         {&texts.prompt, &texts.start, &texts.help, &texts.exit, &texts.version, &texts.credit}) {
        ASSERT_FALSE(cp932->empty());
        std::string utf8;
        for (const LaidOutGlyph& glyph : LayOutGameText(cp932->c_str()).glyphs) {
            utf8 += glyph.utf8;
        }
        EXPECT_NE(rc.find("\"" + utf8), std::string::npos) << utf8 << " is not in pelbo.rc";
    }
}

TEST(NameEntryLayout, PartsAtTheirPlaces) {
    const EntryFocus parts[] = {EntryFocus::FIELD, EntryFocus::START, EntryFocus::HELP,
                                EntryFocus::EXIT};
    for (EntryFocus part : parts) {
        const EntryBox box = EntryPartBox(part);
        // Every part, its focus ring included, lies on the picture's plate.
        EXPECT_GE(box.x - 5, 96);
        EXPECT_LE(box.x + box.width + 5, 544);
        EXPECT_GE(box.y - 5, 192);
        EXPECT_LE(box.y + box.height + 8, ENTRY_MESSAGE_Y);
        EntryFocus found = EntryFocus::FIELD;
        for (const auto& corner :
             {std::pair<int, int>{box.x, box.y}, {box.x + box.width - 1, box.y + box.height - 1}}) {
            ASSERT_TRUE(EntryPartAt(corner.first, corner.second, found));
            EXPECT_EQ(found, part);
        }
        EXPECT_FALSE(EntryPartAt(box.x - 1, box.y, found) && found == part);
        EXPECT_FALSE(EntryPartAt(box.x + box.width, box.y, found) && found == part);
    }
    EntryFocus found;
    EXPECT_FALSE(EntryPartAt(ENTRY_START_BUTTON.x + ENTRY_START_BUTTON.width + 2,
                             ENTRY_START_BUTTON.y + 4, found))
        << "between two buttons";
    EXPECT_FALSE(EntryPartAt(10, 10, found));
    // Messages stay on the plate, the field holds a whole name with room to compose.
    EXPECT_LE(ENTRY_MESSAGE_X + ENTRY_MESSAGE_BYTES * 8, 544);
    EXPECT_LE(ENTRY_MESSAGE_Y + ENTRY_MESSAGE_LINES * 16, ENTRY_HINT_Y);
    EXPECT_LE(ENTRY_HINT_Y + 16, 426);
    EXPECT_LE(ENTRY_HINT_X + static_cast<int32_t>(NameEntryTexts().keys.size()) * 8, 544);
    EXPECT_GE(ENTRY_FIELD_TEXT_BYTES, static_cast<int32_t>(NAME_TEXT_MAX) + 16);
}

// The input method's candidate window opens under the box the screen gives it: the caret's, after
// the name and the composition, never the whole field (whose left edge stands over 起動).
TEST(NameEntryLayout, TheCaretWhereTheTextGoesIn) {
    struct Case {
        const char* name;         // UTF-8
        const char* composition;  // UTF-8
        int32_t bytes;            // of the field's text before the caret
    };
    const Case cases[] = {
        {"", "", 0},
        {"Ab", "", 2},
        {"Ab", "たろ", 6},
        {"ケリモ太郎", "やまだはなこ", 22},
        // The composition shown is cut to the field: the caret stays inside it.
        {"ケリモ太郎山川名", "たなかたろうやまだはなこたなかたろうやまだはなこ",
         ENTRY_FIELD_TEXT_BYTES},
    };
    for (const Case& c : cases) {
        NameEntry entry = OpenNameEntry(Cp932(c.name).c_str());
        SetComposition(entry, c.composition);
        const EntryBox caret = EntryCaretBox(entry);
        EXPECT_EQ(caret.x, ENTRY_FIELD_TEXT_X + 8 * c.bytes + 1) << c.name << c.composition;
        EXPECT_LE(caret.width, 4);
        EXPECT_GT(caret.width, 0);
        // From the text's line down to the field's lower edge: the window opens below the field.
        EXPECT_EQ(caret.y, ENTRY_FIELD_TEXT_Y);
        EXPECT_EQ(caret.y + caret.height, ENTRY_FIELD.y + ENTRY_FIELD.height);
        EXPECT_LE(caret.x + caret.width, ENTRY_FIELD.x + ENTRY_FIELD.width);
    }
}

TEST(NameEntryLayout, TheCompositionShownIsCutBetweenCharacters) {
    NameEntry entry = OpenNameEntry("A");
    SetComposition(entry, "たなかたろうやまだはなこたなかたろうやまだはなこ");
    const std::string shown = ShownComposition(entry);
    // 47 bytes are left; the 24th kana would take the 47th and a 48th.
    EXPECT_EQ(shown.size(), 46U);
    EXPECT_EQ(shown, Cp932("たなかたろうやまだはなこたなかたろうやまだはな"));
}

TEST(FileUrl, EncodesWhatAUrlCannotCarry) {
    struct Case {
        const char* path;
        const char* url;
    };
    const Case cases[] = {
        {"/usr/share/kerimo2/manual.html", "file:///usr/share/kerimo2/manual.html"},
        {"/home/a b/ケリモⅡ.html", "file:///home/a%20b/%E3%82%B1%E3%83%AA%E3%83%A2%E2%85%A1.html"},
        {"/x/100%#?.html", "file:///x/100%25%23%3F.html"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileUrl(c.path), c.url);
    }
}

// The opener runs without a shell and is watched without waiting: its exit code tells whether the
// desktop took the file.
TEST(FileUrl, TheOpenersOutcome) {
    struct Case {
        const char* program;
        const char* url;
        bool started;
        OpenerState state;
    };
    const Case cases[] = {
        {"true", "file:///a.html", true, OpenerState::OPENED},
        {"false", "file:///a.html", true, OpenerState::FAILED},  // xdg-open finding no browser
        {"no-such-opener-kerimo2", "file:///a.html", false, OpenerState::FAILED},
        // One argument, as given: a shell would have split it and run false.
        {"test", "file:///a b;false", true, OpenerState::OPENED},
        {"test", "", true, OpenerState::FAILED},
    };
    for (const Case& c : cases) {
        pid_t pid = -1;
        ASSERT_EQ(StartOpener(c.program, c.url, pid), c.started) << c.program;
        if (!c.started) {
            continue;
        }
        OpenerState state = OpenerState::RUNNING;
        for (int i = 0; i < 500 && state == OpenerState::RUNNING; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            state = CheckOpener(pid);
        }
        EXPECT_EQ(state, c.state) << c.program << " " << c.url;
    }
    pid_t pid = -1;
    ASSERT_TRUE(StartOpener("sleep", "0.5", pid));
    EXPECT_EQ(CheckOpener(pid), OpenerState::RUNNING) << "no waiting for it";
    OpenerState state = OpenerState::RUNNING;
    for (int i = 0; i < 500 && state == OpenerState::RUNNING; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        state = CheckOpener(pid);
    }
    EXPECT_EQ(state, OpenerState::OPENED);
}

}  // namespace

/*
 * Turns file names and raw bytes into checked files of the working folder, and reads those files
 * back into a list for the export. An import runs in two passes: ImportPlayerFiles first builds a
 * plan in memory, mapping names with ImportTarget and checking contents, and then writes the plan
 * while holding the old contents for Undo. An archive joins the same path once it is unpacked. The
 * name form's functions use CheckNameBytes as the file checks do, and the code keeps no state of
 * its own between calls.
 */
#include "web/files/player_transfer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "cp932_bytes.h"
#include "difficulty.h"
#include "files/game_files.h"
#include "files/name_limit.h"
#include "files/player_name.h"
#include "files/rank_table.h"
#include "replay/replay_keeping.h"
#include "web/files/cp932_convert.h"

namespace {

// ReadWhole's buffer size for every kind of file, with room for one byte more than the largest
// replay.
constexpr size_t ANY_FILE_MAX = REPLAY_FILE_MAX + 1;

// The buffer is made at full size for the read and then cut to the length that came back; on
// failure `bytes` ends up empty.
bool ReadWhole(const std::string& name, std::vector<uint8_t>& bytes) {
    bytes.resize(ANY_FILE_MAX);
    size_t length = 0;
    if (!ReadExistingFile(name.c_str(), bytes.data(), bytes.size(), length)) {
        bytes.clear();
        return false;
    }
    bytes.resize(length);
    return true;
}

void CollectName(const char* fileName, void* context) {
    static_cast<std::vector<std::string>*>(context)->push_back(fileName);
}

// Only A to Z change, whatever the locale, so the bytes of a UTF-8 name pass through as they are.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// The size is compared first because the subtraction would wrap round on a text shorter than
// `end`. A text equal to `end` matches too.
bool EndsWith(const std::string& text, const char* end) {
    const size_t length = std::strlen(end);
    return text.size() >= length && text.compare(text.size() - length, length, end) == 0;
}

// A kept replay's own name: letters, digits, '-', '_' and '.', as the game names them, so the
// name is a plain file of replays/ on every system.
bool IsPlainReplayName(const std::string& name) {
    // More than 4 characters means something stands before ".krp". The sizeof counts the
    // terminating zero, so a name of 10 characters needs 10 + 9 = 19 bytes of REPLAY_PATH_SIZE.
    if (name.size() <= 4 || name.size() + sizeof "replays/" > REPLAY_PATH_SIZE || name[0] == '.') {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.';
    });
}

// A number field as the game writes it: empty, or exactly what "%d" makes of its value.
bool IsWrittenNumber(const char* text) {
    if (text[0] == '\0') {
        return true;
    }
    // "007" is refused because "%d" writes no leading zeros. The longest 32-bit value,
    // "-2147483648", takes 12 bytes with its terminator.
    char again[16];
    std::snprintf(again, sizeof again, "%d", ParseRankNumber(text));
    return std::strcmp(again, text) == 0;
}

// The size is settled before decoding, and the first row that fails ends the check, so `why` names
// the highest place at fault.
bool CheckRankFile(const std::vector<uint8_t>& bytes, std::string& why) {
    if (bytes.size() != RANK_FILE_SIZE) {
        why = "ランキングのファイルは" + std::to_string(RANK_FILE_SIZE) + "バイトですが、" +
              std::to_string(bytes.size()) + "バイトあります。";
        return false;
    }
    RankTable table;
    DecodeRankTable(table, bytes.data(), bytes.size());
    for (int32_t row = 0; row < RANK_ROWS; ++row) {
        const RankEntry& entry = table.rows[row];
        const std::string place = std::to_string(row + 1) + "位の";
        if (CheckNameBytes(entry.name, std::strlen(entry.name), NAME_TEXT_MAX) != NameCheck::FITS) {
            why = place + "名前が名前の決まりに合いません。";
            return false;
        }
        if (!IsWrittenNumber(entry.scoreText) || !IsWrittenNumber(entry.poppedText)) {
            why = place + "得点か割った数が数になっていません。";
            return false;
        }
        // Equal scores may follow each other: 500, 300, 300 passes, while 300, 500 is refused at
        // second place. The first row has none above it to compare with.
        if (row > 0 && entry.score > table.rows[row - 1].score) {
            why = place + "得点が上の順位より高くなっています。";
            return false;
        }
    }
    return true;
}

bool CheckNameFile(const std::vector<uint8_t>& bytes, std::string& why) {
    if (bytes.size() > NAME_FIELD_SIZE) {
        why = "名前のファイルは" + std::to_string(NAME_FIELD_SIZE) + "バイトまでですが、" +
              std::to_string(bytes.size()) + "バイトあります。";
        return false;
    }
    // The name runs to the first zero, or through the whole file when there is none. After that
    // zero only zeros may follow: "AB" with two zeros is a name of 2 bytes, but "AB", a zero and
    // "C" is refused.
    const auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
    const auto length = static_cast<size_t>(end - bytes.begin());
    const bool zerosAfter = std::all_of(end, bytes.end(), [](uint8_t byte) { return byte == 0; });
    if (!zerosAfter || CheckNameBytes(reinterpret_cast<const char*>(bytes.data()), length,
                                      NAME_TEXT_MAX) != NameCheck::FITS) {
        why = "名前が名前の決まりに合いません（シフトJISで16バイトまで、制御文字なし）。";
        return false;
    }
    return true;
}

bool CheckReplayFile(const std::vector<uint8_t>& bytes, std::string& why) {
    Replay replay;
    // The decoded replay is dropped; only the status counts here.
    const ReplayLoadResult result = DecodeReplay(bytes.data(), bytes.size(), replay);
    switch (result.status) {
        case ReplayLoad::OK:
            return true;
        case ReplayLoad::NOT_A_REPLAY:
            why = "リプレイのファイルではありません。";
            break;
        case ReplayLoad::UNKNOWN_VERSION:
            why = "新しい版のゲームが書いたリプレイです。";
            break;
        case ReplayLoad::TRUNCATED:
            why = "リプレイが途中で切れています。";
            break;
        case ReplayLoad::TOO_LARGE:
            why = "リプレイとしては大きすぎます。";
            break;
        case ReplayLoad::BAD_CHECKSUM:
        case ReplayLoad::DAMAGED:
        case ReplayLoad::UNREADABLE:
            why = "リプレイが壊れています";
            why += std::string("（") + result.message + "）。";
            break;
    }
    return false;
}

// What Undo needs for one file: `existed` decides between writing `old` back and removing the
// file.
struct Written {
    std::string target;
    bool existed;
    std::vector<uint8_t> old;
};

// Gives every file written so far its old content back, newest first.
void Undo(std::vector<Written>& written) {
    for (auto it = written.rbegin(); it != written.rend(); ++it) {
        if (it->existed) {
            WriteNewFile(it->target.c_str(), it->old.data(), it->old.size());
        } else {
            RemoveFile(it->target.c_str());
        }
    }
}

}  // namespace

std::vector<ArchiveFile> GatherPlayerFiles() {
    std::vector<ArchiveFile> files;
    std::vector<std::string> names = {PLAYER_NAME_FILE};
    for (const Difficulty& difficulty : DIFFICULTIES) {
        names.push_back(difficulty.rankFile);
    }
    std::vector<std::string> replays;
    ListFolder(REPLAY_FOLDER, CollectName, &replays);
    // Sorting makes the export's order independent of the order in which the folder is listed.
    std::sort(replays.begin(), replays.end());
    for (const std::string& replay : replays) {
        if (EndsWith(replay, ".krp")) {
            names.push_back(std::string(REPLAY_FOLDER) + "/" + replay);
        }
    }
    for (const std::string& name : names) {
        ArchiveFile file;
        // The path read from disk is also the name in the archive, and ImportTarget leads it back
        // to the same place.
        file.name = name;
        if (ReadWhole(name, file.bytes)) {
            files.push_back(std::move(file));
        }
    }
    return files;
}

std::string ImportTarget(const std::string& name) {
    // Both separators count, so "old\ZYOU.POD" gives "ZYOU.POD". Folder parts such as "../" never
    // reach the result, and a name ending in a separator leaves nothing and matches no file.
    const size_t slash = name.find_last_of("/\\");
    const std::string own = slash == std::string::npos ? name : name.substr(slash + 1);
    const std::string lower = Lower(own);
    if (lower == PLAYER_NAME_FILE) {
        return PLAYER_NAME_FILE;
    }
    for (const Difficulty& difficulty : DIFFICULTIES) {
        if (lower == difficulty.rankFile) {
            return difficulty.rankFile;
        }
    }
    if (EndsWith(lower, ".krp") && IsPlainReplayName(own)) {
        return std::string(REPLAY_FOLDER) + "/" + own;
    }
    return "";
}

bool CheckImportedFile(const std::string& target, const std::vector<uint8_t>& bytes,
                       std::string& why) {
    if (target == PLAYER_NAME_FILE) {
        return CheckNameFile(bytes, why);
    }
    if (EndsWith(target, ".krp")) {
        return CheckReplayFile(bytes, why);
    }
    return CheckRankFile(bytes, why);
}

bool ImportPlayerFiles(const std::vector<ArchiveFile>& files, std::string& message) {
    std::vector<ArchiveFile> plan;
    for (const ArchiveFile& file : files) {
        const std::string named = "「" + file.name + "」";
        const std::string target = ImportTarget(file.name);
        std::string why;
        if (target.empty()) {
            why =
                "ケリモⅡのファイルではありません（名前はkrm.ini、zyou.pod、tyuu.pod、syo.pod、"
                "リプレイは英数字の名前の.krpです）。";
        } else if (std::any_of(plan.begin(), plan.end(),
                               [&](const ArchiveFile& other) { return other.name == target; })) {
            why = "同じファイルが二つあります。";
        } else {
            // The result is not looked at: a filled `why` is what marks a refusal below, so a
            // check that fails has to set it.
            CheckImportedFile(target, file.bytes, why);
        }
        if (!why.empty()) {
            message = named + "は読み込めません：" + why + "何も変えていません。";
            return false;
        }
        // From here on `name` holds the target path, which the write pass uses directly.
        plan.push_back({target, file.bytes});
    }
    if (plan.empty()) {
        message = "読み込むファイルがありません。何も変えていません。";
        return false;
    }
    const bool anyReplay = std::any_of(plan.begin(), plan.end(), [](const ArchiveFile& file) {
        return EndsWith(file.name, ".krp");
    });
    // Made before the first write, so a failure here leaves no file to restore, and only when the
    // plan holds a replay.
    if (anyReplay && !MakeFolder(REPLAY_FOLDER)) {
        message = std::string("フォルダー「") + REPLAY_FOLDER + "」を作れませんでした：" +
                  LastFileProblem() + "。何も変えていません。";
        return false;
    }
    std::vector<Written> written;
    int32_t rankings = 0;
    int32_t replays = 0;
    for (const ArchiveFile& file : plan) {
        // The old content has to be read before WriteNewFile replaces it.
        Written before{file.name, false, {}};
        before.existed = ReadWhole(file.name, before.old);
        if (!WriteNewFile(file.name.c_str(), file.bytes.data(), file.bytes.size())) {
            // LastFileProblem() is read before Undo makes file calls of its own.
            message = "「" + file.name + "」を書き込めませんでした：" + LastFileProblem() +
                      "。何も変えていません。";
            Undo(written);
            return false;
        }
        // Recorded only after a successful write, so Undo does not touch the file that failed.
        written.push_back(std::move(before));
        // "krm.ini" adds to neither count; importing it alone reports 0 rankings and 0 replays.
        if (EndsWith(file.name, ".pod")) {
            ++rankings;
        } else if (EndsWith(file.name, ".krp")) {
            ++replays;
        }
    }
    message = "読み込みました：ランキング" + std::to_string(rankings) + "つ、リプレイ" +
              std::to_string(replays) + "つ。";
    return true;
}

bool ImportPlayerArchive(const uint8_t* bytes, size_t length, std::string& message) {
    std::vector<ArchiveFile> files;
    std::string problem;
    if (!ReadStoredZip(bytes, length, files, problem)) {
        message = "読み込めません：" + problem + "何も変えていません。";
        return false;
    }
    return ImportPlayerFiles(files, message);
}

NameJudgement JudgeName(const std::string& utf8, std::string& cp932) {
    if (!TableUtf8ToCp932(utf8, cp932)) {
        return NameJudgement::NOT_IN_CODE_PAGE;
    }
    // The text's own size is passed as the limit so that length cannot hide a worse fault. With 20
    // bytes, a control character among them gives NOT_NAME_CHARACTER; 20 plain letters pass here
    // and become TOO_LONG below.
    switch (CheckNameBytes(cp932.data(), cp932.size(), cp932.size())) {
        case NameCheck::FITS:
        case NameCheck::TOO_LONG:
            break;
        case NameCheck::BROKEN_CHARACTER:
            return NameJudgement::NOT_IN_CODE_PAGE;
        case NameCheck::CONTROL_CHARACTER:
            return NameJudgement::NOT_NAME_CHARACTER;
    }
    return cp932.size() > NAME_TEXT_MAX ? NameJudgement::TOO_LONG : NameJudgement::FITS;
}

std::string StoredNameUtf8() {
    char name[NAME_FIELD_SIZE] = {};
    LoadPlayerName(name);
    const std::string stored = name;
    size_t at = 0;
    // Grows the kept start by whole characters and stops at the first that breaks the rule, so a
    // two-byte character is not split. After 15 single bytes, a two-byte one would make 17, over
    // the 16 allowed, and 15 are kept.
    while (at < stored.size()) {
        const auto length = static_cast<size_t>(CharacterBytesAt(stored.c_str() + at));
        if (CheckNameBytes(stored.data(), at + length, NAME_TEXT_MAX) != NameCheck::FITS) {
            break;
        }
        at += length;
    }
    return TableCp932ToUtf8(stored.substr(0, at));
}

bool HasStoredName() {
    uint8_t byte = 0;
    size_t length = 0;
    // The byte and the length are thrown away; only whether the read succeeds matters.
    return ReadExistingFile(PLAYER_NAME_FILE, &byte, 1, length);
}

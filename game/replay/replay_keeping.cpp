/*
 * Stores a finished game's replay as the last game's file and, for a ranked game, also under a
 * name made from its difficulty, score and date. That name is the only link between a ranking row
 * and its replay: pruning works out the name for each row of the saved table and removes the files
 * that match none. CompleteReplayHeader has to run before KeepReplay, which takes the score and
 * date for the name from the header.
 */
#include "replay_keeping.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../difficulty.h"
#include "../files/game_files.h"
#include "../files/player_name.h"

namespace {

// Indexed by difficulty number. The names begin the file names, and pruning recognises files by
// them, so renaming one leaves the files already kept unmatched.
constexpr const char* DIFFICULTY_NAMES[DIFFICULTY_COUNT] = {"hard", "normal", "easy"};
constexpr const char* MONTHS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool Digits(const char* text, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

// "Www Mmm dd hh:mm:ss yyyy" as "yyyymmdd-hhmmss".
void CompactDate(const char* text, char (&out)[16]) {
    // Written first so that each early return below leaves a usable name part for text that does
    // not have the expected form.
    std::snprintf(out, sizeof out, "00000000-000000");
    if (std::strlen(text) < 24 || text[3] != ' ' || text[7] != ' ' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':' || text[19] != ' ') {
        return;
    }
    int month = 0;
    while (month < 12 && std::strncmp(text + 4, MONTHS[month], 3) != 0) {
        ++month;
    }
    if (month == 12 || !Digits(text + 8, 2) || !Digits(text + 11, 2) || !Digits(text + 14, 2) ||
        !Digits(text + 17, 2) || !Digits(text + 20, 4)) {
        return;
    }
    // The precisions cut fixed pieces out of the middle of the text. The month comes from its
    // place in MONTHS, so Mar at index 2 becomes 03, and the year in front makes names sort by
    // time.
    std::snprintf(out, sizeof out, "%.4s%02d%.2s-%.2s%.2s%.2s", text + 20, month + 1, text + 8,
                  text + 11, text + 14, text + 17);
}

// The replays of one difficulty whose rows are gone from its saved table.
struct Pruning {
    int32_t difficulty;
    const RankTable* table;
    std::vector<std::string> doomed;
};

void WeighForPruning(const char* fileName, void* context) {
    Pruning& pruning = *static_cast<Pruning*>(context);
    const std::string name = fileName;
    const std::string prefix = std::string(DIFFICULTY_NAMES[pruning.difficulty]) + "-";
    const std::string suffix = ".krp";
    // The size test must come before the suffix comparison: it keeps the subtraction from wrapping
    // and the suffix from overlapping the prefix.
    if (name.compare(0, prefix.size(), prefix) != 0 ||
        name.size() < prefix.size() + suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return;  // another difficulty's, the last game's, or not ours
    }
    const std::string path = std::string(REPLAY_FOLDER) + "/" + name;
    for (const RankEntry& row : pruning.table->rows) {
        char rowPath[REPLAY_PATH_SIZE];
        RankedReplayPath(pruning.difficulty, row.score, row.date, rowPath);
        if (path == rowPath) {
            return;
        }
    }
    pruning.doomed.push_back(path);
}

}  // namespace

void RankedReplayPath(int32_t difficulty, int32_t score, const char* dateText,
                      char (&path)[REPLAY_PATH_SIZE]) {
    const Difficulty* known = FindDifficulty(difficulty);
    const char* name = known != nullptr ? DIFFICULTY_NAMES[difficulty] : "unknown";
    // As the ranking row holds it.
    score = score > RANK_SCORE_HIGHEST ? RANK_SCORE_HIGHEST : score;
    score = score < RANK_SCORE_LOWEST ? RANK_SCORE_LOWEST : score;
    char date[16];
    CompactDate(dateText, date);
    std::snprintf(path, sizeof path, "%s/%s-%d-%s.krp", REPLAY_FOLDER, name,
                  static_cast<int>(score), date);
}

void CompleteReplayHeader(ReplayHeader& header, int32_t score, int32_t popped, const char* dateText,
                          const char* version) {
    header.score = score;
    header.popped = popped;
    char name[NAME_FIELD_SIZE] = {};
    ReadPlayerName(name);
    std::memcpy(header.name, name, sizeof header.name);
    std::memset(header.date, 0, sizeof header.date);
    // A date of 24 characters fills the field and leaves no terminator, so readers must copy it
    // into a larger buffer, as KeepReplay does.
    std::memcpy(header.date, dateText, std::min(std::strlen(dateText), sizeof header.date));
    std::memset(header.version, 0, sizeof header.version);
    std::memcpy(header.version, version, std::min(std::strlen(version), sizeof header.version));
}

bool KeepReplay(const Replay& replay, bool ranked, const RankTable* savedTable) {
    if (!MakeFolder(REPLAY_FOLDER)) {
        return false;
    }
    const std::vector<uint8_t> bytes = EncodeReplay(replay);
    if (!WriteNewFile(LAST_REPLAY_FILE, bytes.data(), bytes.size())) {
        return false;
    }
    const int32_t difficulty = replay.header.difficulty;
    if (ranked) {
        char date[REPLAY_DATE_SIZE + 1] = {};
        std::memcpy(date, replay.header.date, REPLAY_DATE_SIZE);
        char path[REPLAY_PATH_SIZE];
        RankedReplayPath(difficulty, replay.header.score, date, path);
        if (!WriteNewFile(path, bytes.data(), bytes.size())) {
            return false;
        }
    }
    // Runs after the ranked copy is written, so that copy goes too if the saved table has no row
    // for it. Without a table nothing is pruned.
    if (savedTable != nullptr && FindDifficulty(difficulty) != nullptr) {
        Pruning pruning{difficulty, savedTable, {}};
        ListFolder(REPLAY_FOLDER, WeighForPruning, &pruning);
        // Files are removed only once the listing is over, so the folder does not change under it.
        // A failed removal does not alter the result.
        for (const std::string& path : pruning.doomed) {
            RemoveFile(path.c_str());
        }
    }
    return true;
}

// Fuzz target: a ranking file of any content and any length, as LoadRankTable reads it. Besides
// crashes and out-of-bounds accesses (the sanitizers), it stops on any table that breaks the rules
// of a loaded table or does not store back to the bytes it came from; then a result is entered,
// with a score and count taken from the input, and the rules must still hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "files/rank_table.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// In memory every text ends within its stored width: the bytes past it are zero.
void RequireLoadedRules(const RankTable& table) {
    for (const RankEntry& row : table.rows) {
        Require(row.textColor == 0xFFFFFF || row.textColor == 0x0000FF);
        for (size_t i = RANK_NAME_WIDTH; i < sizeof row.name; ++i) {
            Require(row.name[i] == '\0');
        }
        for (size_t i = RANK_DATE_WIDTH; i < sizeof row.date; ++i) {
            Require(row.date[i] == '\0');
        }
        for (size_t i = RANK_SCORE_WIDTH; i < sizeof row.scoreText; ++i) {
            Require(row.scoreText[i] == '\0');
        }
        for (size_t i = RANK_POPPED_WIDTH; i < sizeof row.poppedText; ++i) {
            Require(row.poppedText[i] == '\0');
        }
        Require(row.score == ParseRankNumber(row.scoreText));
    }
}

int32_t Int32At(const uint8_t* data, size_t size, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) {
        value = value << 8 | (at + i < size ? data[at + i] : 0u);
    }
    return static_cast<int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RankTable table;
    DecodeRankTable(table, data, size);
    RequireLoadedRules(table);
    for (const RankEntry& row : table.rows) {
        Require(row.textColor == 0xFFFFFF);
    }

    // Stored again, the file's bytes come back; bytes it did not have are stored zeros.
    uint8_t stored[RANK_FILE_SIZE];
    EncodeRankTable(table, stored);
    for (size_t i = 0; i < RANK_FILE_SIZE; ++i) {
        const uint8_t wanted = i < size ? data[i] : static_cast<uint8_t>(0 - RANK_TEXT_OFFSET);
        Require(stored[i] == wanted);
    }

    // A result entered into whatever was loaded.
    const int32_t score = Int32At(data, size, 0);
    const int32_t place = FindRankPlace(table, score);
    Require(place >= 0 && place <= RANK_ROWS);
    for (int32_t r = 0; r < place && r < RANK_ROWS; ++r) {
        Require(table.rows[r].score >= score);
    }
    if (place < RANK_ROWS) {
        Require(table.rows[place].score < score);
    }
    char name[NAME_FIELD_SIZE] = {};
    for (size_t i = 0; i < NAME_TEXT_MAX && 8 + i < size; ++i) {
        name[i] = static_cast<char>(data[8 + i]);
    }
    EnterRankResult(table, place, name, "Sat Feb 01 09:05:03 2003", score, Int32At(data, size, 4));
    RequireLoadedRules(table);
    return 0;
}

/*
 * Converts ranking rows between their form in memory and the column-wise file, and places new
 * results. One list of field descriptions drives both decoding and encoding, so the two cannot
 * disagree about where a byte lies. A row's score is held twice: FindRankPlace compares the
 * number, while the file keeps only the text, so whatever changes one must change the other.
 */
#include "rank_table.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "../difficulty.h"
#include "../text_colors.h"
#include "game_files.h"

namespace {

// The subtraction is done in int and may go below zero; the outer cast wraps it modulo 256. 'A' is
// 0x41, 0x41 - 0x80 is -63, and that is stored as 0xC1.
uint8_t StoredByte(char plain) {
    return static_cast<uint8_t>(static_cast<uint8_t>(plain) - RANK_TEXT_OFFSET);
}

char PlainByte(uint8_t stored) {
    return static_cast<char>(static_cast<uint8_t>(stored + RANK_TEXT_OFFSET));
}

// One field of every row: where its block starts, its stored width, and where it lies in a row.
struct FieldBlock {
    size_t block;
    size_t width;
    size_t offsetInRow;
};

// Row r of a field starts at block + r * width, so the third date (r = 2) lies at 160 + 2 * 29 =
// 218. Each array in RankEntry must be longer than the width given here, or a full text would lose
// its NUL in memory.
constexpr FieldBlock FIELD_BLOCKS[4] = {
    {RANK_NAME_BLOCK, RANK_NAME_WIDTH, offsetof(RankEntry, name)},
    {RANK_DATE_BLOCK, RANK_DATE_WIDTH, offsetof(RankEntry, date)},
    {RANK_SCORE_BLOCK, RANK_SCORE_WIDTH, offsetof(RankEntry, scoreText)},
    {RANK_POPPED_BLOCK, RANK_POPPED_WIDTH, offsetof(RankEntry, poppedText)},
};

char* FieldOf(RankEntry& row, const FieldBlock& block) {
    return reinterpret_cast<char*>(&row) + block.offsetInRow;
}

const char* FieldOf(const RankEntry& row, const FieldBlock& block) {
    return reinterpret_cast<const char*>(&row) + block.offsetInRow;
}

bool IsBlank(char c) {
    // The blanks "%d" skips in the C locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int32_t Clamp(int32_t value, int32_t lowest, int32_t highest) {
    return value < lowest ? lowest : value > highest ? highest : value;
}

// Copies a text up to its NUL, at most maxLength bytes, and zeroes the rest of the field.
void CopyText(char* field, size_t fieldSize, const char* text, size_t maxLength) {
    // Encoding stores a field's whole width, so what an earlier, longer text left behind the new
    // NUL would reach the file if it were not cleared.
    std::memset(field, 0, fieldSize);
    for (size_t i = 0; i < maxLength && i + 1 < fieldSize && text[i] != '\0'; ++i) {
        field[i] = text[i];
    }
}

void FormatNumber(char* field, size_t fieldSize, int32_t value) {
    std::memset(field, 0, fieldSize);
    std::snprintf(field, fieldSize, "%d", value);
}

}  // namespace

void ResetRankTable(RankTable& table) {
    for (RankEntry& row : table.rows) {
        std::memset(&row, 0, sizeof row);
        row.score = 0;
        row.textColor = INK_WHITE;
    }
}

int32_t ParseRankNumber(const char* text) {
    size_t i = 0;
    while (IsBlank(text[i])) {
        ++i;
    }
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+') {
        ++i;
    }
    // Counted towards the sign's own end of the range, so that no step can overflow.
    const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
    // The cap is applied after every digit, so the next multiplication by ten stays far inside 64
    // bits. "-2147483649" is held at 2147483648 and comes out as INT32_MIN.
    int64_t magnitude = 0;
    for (; text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > limit) {
            magnitude = limit;
        }
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

void DecodeRankTable(RankTable& table, const uint8_t* bytes, size_t length) {
    ResetRankTable(table);
    for (const FieldBlock& block : FIELD_BLOCKS) {
        for (int32_t r = 0; r < RANK_ROWS; ++r) {
            char* field = FieldOf(table.rows[r], block);
            const size_t start = block.block + static_cast<size_t>(r) * block.width;
            // Ends with the input as well as with the field: what a short file does not reach
            // keeps the zeros from the reset. A text that fills its width needs no NUL added,
            // because the byte after it is still zero.
            for (size_t i = 0; i < block.width && start + i < length; ++i) {
                field[i] = PlainByte(bytes[start + i]);
            }
        }
    }
    for (RankEntry& row : table.rows) {
        row.score = ParseRankNumber(row.scoreText);
    }
}

void EncodeRankTable(const RankTable& table, uint8_t (&bytes)[RANK_FILE_SIZE]) {
    for (const FieldBlock& block : FIELD_BLOCKS) {
        for (int32_t r = 0; r < RANK_ROWS; ++r) {
            const char* field = FieldOf(table.rows[r], block);
            const size_t start = block.block + static_cast<size_t>(r) * block.width;
            for (size_t i = 0; i < block.width; ++i) {
                bytes[start + i] = StoredByte(field[i]);
            }
        }
    }
}

bool LoadRankTable(RankTable& table, int32_t difficulty) {
    // Done before either early return, so a caller gets ten empty rows even when the answer is
    // false.
    ResetRankTable(table);
    const Difficulty* rules = FindDifficulty(difficulty);
    if (rules == nullptr) {
        return false;
    }
    uint8_t bytes[RANK_FILE_SIZE];
    size_t length = 0;
    if (!ReadExistingFile(rules->rankFile, bytes, sizeof bytes, length)) {
        return false;
    }
    DecodeRankTable(table, bytes, length);
    return true;
}

bool SaveRankTable(const RankTable& table, int32_t difficulty) {
    const Difficulty* rules = FindDifficulty(difficulty);
    if (rules == nullptr) {
        return false;
    }
    uint8_t bytes[RANK_FILE_SIZE];
    EncodeRankTable(table, bytes);
    return ReplaceExistingFile(rules->rankFile, bytes, sizeof bytes);
}

int32_t FindRankPlace(const RankTable& table, int32_t score) {
    int32_t place = 0;
    // Relies on the rows standing in descending order. With scores 500, 300, 300 and 100, a new
    // 300 passes both ties and takes index 3. Empty rows count as 0, so a score of 0 does not
    // enter an empty table.
    while (place < RANK_ROWS && table.rows[place].score >= score) {
        ++place;
    }
    return place;
}

void EnterRankResult(RankTable& table, int32_t place, const char* name, const char* date,
                     int32_t score, int32_t popped) {
    if (place < 0 || place >= RANK_ROWS) {
        return;
    }
    // Works from the bottom up, so each row is copied before it is overwritten; from the top down,
    // the row at place would be repeated in all rows below. For place 7, row 8 goes to 9, then row
    // 7 to 8.
    for (int32_t r = RANK_ROWS - 1; r > place; --r) {
        table.rows[r] = table.rows[r - 1];
    }
    RankEntry& row = table.rows[place];
    CopyText(row.name, sizeof row.name, name, RANK_NAME_WIDTH);
    CopyText(row.date, sizeof row.date, date, RANK_DATE_WIDTH);
    const int32_t storedScore = Clamp(score, RANK_SCORE_LOWEST, RANK_SCORE_HIGHEST);
    FormatNumber(row.scoreText, sizeof row.scoreText, storedScore);
    FormatNumber(row.poppedText, sizeof row.poppedText,
                 Clamp(popped, RANK_POPPED_LOWEST, RANK_POPPED_HIGHEST));
    // The clamped value rather than the argument, so the number in memory equals what a later load
    // parses from the text.
    row.score = storedScore;
    row.textColor = INK_RED;
}

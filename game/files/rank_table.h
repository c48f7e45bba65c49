// The top ten of a difficulty in memory, and its ranking file (named in difficulty.h): ten rows
// stored field by field in four blocks of fixed-width texts, every byte
// shifted by RANK_TEXT_OFFSET.
#pragma once

#include <cstddef>
#include <cstdint>

#include "player_name.h"

constexpr int32_t RANK_ROWS = 10;

// Stored widths of the four fields; a text that fills its width has no NUL in the file.
constexpr size_t RANK_NAME_WIDTH = 16;
constexpr size_t RANK_DATE_WIDTH = 29;
constexpr size_t RANK_SCORE_WIDTH = 9;
constexpr size_t RANK_POPPED_WIDTH = 5;
// The four blocks, one after the other: all names, all dates, all scores, all counts.
constexpr size_t RANK_NAME_BLOCK = 0;
constexpr size_t RANK_DATE_BLOCK = RANK_NAME_BLOCK + RANK_ROWS * RANK_NAME_WIDTH;
constexpr size_t RANK_SCORE_BLOCK = RANK_DATE_BLOCK + RANK_ROWS * RANK_DATE_WIDTH;
constexpr size_t RANK_POPPED_BLOCK = RANK_SCORE_BLOCK + RANK_ROWS * RANK_SCORE_WIDTH;
constexpr size_t RANK_FILE_SIZE = RANK_POPPED_BLOCK + RANK_ROWS * RANK_POPPED_WIDTH;
static_assert(RANK_FILE_SIZE == 590, "ten rows of 16 + 29 + 9 + 5 bytes");

// Every byte of a ranking file is stored as (plain - RANK_TEXT_OFFSET) mod 256 and read back as
// (stored + RANK_TEXT_OFFSET) mod 256, so the names and scores do not show as plain text when the
// file is opened in an editor. 0x80 moves every ASCII byte out of the ASCII range, and it is half
// of 256, so storing and restoring are the same operation: a byte can never be shifted the wrong
// way. Players' files exist with this value: it can never change.
constexpr uint8_t RANK_TEXT_OFFSET = 0x80;

// One row. In memory every text is plain and NUL-terminated: the bytes beyond a field's stored
// width are always zero. textColor is never stored; a load makes every row white.
struct RankEntry {
    int32_t score;       // parsed from scoreText
    uint32_t textColor;  // 0x00BBGGRR
    char name[NAME_FIELD_SIZE];
    char date[40];
    char scoreText[RANK_SCORE_WIDTH + 1];
    char poppedText[RANK_POPPED_WIDTH + 1];
};

// Ten rows, best first: rows[0] is place 1.
struct RankTable {
    RankEntry rows[RANK_ROWS];
};

// Every row: score 0, white, all four texts empty (all bytes zero).
void ResetRankTable(RankTable& table);
// Resets the table, then reads the difficulty's ranking file if it exists and can be opened with
// no sharing. A short file fills as far as it goes. False (table reset) when it cannot be opened
// or the difficulty has no file.
bool LoadRankTable(RankTable& table, int32_t difficulty);
// Rewrites the difficulty's existing ranking file with all ten rows, all or nothing. False, with
// the file untouched, when it is missing, read-only or locked, or cannot be written whole.
bool SaveRankTable(const RankTable& table, int32_t difficulty);

// The byte-level core of the ranking file, on the stored bytes as they lie on disk.
// Resets the table, then fills it from the first length bytes (at most 590 are used) and parses
// every score. Any bytes at all give a table that keeps the in-memory invariant.
void DecodeRankTable(RankTable& table, const uint8_t* bytes, size_t length);
// The 590 stored bytes of the table.
void EncodeRankTable(const RankTable& table, uint8_t (&bytes)[RANK_FILE_SIZE]);

// A number text read as "%d" reads it: leading blanks skipped, an optional sign, the digits up to
// the first other character; 0 when there is no number. A value beyond the 32-bit range stays at
// the nearest end of it (no field of a ranking file is long enough to hold one).
int32_t ParseRankNumber(const char* text);

// The place a score takes: the index of the first row whose score is less than it (so a tie
// enters below the rows it ties with), or RANK_ROWS when it does not enter.
int32_t FindRankPlace(const RankTable& table, int32_t score);

// Scores and counts beyond what "%d" can write into their stored widths (9 and 5 characters) are
// entered at the nearest value that fits, so that no stored text is ever cut into a wrong number.
constexpr int32_t RANK_SCORE_HIGHEST = 999999999;
constexpr int32_t RANK_SCORE_LOWEST = -99999999;
constexpr int32_t RANK_POPPED_HIGHEST = 99999;
constexpr int32_t RANK_POPPED_LOWEST = -9999;

// Enters a result at place (0 to 9): the rows from place down move one place lower, the last one
// dropping out, and the row at place gets the name (up to its NUL, at most 16 bytes), the date,
// score and popped as "%d" texts (clamped to what fits), score as parsed back from its text, and
// red. Other places change nothing.
void EnterRankResult(RankTable& table, int32_t place, const char* name, const char* date,
                     int32_t score, int32_t popped);

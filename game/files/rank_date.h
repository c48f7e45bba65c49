// The date of a new ranking row: "Www Mmm dd hh:mm:ss yyyy", 24 characters, with English names
// whatever the system's language, e.g. "Sat Feb 01 09:05:03 2003".
#pragma once

#include <cstddef>

constexpr size_t RANK_DATE_LENGTH = 24;

// The parts of a local date and time, numbered as the C library's calendar numbers them.
struct DateFields {
    int year;     // e.g. 2003
    int month;    // 0 January … 11 December
    int day;      // day of the month, 1 … 31
    int weekday;  // 0 Sunday … 6 Saturday
    int hour;     // 0 … 23
    int minute;
    int second;  // 0 … 60, a leap second included
};

// Writes the 24 characters and a NUL. Every part is held to what its place can show (a year to
// 0 … 9999, an unknown weekday or month to the nearest name), so the text is always 24 characters.
void FormatRankDate(const DateFields& fields, char (&text)[RANK_DATE_LENGTH + 1]);

// The current local date and time in that form. An empty text when the clock cannot be read.
void CurrentRankDate(char (&text)[RANK_DATE_LENGTH + 1]);

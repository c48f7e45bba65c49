/*
 * Builds the date text by moving one write pointer through a fixed layout, each helper writing a
 * fixed count of characters and returning the position after them. Every part is clamped before it
 * is written, so the pointer ends at offset 24, where the NUL goes. The clock reading only gathers
 * the fields and hands them on.
 */
#include "rank_date.h"

#include <ctime>

namespace {

constexpr const char* WEEKDAYS[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* MONTHS[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int Clamp(int value, int lowest, int highest) {
    return value < lowest ? lowest : value > highest ? highest : value;
}

// Writes value in exactly digits places, with leading zeros.
char* PutNumber(char* out, int value, int digits) {
    // Filled from the right, since value % 10 yields the last digit first: 5 in two places writes
    // '5', then '0'. A negative value would give characters that are no digits, so callers clamp
    // first.
    for (int place = digits - 1; place >= 0; --place) {
        out[place] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return out + digits;
}

char* PutName(char* out, const char* name) {
    for (int i = 0; i < 3; ++i) {
        *out++ = name[i];
    }
    return out;
}

}  // namespace

void FormatRankDate(const DateFields& fields, char (&text)[RANK_DATE_LENGTH + 1]) {
    char* out = text;
    out = PutName(out, WEEKDAYS[Clamp(fields.weekday, 0, 6)]);
    *out++ = ' ';
    out = PutName(out, MONTHS[Clamp(fields.month, 0, 11)]);
    *out++ = ' ';
    out = PutNumber(out, Clamp(fields.day, 0, 99), 2);
    *out++ = ' ';
    out = PutNumber(out, Clamp(fields.hour, 0, 99), 2);
    *out++ = ':';
    out = PutNumber(out, Clamp(fields.minute, 0, 99), 2);
    *out++ = ':';
    out = PutNumber(out, Clamp(fields.second, 0, 99), 2);
    *out++ = ' ';
    out = PutNumber(out, Clamp(fields.year, 0, 9999), 4);
    *out = '\0';
}

void CurrentRankDate(char (&text)[RANK_DATE_LENGTH + 1]) {
    text[0] = '\0';
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (local == nullptr) {
        return;
    }
    DateFields fields{};
    // tm_year counts from 1900, so 2003 arrives as 103. Testing before adding keeps a huge year
    // from overflowing the int.
    fields.year = local->tm_year > 9999 ? 9999 : local->tm_year + 1900;
    fields.month = local->tm_mon;
    fields.day = local->tm_mday;
    fields.weekday = local->tm_wday;
    fields.hour = local->tm_hour;
    fields.minute = local->tm_min;
    fields.second = local->tm_sec;
    FormatRankDate(fields, text);
}

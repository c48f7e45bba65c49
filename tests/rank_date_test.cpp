// The date of a new ranking row: "Www Mmm dd hh:mm:ss yyyy", 24 characters, English names, two
// digits with a leading zero for the day and the time, whatever the system's language.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <ctime>
#include <string>

#include "files/rank_date.h"

namespace {

std::string Formatted(const DateFields& fields) {
    char text[RANK_DATE_LENGTH + 1];
    std::memset(text, 'x', sizeof text);
    FormatRankDate(fields, text);
    return std::string(text, strnlen(text, sizeof text));
}

// The C library's own English form of a local time, the same parts in the same order.
std::string LibraryForm(std::time_t when) {
    const std::string previous = std::setlocale(LC_TIME, nullptr);
    std::setlocale(LC_TIME, "C");
    char text[64];
    std::strftime(text, sizeof text, "%a %b %d %H:%M:%S %Y", std::localtime(&when));
    std::setlocale(LC_TIME, previous.c_str());
    return text;
}

}  // namespace

TEST(RankDate, TwentyFourCharactersInTheFixedForm) {
    struct Case {
        DateFields fields;  // year, month, day, weekday, hour, minute, second
        const char* text;
    };
    const Case cases[] = {
        {{2003, 1, 1, 6, 9, 5, 3}, "Sat Feb 01 09:05:03 2003"},
        {{1999, 11, 31, 5, 23, 59, 59}, "Fri Dec 31 23:59:59 1999"},
        {{2024, 0, 9, 2, 0, 0, 0}, "Tue Jan 09 00:00:00 2024"},
        {{2016, 11, 31, 6, 23, 59, 60}, "Sat Dec 31 23:59:60 2016"},  // a leap second
        // Parts beyond what their places can show are held to the nearest that fits.
        {{12345, 12, 32, 7, 24, 100, -1}, "Sat Dec 32 24:99:00 9999"},
        {{-5, -1, -3, -1, -1, -1, -1}, "Sun Jan 00 00:00:00 0000"},
        {{999, 0, 1, 0, 0, 0, 0}, "Sun Jan 01 00:00:00 0999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Formatted(c.fields), c.text);
    }
}

TEST(RankDate, EnglishNamesOfEveryWeekdayAndMonth) {
    const char* weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < 12; ++i) {
        const std::string text = Formatted({2000, i, 10, i % 7, 12, 30, 45});
        EXPECT_EQ(text, std::string(weekdays[i % 7]) + " " + months[i] + " 10 12:30:45 2000");
    }
}

TEST(RankDate, TheCurrentDateIsTheLocalTimeNow) {
    // Taken between two readings of the clock, so a second that ticks over in between is allowed.
    const std::time_t before = std::time(nullptr);
    char text[RANK_DATE_LENGTH + 1];
    CurrentRankDate(text);
    const std::time_t after = std::time(nullptr);
    const std::string got = text;
    EXPECT_EQ(got.size(), 24u);
    EXPECT_TRUE(got == LibraryForm(before) || got == LibraryForm(after))
        << got << " is neither " << LibraryForm(before) << " nor " << LibraryForm(after);
}

/*
 * Checks the conversion between calendar days and day numbers in both directions, and the fixed
 * text forms of dates and times of day.
 */
#include <gtest/gtest.h>

#include "Calendar.h"

namespace nachtwerk {
namespace {

// A day and its distance in days from 1 January 1970, negative for earlier days.
struct DayCase {
    CalendarDay day;
    long number;
};

TEST(Calendar, DayNumbersCountWholeDaysAcrossLeapYearsAndCenturies) {
    const DayCase cases[] = {
        {{1970, 1, 1}, 0},       {{1969, 12, 31}, -1},    {{2000, 2, 29}, 11016},
        {{2000, 3, 1}, 11017},   {{2024, 12, 31}, 20088}, {{2025, 1, 1}, 20089},
        {{2100, 3, 1}, 47541},   {{1900, 3, 1}, -25508},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(shortDateText(c.day));
        EXPECT_EQ(dayNumber(c.day), c.number);
        // The way back must give the same day, also for negative numbers: -1 is 31.12.1969.
        const CalendarDay back = dayFromNumber(c.number);
        EXPECT_EQ(back.year, c.day.year);
        EXPECT_EQ(back.month, c.day.month);
        EXPECT_EQ(back.day, c.day.day);
    }
    EXPECT_EQ(dayNumber({2100, 3, 1}) - dayNumber({2100, 2, 28}), 1);  // 2100 has no 29 February
}

TEST(Calendar, TextsHaveTheGermanFixedForms) {
    EXPECT_EQ(shortDateText({2025, 12, 24}), "24.12.2025");
    EXPECT_EQ(shortDateText({2026, 1, 5}), "05.01.2026");
    EXPECT_EQ(longTimeText(millisecondOfDay(18, 5, 9, 999)), "18:05:09");
    EXPECT_EQ(longTimeText(0), "00:00:00");
    // The last millisecond of the day still shows 23:59:59: fractions are cut off, not rounded up.
    EXPECT_EQ(longTimeText(millisecondsPerDay - 1), "23:59:59");
}

}  // namespace
}  // namespace nachtwerk

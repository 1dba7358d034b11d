/*
 * Converts between calendar days and day numbers by counting years from March in eras of 400
 * years, and writes dates and times as fixed-width text.
 */
#include "Calendar.h"

#include <cstdio>

namespace nachtwerk {

// Days from and to the proleptic Gregorian calendar, after H. Hinnant's
// civil-date algorithms: exact for every day, no time zone involved.
long dayNumber(const CalendarDay& day) {
    // January and February belong to the year before, which puts the leap day last.
    const long year = day.year - (day.month <= 2 ? 1 : 0);
    // Division truncates towards zero, so negative years are shifted first: -1 gives era -1, year
    // 399 of it.
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yearOfEra = year - era * 400;
    const long monthFromMarch = day.month > 2 ? day.month - 3 : day.month + 9;
    // Days before the month, counted from March: April is 1, and (153 + 2) / 5 = 31.
    const long dayOfYear = (153 * monthFromMarch + 2) / 5 + day.day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CalendarDay dayFromNumber(long number) {
    number += 719468;
    const long era = (number >= 0 ? number : number - 146096) / 146097;
    const long dayOfEra = number - era * 146097;
    const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts that month formula: day 30 gives 152 / 153 = 0, March; day 31 gives 157 / 153 = 1,
    // April.
    const long monthFromMarch = (5 * dayOfYear + 2) / 153;
    CalendarDay result;
    result.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    result.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    result.year = static_cast<int>(yearOfEra + era * 400 + (result.month <= 2 ? 1 : 0));
    return result;
}

std::string shortDateText(const CalendarDay& day) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", day.day, day.month, day.year);
    return text;
}

std::string longTimeText(int millisecondOfDay) {
    const int seconds = millisecondOfDay / 1000;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

}  // namespace nachtwerk

/*
 * Converts between local wall time and UTC milliseconds through mktime, which applies the
 * process's time zone.
 */
#include "LocalTimeZone.h"

#include <ctime>

namespace nachtwerk {

namespace {

std::tm localFields(const CalendarDay& day, int secondOfDay) {
    std::tm fields{};
    fields.tm_year = day.year - 1900;
    fields.tm_mon = day.month - 1;
    fields.tm_mday = day.day;
    fields.tm_hour = secondOfDay / 3600;
    // Second 65109 gives 18:05:09: 65109 / 60 is 1085, and 1085 % 60 is 5.
    fields.tm_min = secondOfDay / 60 % 60;
    fields.tm_sec = secondOfDay % 60;
    // Negative lets mktime work out whether summer time holds; 0 or 1 would assert it.
    fields.tm_isdst = -1;
    return fields;
}

}  // namespace

std::int64_t epochMilliseconds(const LocalDateTime& moment) {
    std::tm fields = localFields(moment.date, moment.millisecondOfDay / 1000);
    return static_cast<std::int64_t>(std::mktime(&fields)) * 1000 + moment.millisecondOfDay % 1000;
}

LocalDateTime localMoment(std::int64_t epochMilliseconds) { return localDateTimeAt(epochMilliseconds); }

bool shownByLocalClock(const CalendarDay& day, int hour, int minute) {
    std::tm fields = localFields(day, (hour * 60 + minute) * 60);
    const std::tm asked = fields;
    // mktime moves a skipped moment on by the skip and says so in the fields.
    if (std::mktime(&fields) == static_cast<std::time_t>(-1)) return false;
    // When 2:00 jumps to 3:00, 02:30 comes back as 03:30, so the hours differ and the answer is
    // false.
    return fields.tm_mday == asked.tm_mday && fields.tm_hour == asked.tm_hour && fields.tm_min == asked.tm_min;
}

}  // namespace nachtwerk

#pragma once

#include <cstdint>
#include <ctime>

namespace nachtwerk {

// A calendar day of the local time zone.
struct CalendarDay {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
};

// Local date and time of day, as the wall clock shows it.
struct LocalDateTime {
    CalendarDay date;
    int millisecondOfDay = 0;  // 0 .. 86'399'999
};

// The local date and time of a moment given in milliseconds since 1970 (UTC).
// localtime_r, unlike localtime and mktime, does not look at the zone file again.
inline LocalDateTime localDateTimeAt(std::int64_t wallEpochMs) {
    const std::time_t seconds = static_cast<std::time_t>(wallEpochMs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    LocalDateTime result;
    result.date = CalendarDay{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    result.millisecondOfDay =
        ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + static_cast<int>(wallEpochMs % 1000);
    return result;
}

// The local wall clock. Injected so that tests run in virtual time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime now() const = 0;
};

}  // namespace nachtwerk

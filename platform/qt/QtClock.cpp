#include "QtClock.h"

#include <ctime>

namespace nachtwerk {

namespace {

std::int64_t milliseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1000 + time.tv_nsec / 1'000'000;
}

}  // namespace

TimeReading QtClock::read() const {
    timespec monotonic{};
    timespec wall{};
    clock_gettime(CLOCK_MONOTONIC, &monotonic);
    clock_gettime(CLOCK_REALTIME, &wall);
    return {milliseconds(monotonic), milliseconds(wall)};
}

LocalDateTime QtClock::localAt(std::int64_t wallEpochMs) const {
    const std::time_t seconds = static_cast<std::time_t>(wallEpochMs / 1000);
    std::tm local{};
    // localtime_r, unlike localtime and mktime, does not look at the zone file again.
    localtime_r(&seconds, &local);
    LocalDateTime result;
    result.date = CalendarDay{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    result.millisecondOfDay =
        ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + static_cast<int>(wallEpochMs % 1000);
    return result;
}

}  // namespace nachtwerk

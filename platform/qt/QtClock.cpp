/*
 * Reads the monotonic and the wall clock one right after the other, and leaves local time to
 * localDateTimeAt.
 */
#include "QtClock.h"

#include <ctime>

namespace nachtwerk {

namespace {

// Cuts off what is below a millisecond: 5 s and 1,999,999 ns give 5001.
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

LocalDateTime QtClock::localAt(std::int64_t wallEpochMs) const { return localDateTimeAt(wallEpochMs); }

}  // namespace nachtwerk

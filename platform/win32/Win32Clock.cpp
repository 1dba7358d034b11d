/*
 * Reads the tick count and the wall clock together and turns a wall time back into local date and
 * time of day. Wall times are milliseconds since 1970 in UTC; FILETIME's own count is used only
 * inside the conversions.
 */
#include "Win32Clock.h"

#include <windows.h>

namespace nachtwerk {

namespace {

// FILETIME counts 100 ns from 1601; the epoch of 1970 lies this many milliseconds later.
constexpr std::int64_t epochFromFileTimeMs = 11'644'473'600'000LL;

std::int64_t fileTimeMs(const FILETIME& time) {
    ULARGE_INTEGER value;
    value.LowPart = time.dwLowDateTime;
    value.HighPart = time.dwHighDateTime;
    // 10,000 steps of 100 ns make a millisecond; the rest is cut off.
    return static_cast<std::int64_t>(value.QuadPart / 10'000);
}

}  // namespace

TimeReading Win32Clock::read() const {
    FILETIME wall;
    GetSystemTimeAsFileTime(&wall);
    return {static_cast<std::int64_t>(GetTickCount64()), fileTimeMs(wall) - epochFromFileTimeMs};
}

LocalDateTime Win32Clock::localAt(std::int64_t wallEpochMs) const {
    ULARGE_INTEGER value;
    // The inverse of read(): 0 gives the FILETIME of 1 January 1970. A time before 1601 would make
    // the sum negative and wrap in the unsigned type.
    value.QuadPart = static_cast<ULONGLONG>(wallEpochMs + epochFromFileTimeMs) * 10'000;
    const FILETIME utcTime{value.LowPart, value.HighPart};
    SYSTEMTIME utc;
    SYSTEMTIME local;
    FileTimeToSystemTime(&utcTime, &utc);
    // The zone's rules for that moment, summer time included.
    SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
    LocalDateTime result;
    result.date = CalendarDay{local.wYear, local.wMonth, local.wDay};
    // 13:05:07.250 gives ((13 * 60 + 5) * 60 + 7) * 1000 + 250 = 47107250.
    result.millisecondOfDay = ((local.wHour * 60 + local.wMinute) * 60 + local.wSecond) * 1000 + local.wMilliseconds;
    return result;
}

}  // namespace nachtwerk

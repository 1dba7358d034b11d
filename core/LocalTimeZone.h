#pragma once

#include <cstdint>

#include "Clock.h"

namespace nachtwerk {

// The local wall clock against real time, in the process's time zone: how far
// apart two moments lie, and which moments the clock skips when summer time begins.

// Milliseconds since 1970 (UTC) of a local moment; a skipped moment counts as
// the one the same time after the skip.
std::int64_t epochMilliseconds(const LocalDateTime& moment);
LocalDateTime localMoment(std::int64_t epochMilliseconds);
// Whether the local clock shows this minute on that day at all.
bool shownByLocalClock(const CalendarDay& day, int hour, int minute);

}  // namespace nachtwerk

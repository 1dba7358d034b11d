#pragma once

#include <string>

#include "Clock.h"

namespace nachtwerk {

// Days since 1970-01-01; whole days compare as plain numbers.
long dayNumber(const CalendarDay& day);
CalendarDay dayFromNumber(long number);

// "24.12.2025": the short date form, fixed German whatever the locale.
std::string shortDateText(const CalendarDay& day);
// "18:05:09": the long time form; hour and minute sit at fixed places.
std::string longTimeText(int millisecondOfDay);

constexpr int millisecondsPerDay = 86'400'000;
constexpr int millisecondOfDay(int hour, int minute, int second = 0, int millisecond = 0) {
    return ((hour * 60 + minute) * 60 + second) * 1000 + millisecond;
}

}  // namespace nachtwerk

#pragma once

#include <cstdint>
#include <string>

#include "Choices.h"
#include "Clock.h"

namespace nachtwerk {

// The notice on the desktop before a power action, as the view is to show it.
struct Notice {
    // Raised with every notice to be sent; the view sends when it changes.
    std::uint64_t revision = 0;
    // False once the notice is to leave the screen (stop, firing, postponing).
    bool shown = false;
    std::string text;  // "Der Computer wird um 23:30 Uhr ausgeschaltet."
};

// Which notices before the moment are still to come: 5 and 1 minutes before.
// A notice whose time lies at or before the arming is never sent.
class NoticePlan {
public:
    static constexpr int fiveMinutes = 5;
    static constexpr int oneMinute = 1;

    // Every notice that lies ahead of a moment this many milliseconds from now.
    void plan(std::int64_t millisecondsToMoment);
    void clear();
    // The notice due now (its minutes before the moment), or 0; each comes once.
    // When both are due at once only the later one is, so no stale notice shows.
    int takeDue(std::int64_t millisecondsToMoment);

private:
    bool fiveMinutesAhead_ = false;
    bool oneMinuteAhead_ = false;
};

// Only the power actions get notices; the alarm and the program need none.
bool hasNotices(ExpiryAction action);
// "Der Computer wird um 23:30 Uhr ausgeschaltet."
std::string noticeText(ExpiryAction action, const LocalDateTime& moment);

}  // namespace nachtwerk

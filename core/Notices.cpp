/*
 * Keeps track of which notices before a power action are still due, and words them. plan marks
 * those that lie ahead, takeDue uses the marks up as the remaining time shrinks, and clear drops
 * them.
 */
#include "Notices.h"

#include <cstdio>


namespace nachtwerk {

namespace {

constexpr std::int64_t minuteMs = 60'000;

}  // namespace

void NoticePlan::plan(std::int64_t millisecondsToMoment) {
    // Strictly more: armed exactly 300,000 ms ahead, only the one-minute notice is planned.
    fiveMinutesAhead_ = millisecondsToMoment > fiveMinutes * minuteMs;
    oneMinuteAhead_ = millisecondsToMoment > oneMinute * minuteMs;
}

void NoticePlan::clear() { fiveMinutesAhead_ = oneMinuteAhead_ = false; }

int NoticePlan::takeDue(std::int64_t millisecondsToMoment) {
    if (millisecondsToMoment <= 0) return 0;
    // Tested first: if the time left jumps from six minutes to 40 seconds, this returns 1 and
    // clear drops the five-minute mark too.
    if (oneMinuteAhead_ && millisecondsToMoment <= oneMinute * minuteMs) {
        clear();
        return oneMinute;
    }
    if (fiveMinutesAhead_ && millisecondsToMoment <= fiveMinutes * minuteMs) {
        fiveMinutesAhead_ = false;
        return fiveMinutes;
    }
    return 0;
}

bool hasNotices(ExpiryAction action) {
    return action == ExpiryAction::Ausschalten || action == ExpiryAction::Standby ||
           action == ExpiryAction::Ruhezustand;
}

// The modulo wraps midnight: 23:59:40 is 86,380,000 ms, rounds to minute 1440 and shows as 00:00.
std::string noticeText(ExpiryAction action, const LocalDateTime& moment) {
    // The moment to the nearest minute, as the clock will show it then.
    const int minuteOfDay = (moment.millisecondOfDay + 30'000) / 60'000 % (24 * 60);
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d:%02d", minuteOfDay / 60, minuteOfDay % 60);
    const std::string at = std::string("Der Computer wird um ") + clock + " Uhr ";
    switch (action) {
        case ExpiryAction::Ausschalten:
            return at + "ausgeschaltet.";
        case ExpiryAction::Standby:
            return at + "in den Standby-Modus versetzt.";
        case ExpiryAction::Ruhezustand:
            return at + "in den Ruhezustand versetzt.";
        case ExpiryAction::Wecker:
        case ExpiryAction::Programm:
            break;
    }
    return {};
}

}  // namespace nachtwerk

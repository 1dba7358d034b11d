#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Choices.h"
#include "Clock.h"

namespace nachtwerk {

// Values given from outside the window (the command line) for the schedule's
// fields; what is not given keeps what the window holds.
struct ScheduleRequest {
    std::optional<ExpiryAction> action;
    // The alarm sound or the program to start, as a full path.
    std::optional<std::string> file;
    std::optional<ScheduleMode> mode;
    std::optional<int> countdownMinutes;
    std::optional<CalendarDay> day;
    std::optional<int> hour;
    std::optional<int> minute;

    bool empty() const {
        return !action && !file && !mode && !countdownMinutes && !day && !hour && !minute;
    }
};

// What an armed schedule will do, and when.
struct PendingSchedule {
    bool armed = false;
    ScheduleMode mode = ScheduleMode::Zeit;
    ExpiryAction action = ExpiryAction::Wecker;
    LocalDateTime moment;
    std::int64_t millisecondsLeft = 0;
};

}  // namespace nachtwerk

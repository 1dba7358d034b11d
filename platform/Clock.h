#pragma once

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

// The local wall clock. Injected so that tests run in virtual time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime now() const = 0;
};

}  // namespace nachtwerk

#pragma once

#include <cstdint>
#include <optional>

#include "Clock.h"
#include "TickSchedule.h"

namespace nachtwerk {

// The wall clock of the local time zone, to the millisecond. Read from the
// kernel and turned into local time with the zone glibc holds, so that a
// reading costs no look at the zone file (the zone is re-read by
// LocalZoneFollower when it changes). The timer service holds it at the
// moment a tick stands for while the tick runs: one reading per wake.
class QtClock : public Clock {
public:
    LocalDateTime now() const override;

    // The monotonic and the wall clock, read together.
    virtual TimeReading read() const;

    void hold(std::int64_t wallEpochMs);
    std::optional<LocalDateTime> held() const { return held_; }
    void restore(std::optional<LocalDateTime> held) { held_ = held; }

private:
    std::optional<LocalDateTime> held_;
};

// The local date and time of a wall moment.
LocalDateTime localDateTime(std::int64_t wallEpochMs);

}  // namespace nachtwerk

#pragma once

#include <cstdint>
#include <optional>

#include "Clock.h"
#include "TickSchedule.h"

namespace nachtwerk {

// A system's wall clock that its timer service holds at the moment a tick
// stands for while the tick runs: the local time is read once per wake, and a
// tick that waited runs as at its moment.
class HoldableClock : public Clock {
public:
    LocalDateTime now() const override { return held_ ? *held_ : localAt(read().wallEpochMs); }

    // The monotonic and the wall clock, read together.
    virtual TimeReading read() const = 0;
    // The local date and time of a wall moment.
    virtual LocalDateTime localAt(std::int64_t wallEpochMs) const = 0;

    void hold(std::int64_t wallEpochMs) { held_ = localAt(wallEpochMs); }
    std::optional<LocalDateTime> held() const { return held_; }
    void restore(std::optional<LocalDateTime> held) { held_ = held; }

private:
    std::optional<LocalDateTime> held_;
};

}  // namespace nachtwerk

#pragma once

#include "HoldableClock.h"

namespace nachtwerk {

// The wall clock of the local time zone, to the millisecond. Read from the
// kernel and turned into local time with the zone glibc holds, so that a
// reading costs no look at the zone file (LocalZoneFollower has the zone read
// anew when it changes).
class QtClock : public HoldableClock {
public:
    TimeReading read() const override;
    LocalDateTime localAt(std::int64_t wallEpochMs) const override;
};

}  // namespace nachtwerk

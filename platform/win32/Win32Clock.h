#pragma once

#include "HoldableClock.h"

namespace nachtwerk {

// The local clock of the system, in the system's time zone.
class Win32Clock : public HoldableClock {
public:
    TimeReading read() const override;
    LocalDateTime localAt(std::int64_t wallEpochMs) const override;
};

}  // namespace nachtwerk

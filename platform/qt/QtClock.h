#pragma once

#include "Clock.h"

namespace nachtwerk {

// The wall clock of the local time zone, to the millisecond.
class QtClock : public Clock {
public:
    LocalDateTime now() const override;
};

}  // namespace nachtwerk

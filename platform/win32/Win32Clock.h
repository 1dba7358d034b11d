#pragma once

#include "Clock.h"

namespace nachtwerk {

// The local clock of the system (GetLocalTime), in the system's time zone.
class Win32Clock : public Clock {
public:
    LocalDateTime now() const override;
};

}  // namespace nachtwerk

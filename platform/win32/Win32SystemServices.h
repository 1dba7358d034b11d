#pragma once

#include "Clock.h"
#include "ProgramLocation.h"
#include "Screen.h"

namespace nachtwerk {

// The local clock of the system (GetLocalTime), in the system's time zone.
class Win32Clock : public Clock {
public:
    LocalDateTime now() const override;
};

// The primary monitor's size in pixels at 96 DPI, the unit in which the
// core lays out and centres the warning window.
class Win32Screen : public Screen {
public:
    ScreenSize primaryScreenSize() const override;
};

// The running executable's full path (GetModuleFileName), in UTF-8.
class Win32ProgramLocation : public ProgramLocation {
public:
    std::string executablePath() const override;
};

}  // namespace nachtwerk

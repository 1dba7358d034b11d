#pragma once

#include "Screen.h"

namespace nachtwerk {

// The primary monitor's size in pixels at 96 DPI, the unit in which the
// core lays out and centres the warning window.
class Win32Screen : public Screen {
public:
    ScreenSize primaryScreenSize() const override;
};

}  // namespace nachtwerk

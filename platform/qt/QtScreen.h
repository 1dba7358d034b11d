#pragma once

#include "Screen.h"

namespace nachtwerk {

// The primary screen's whole size, panels included.
class QtScreen : public Screen {
public:
    ScreenSize primaryScreenSize() const override;
};

}  // namespace nachtwerk

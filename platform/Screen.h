#pragma once

namespace nachtwerk {

struct ScreenSize {
    int width = 0;
    int height = 0;
};

// The whole primary display, not the work area beside the panels.
class Screen {
public:
    virtual ~Screen() = default;
    virtual ScreenSize primaryScreenSize() const = 0;
};

}  // namespace nachtwerk

#pragma once

#include <array>

namespace nachtwerk {

class TMainForm;

struct TrayMenuEntry {
    const char* caption;  // UTF-8
    void (TMainForm::*handler)();
};

// The tray icon's menu from top to bottom: plain entries, with no default
// item, no shortcuts and no pictures, always enabled. A chosen entry's
// handler runs once the menu has closed.
extern const std::array<TrayMenuEntry, 4> trayMenu;

}  // namespace nachtwerk

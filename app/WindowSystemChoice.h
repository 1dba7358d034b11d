#pragma once

namespace nachtwerk {

// In a Wayland session the program's windows go through XWayland, unless
// the user chose a Qt platform (QT_QPA_PLATFORM): Wayland lets no client
// centre its window or keep it above the others, while GNOME Shell and KWin
// honour both for X11 windows, so only there is the warning window sure to be
// seen. Where there is no XWayland, Qt falls back to Wayland.
//
// Created before the QApplication and destroyed after its construction,
// so that programs the schedule starts inherit the session's own choice.
class WindowSystemChoice {
public:
    WindowSystemChoice();
    ~WindowSystemChoice();
    WindowSystemChoice(const WindowSystemChoice&) = delete;
    WindowSystemChoice& operator=(const WindowSystemChoice&) = delete;

private:
    bool chosen_ = false;
};

}  // namespace nachtwerk

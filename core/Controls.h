#pragma once

#include <cstdint>
#include <string>

#include "Clock.h"

namespace nachtwerk {

// The windows' simple controls as plain values; the view copies them to widgets.

class RadioButton {
public:
    RadioButton(std::string caption, std::string hint) : caption(std::move(caption)), hint(std::move(hint)) {}

    std::string caption;
    std::string hint;
    bool visible = true;
    // Changed only through its RadioGroup, so that the click rule holds.
    bool chosen() const { return chosen_; }

private:
    friend class RadioGroup;
    bool chosen_ = false;
};

struct Label {
    std::string caption;
    bool visible = true;
};

struct GroupBox {
    std::string caption;
    bool visible = true;
};

struct ProgressBar {
    int minimum = 0;
    int maximum = 60;
    int position = 0;
};

struct DateField {
    CalendarDay day;
    bool visible = true;
};

// The alarm sound: the file name exactly as stored.
struct WavePlayer {
    std::string fileName;
};

// The one file dialog's values, kept for the whole run.
struct OpenDialogState {
    std::string filter;
    std::string fileName;
};

// A window's shown flag, its title, and requests the view carries out on the real window.
struct WindowState {
    bool visible = false;
    // Raised each time the window is to come to the front and become active.
    std::uint64_t activationRequests = 0;
    std::string caption;
};

}  // namespace nachtwerk

#pragma once

#include <string>

namespace nachtwerk {

// Modal message boxes. Each call returns when the user has confirmed;
// the event loop (and so the timers) goes on while the box is open.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Error sign and one OK button.
    virtual void showError(const std::string& title, const std::string& text) = 0;
    // The program's own checks: a plain box with one OK button.
    virtual void showMessage(const std::string& title, const std::string& text) = 0;
    // Closes the boxes open now, newest first, as if confirmed.
    virtual void cancelOpen() = 0;
};

}  // namespace nachtwerk

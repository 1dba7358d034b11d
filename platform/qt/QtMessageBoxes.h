#pragma once

#include "MessageBoxes.h"

namespace nachtwerk {

// Modal boxes run by exec(): the event loop, and so the timers, go on while one is open.
class QtMessageBoxes : public MessageBoxes {
public:
    void showError(const std::string& title, const std::string& text) override;
    void showMessage(const std::string& title, const std::string& text) override;
};

}  // namespace nachtwerk

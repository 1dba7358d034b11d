#pragma once

#include <QMessageBox>
#include <functional>
#include <vector>

#include "MessageBoxes.h"

namespace nachtwerk {

// Modal boxes run by exec(): the event loop, and so the timers, go on while one is open.
class QtMessageBoxes : public MessageBoxes {
public:
    // beforeShowing runs before each box is made (Qt's own texts may be read then).
    explicit QtMessageBoxes(std::function<void()> beforeShowing = {});

    void showError(const std::string& title, const std::string& text) override;
    void showMessage(const std::string& title, const std::string& text) override;
    void cancelOpen() override;

private:
    void show(QMessageBox::Icon icon, const std::string& title, const std::string& text);

    std::function<void()> beforeShowing_;
    // Boxes open over one another, the newest last.
    std::vector<QMessageBox*> open_;
};

}  // namespace nachtwerk

#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "MessageBoxes.h"
#include "OpenedDialog.h"

namespace nachtwerk {

// Message boxes by MessageBox, owned by the main window: while one is open
// only the main window waits for it; the warning window and its "Abbrechen"
// stay usable, and the timers tick on in the box's message loop.
class Win32MessageBoxes : public MessageBoxes {
public:
    // The owner is looked up at each box: the windows are created after the first load.
    void setOwner(std::function<HWND()> owner) { owner_ = std::move(owner); }

    void showError(const std::string& title, const std::string& text) override;
    void showMessage(const std::string& title, const std::string& text) override;
    void cancelOpen() override;

private:
    void show(const std::string& title, const std::string& text, UINT icon);

    std::function<HWND()> owner_;
    // Boxes open over one another, the newest last.
    std::vector<const OpenedDialog*> open_;
};

}  // namespace nachtwerk

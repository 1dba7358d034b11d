#include "ProgramWindows.h"

namespace nachtwerk {

ProgramWindows::ProgramWindows(Nachtwerk& program, std::function<void()> afterEvent)
    : mainWindow(program, afterEvent), warningWindow(program, afterEvent), program_(program),
      afterEvent_(std::move(afterEvent)) {}

AboutWindow& ProgramWindows::aboutWindow() {
    if (!aboutWindow_) aboutWindow_ = std::make_unique<AboutWindow>(program_, afterEvent_);
    return *aboutWindow_;
}

void ProgramWindows::sync() {
    mainWindow.sync();
    const WindowState& about = program_.AboutBox.window;
    if (aboutWindow_ || about.visible || about.activationRequests != 0) aboutWindow().sync();
    warningWindow.sync();
}

}  // namespace nachtwerk

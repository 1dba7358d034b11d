#include "ProgramWindows.h"

#include <QTimer>

namespace nachtwerk {

namespace {

// After the arming, once the main window has gone.
constexpr int prepareWarningAfterMs = 1000;

}  // namespace

// mainWindow is declared first and so built first: it copies afterEvent before the move empties
// it.
ProgramWindows::ProgramWindows(Nachtwerk& program, std::function<void()> afterEvent)
    : mainWindow(program, afterEvent), program_(program), afterEvent_(std::move(afterEvent)) {}

AboutWindow& ProgramWindows::aboutWindow() {
    if (!aboutWindow_) aboutWindow_ = std::make_unique<AboutWindow>(program_, afterEvent_);
    return *aboutWindow_;
}

WarningWindow& ProgramWindows::warningWindow() {
    if (!warningWindow_) warningWindow_ = std::make_unique<WarningWindow>(program_, afterEvent_);
    return *warningWindow_;
}

void ProgramWindows::sync() {
    mainWindow.sync();
    const WindowState& about = program_.AboutBox.window;
    if (aboutWindow_ || about.visible || about.activationRequests != 0) aboutWindow().sync();
    const WindowState& warning = program_.EndeForm.window;
    if (!warningWindow_ && program_.MainForm.armed() && !warning.visible) {
        QTimer::singleShot(prepareWarningAfterMs, &warningWindow(), &WarningWindow::prepare);
    }
    if (warningWindow_ || warning.visible || warning.activationRequests != 0) warningWindow().sync();
}

}  // namespace nachtwerk

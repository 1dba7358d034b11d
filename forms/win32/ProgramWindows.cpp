#include "ProgramWindows.h"

namespace nachtwerk {

ProgramWindows::ProgramWindows(Nachtwerk& program)
    : program_(program),
      events_(program, [this] { sync(); }),
      mainWindow(program, events_),
      aboutWindow(program, events_),
      warningWindow(program, events_),
      trayIcon(program, events_) {
    mainWindow.followTray(trayIcon);
}

void ProgramWindows::sync() {
    if (ended_) return;
    if (program_.MainForm.closeRequested) {
        end();
        return;
    }
    mainWindow.sync();
    aboutWindow.sync();
    warningWindow.sync();
    trayIcon.sync();
}

void ProgramWindows::end() {
    // Quitting is immediate, whatever window or dialog is open: no timer tick
    // or input reaches the core any more, so no action runs after it.
    ended_ = true;
    events_.switchOff();
    trayIcon.remove();
    for (HWND window : {warningWindow.hwnd(), aboutWindow.hwnd(), mainWindow.hwnd()}) ShowWindow(window, SW_HIDE);
    PostQuitMessage(0);
}

bool ProgramWindows::translateDialogMessage(MSG& message) {
    for (HWND window : {warningWindow.hwnd(), aboutWindow.hwnd(), mainWindow.hwnd()}) {
        if (window != nullptr && IsWindowVisible(window) && IsDialogMessageW(window, &message)) return true;
    }
    return false;
}

}  // namespace nachtwerk

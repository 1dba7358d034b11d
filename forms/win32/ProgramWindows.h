#pragma once

#include <windows.h>

#include "AboutWindow.h"
#include "CoreEvents.h"
#include "MainWindow.h"
#include "Nachtwerk.h"
#include "TrayIconView.h"
#include "WarningWindow.h"

namespace nachtwerk {

// The program's windows and its tray icon over the core, created in start-up
// order. After every event that reached the core each of them shows the new
// state; when the core asks to end, the program ends at once: nothing more
// reaches the core, the icon leaves the notification area, the loop ends.
class ProgramWindows {
public:
    explicit ProgramWindows(Nachtwerk& program);

    // Runs one event through the core's dispatcher, then shows the state.
    CoreEvents& events() { return events_; }
    // Brings every window and the icon up to the core's state.
    void sync();
    // The dialog keys (Tab, the arrows, Enter, Esc) of the window the message is for.
    bool translateDialogMessage(MSG& message);
    // Owner of the message boxes and the file dialog.
    HWND dialogOwner() const { return mainWindow.hwnd(); }

private:
    void end();

    Nachtwerk& program_;
    CoreEvents events_;
    bool ended_ = false;

public:
    MainWindow mainWindow;
    AboutWindow aboutWindow;
    WarningWindow warningWindow;
    TrayIconView trayIcon;
};

}  // namespace nachtwerk

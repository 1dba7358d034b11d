#pragma once

#include <functional>

#include "AboutWindow.h"
#include "MainWindow.h"
#include "Nachtwerk.h"
#include "WarningWindow.h"

namespace nachtwerk {

// The program's three windows over the core, created in start-up order.
// afterEvent runs after every event a window passes to the core; start-up
// points it at sync() of every view, the tray icon's included.
class ProgramWindows {
public:
    ProgramWindows(Nachtwerk& program, std::function<void()> afterEvent);

    // Brings every window up to the core's state.
    void sync();

    MainWindow mainWindow;
    AboutWindow aboutWindow;
    WarningWindow warningWindow;
};

}  // namespace nachtwerk

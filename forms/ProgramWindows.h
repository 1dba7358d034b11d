#pragma once

#include <functional>
#include <memory>

#include "AboutWindow.h"
#include "MainWindow.h"
#include "Nachtwerk.h"
#include "WarningWindow.h"

namespace nachtwerk {

// The program's three windows over the core. The main window is created
// first; the warning window once a schedule is armed, so that it exists
// before the schedule can fire, and is prepared for its first warning a
// moment later, at rest; the about window only when it is first asked for.
// Most runs never show either, and a program that waits unarmed holds
// neither. afterEvent runs after every event a window passes to the core;
// start-up points it at sync() of every view, the tray icon's included.
class ProgramWindows {
public:
    ProgramWindows(Nachtwerk& program, std::function<void()> afterEvent);

    // Brings every window up to the core's state.
    void sync();

    AboutWindow& aboutWindow();
    WarningWindow& warningWindow();

    MainWindow mainWindow;

private:
    Nachtwerk& program_;
    std::function<void()> afterEvent_;
    std::unique_ptr<WarningWindow> warningWindow_;
    std::unique_ptr<AboutWindow> aboutWindow_;
};

}  // namespace nachtwerk

#pragma once

#include <string>

#include "TrayPresence.h"

namespace nachtwerk {

class TMainForm;

enum class Placement { Hidden, Shown, Minimised };

// How the main window is to be after an event; the front end applies it.
struct MainWindowLook {
    // The tool window that hides into the tray; else the plain window with a
    // task bar entry and a minimise box.
    bool intoTray = true;
    Placement placement = Placement::Hidden;
    std::string title;
};

// The main window's placement and title, from the core's state and the tray.
// Where a tray can bring the window back, hiding it hides it. Where none
// can, the window is never hidden into nothing: it is minimised to the task
// bar instead, and an armed schedule's tooltip becomes its title. Before
// start-up has shown it, the window is not hidden but not there yet.
class MainWindowPlacement {
public:
    // tray is null where the window follows no tray (it then hides as into one).
    // The tray is asked anew as the window goes, and while it waits minimised
    // for want of a tray (at least every clock tick), since a tray may come or
    // go unseen.
    MainWindowLook decide(const TMainForm& form, TrayPresence* tray);

private:
    bool shownOnce_ = false;
    bool shownVisible_ = false;
};

}  // namespace nachtwerk

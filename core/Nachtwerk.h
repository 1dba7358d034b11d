#pragma once

#include <functional>

#include "AboutBox.h"
#include "Commands.h"
#include "EndeForm.h"
#include "EventDispatcher.h"
#include "MainForm.h"
#include "Services.h"

namespace nachtwerk {

// The program's three windows, created in start-up order: the main window
// (whose creation loads the settings), the about window, the warning window.
class Nachtwerk {
public:
    // whenBuilt runs once the windows exist, before the settings are first
    // loaded: a box of that load runs a loop of its own, in which commands
    // can already reach the program.
    explicit Nachtwerk(const Services& services, const std::function<void(Nachtwerk&)>& whenBuilt = {});

    // Shows the main window; the view calls it just before the event loop.
    // A schedule armed by a command during a start-up box keeps it hidden.
    void start();

    // Runs one event through the error dispatcher; once the program is ending,
    // events that were already on their way are dropped. Ticks that waited
    // come first; afterwards the wake follows whatever the event changed (an
    // edited day or minute, another action), and the timers learn which
    // ticks may wait.
    void dispatch(const std::function<void()>& event);
    // The same for a command from outside that tells its own errors to its caller.
    void runCommand(const std::function<void()>& command);

    const Services services;
    EventDispatcher dispatcher;
    TMainForm MainForm;
    TAboutBox AboutBox;
    TEndeForm EndeForm;
};

}  // namespace nachtwerk

#pragma once

#include "AlarmPlayer.h"
#include "Clock.h"
#include "FileDialog.h"
#include "MessageBoxes.h"
#include "Opener.h"
#include "PowerService.h"
#include "ProgramLocation.h"
#include "Screen.h"
#include "TimerService.h"
#include "WakeService.h"

namespace nachtwerk {

// Everything the core asks of the system, handed to the windows at creation.
struct Services {
    Clock& clock;
    TimerService& timers;
    MessageBoxes& messageBoxes;
    FileDialog& fileDialog;
    Screen& screen;
    ProgramLocation& programLocation;
    PowerService& power;
    AlarmPlayer& alarm;
    Opener& opener;
    WakeService& wake;
};

}  // namespace nachtwerk

#pragma once

#include <string>

#include "DesktopOpener.h"
#include "HelperWakeService.h"
#include "LogindPowerService.h"
#include "ProgramLocation.h"
#include "PulseAlarmPlayer.h"

namespace nachtwerk {

// The Linux services behind the actions and the about window's links, in
// one piece for start-up: power through logind on the system bus, the alarm
// through the sound server, programs and addresses through the desktop, the
// wake from standby through the wake helper.
// Needs a QGuiApplication (the opener) and lives inside its lifetime.
class LinuxServices {
public:
    // The alarm's bare sound names are looked up beside the executable first.
    explicit LinuxServices(const ProgramLocation& location);

    LogindPowerService power;
    PulseAlarmPlayer alarm;
    DesktopOpener opener;
    HelperWakeService wake;

    static std::string folderOf(const std::string& executablePath);
};

}  // namespace nachtwerk

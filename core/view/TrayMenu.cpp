#include "TrayMenu.h"

#include "MainForm.h"

namespace nachtwerk {

const std::array<TrayMenuEntry, 4> trayMenu{{
    {"\xC3\x96" "ffnen", &TMainForm::trayOpenClick},
    {"Start", &TMainForm::trayStartClick},
    {"Stop", &TMainForm::trayStopClick},
    {"Beenden", &TMainForm::startClick},
}};

}  // namespace nachtwerk

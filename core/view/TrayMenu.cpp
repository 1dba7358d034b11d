#include "TrayMenu.h"

#include "MainForm.h"

namespace nachtwerk {

const std::array<TrayMenuEntry, 4> trayMenu{{
    {"\xC3\x96" "ffnen", &TMainForm::ffnen1Click},
    {"Start", &TMainForm::btOKClick},
    {"Stop", &TMainForm::btStopClick},
    {"Beenden", &TMainForm::startClick},
}};

}  // namespace nachtwerk

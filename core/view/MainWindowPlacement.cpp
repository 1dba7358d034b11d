#include "MainWindowPlacement.h"

#include "MainForm.h"
#include "TimeLeftText.h"

namespace nachtwerk {

MainWindowLook MainWindowPlacement::decide(const TMainForm& form, TrayPresence* tray) {
    const bool visible = form.window.visible;
    if (tray != nullptr && !visible && (shownVisible_ || !tray->available())) tray->ask();
    shownVisible_ = visible;
    if (visible) shownOnce_ = true;

    MainWindowLook look;
    look.intoTray = tray == nullptr || tray->available();
    if (visible) {
        look.placement = Placement::Shown;
    } else {
        look.placement = !look.intoTray && shownOnce_ ? Placement::Minimised : Placement::Hidden;
    }
    const std::string timeLeft = look.intoTray ? std::string() : timeLeftText(form);
    look.title = timeLeft.empty() ? form.window.caption : timeLeft;
    return look;
}

}  // namespace nachtwerk

#include "Nachtwerk.h"

namespace nachtwerk {

Nachtwerk::Nachtwerk(const Services& services, const std::function<void(Nachtwerk&)>& whenBuilt)
    : services(services),
      dispatcher(services.messageBoxes, programTitle(services.programLocation.executablePath())),
      MainForm(this->services),
      AboutBox(this->services),
      EndeForm(this->services, MainForm) {
    // The other two windows' creation does nothing but set up their values,
    // so creating the main window fully here keeps the start-up order. An
    // error ends the main window's creation, is shown, and start-up goes on.
    MainForm.setAboutBox(AboutBox);
    MainForm.setEndeForm(EndeForm);
    if (whenBuilt) whenBuilt(*this);
    MainForm.inStartupLoad = true;
    dispatch([this] { MainForm.FormCreate(); });
    MainForm.inStartupLoad = false;
}

void Nachtwerk::dispatch(const std::function<void()>& event) {
    runCommand([this, &event] { dispatcher.dispatch(event); });
}

void Nachtwerk::runCommand(const std::function<void()>& command) {
    if (MainForm.closeRequested) return;
    services.timers.catchUp();
    if (MainForm.closeRequested) return;
    command();
    if (MainForm.closeRequested) return;
    dispatcher.dispatch([this] {
        MainForm.followWake();
        MainForm.planTickHolds();
    });
    // A tick that waited for the window to be shown comes now, before the window shows.
    services.timers.catchUp();
}

void Nachtwerk::start() {
    if (MainForm.armed()) return;
    MainForm.window.visible = true;
    ++MainForm.window.activationRequests;
    MainForm.planTickHolds();
}

}  // namespace nachtwerk

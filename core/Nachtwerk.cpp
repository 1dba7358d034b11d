#include "Nachtwerk.h"

namespace nachtwerk {

Nachtwerk::Nachtwerk(const Services& services)
    : services(services),
      dispatcher(services.messageBoxes, programTitle(services.programLocation.executablePath())),
      MainForm(this->services),
      AboutBox(this->services),
      EndeForm(this->services, MainForm) {
    // The other two windows' creation does nothing but set up their values,
    // so creating the main window fully here keeps the start-up order. An
    // error ends the main window's creation, is shown, and start-up goes on.
    dispatch([this] { MainForm.FormCreate(); });
    MainForm.setAboutBox(AboutBox);
    MainForm.setEndeForm(EndeForm);
}

void Nachtwerk::start() {
    MainForm.window.visible = true;
    ++MainForm.window.activationRequests;
}

}  // namespace nachtwerk

/*
 * Holds the state of the about window and hands clicks on its two links to the opener service. The
 * link addresses are worked out once, in the constructor, from the program's own path. They use
 * the constructor's parameter because services_ is declared last and is initialised after them.
 */
#include "AboutBox.h"

namespace nachtwerk {

TAboutBox::TAboutBox(const Services& services)
    : Memo1("Vielen Dank, dass Sie dieses \n"
            "Programm testen und nutzen. \n"
            "Ich w\xC3\xBCrde mich \xC3\xBC" "ber \n"
            "Anregungen und \n"
            "Verbesserungsvorschl\xC3\xA4ge \n"
            "freuen. Die Nutzung dieses \n"
            "Programmes geschieht auf \n"
            "eigenes Risiko. "),
      Label1(readmeLink(services.programLocation.executablePath())),
      Label2(manualLink(services.programLocation.executablePath())),
      services_(services) {}

void TAboutBox::Show() {
    if (window.visible) return;
    window.visible = true;
    ++window.activationRequests;
}

void TAboutBox::Label1Click() { services_.opener.openAddress(Label1.address); }

void TAboutBox::Label2Click() { services_.opener.openAddress(Label2.address); }

void TAboutBox::OKButtonClick() { window.visible = false; }

}  // namespace nachtwerk

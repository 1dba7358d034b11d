/*
 * Keeps the about window's state and text as plain values and passes clicks on its links to the
 * opener service.
 */
#include "AboutBox.h"

namespace nachtwerk {

const char* const homePageAddress = "https://nachtwerk.example.org/";
const char* const contactAddress = "nachtwerk@example.org";

// The literal is split before "ber" because b and e would otherwise be read as further hex digits.
TAboutBox::TAboutBox(const Services& services)
    : Memo1("Vielen Dank, dass Sie dieses \n"
            "Programm testen und nutzen. \n"
            "Ich w\xC3\xBCrde mich \xC3\xBC" "ber \n"
            "Anregungen und \n"
            "Verbesserungsvorschl\xC3\xA4ge \n"
            "freuen. Die Nutzung dieses \n"
            "Programmes geschieht auf \n"
            "eigenes Risiko. "),
      services_(services) {}

void TAboutBox::Show() {
    // A window already shown is left alone, so no second activation request is raised.
    if (window.visible) return;
    window.visible = true;
    ++window.activationRequests;
}

void TAboutBox::Label1Click() { services_.opener.openAddress(homePageAddress); }

void TAboutBox::Label2Click() {
    services_.opener.openAddress(std::string("mailto:") + contactAddress + "?subject=Nachtwerk");
}

void TAboutBox::OKButtonClick() { window.visible = false; }

}  // namespace nachtwerk

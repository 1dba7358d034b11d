#include "AboutBox.h"

// Placeholder until the about window is built.
namespace nachtwerk {
const char* const homePageAddress = "";
const char* const contactAddress = "";
TAboutBox::TAboutBox(const Services& services) : services_(services) {}
void TAboutBox::Show() { window.visible = true; }
void TAboutBox::Label1Click() {}
void TAboutBox::Label2Click() {}
void TAboutBox::OKButtonClick() { window.visible = false; }
}  // namespace nachtwerk

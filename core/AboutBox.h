#pragma once

#include <string>

#include "Controls.h"
#include "Services.h"

namespace nachtwerk {

// The project's home page and contact address, defined once.
extern const char* const homePageAddress;
extern const char* const contactAddress;

// The about window: logo, thank-you text, two links and OK.
class TAboutBox {
public:
    explicit TAboutBox(const Services& services);

    WindowState window;  // caption "Info"
    std::string Memo1;   // the thank-you text, editable by the user

    void Show();
    void Label1Click();
    void Label2Click();
    void OKButtonClick();

private:
    const Services& services_;
};

}  // namespace nachtwerk

#pragma once

#include <string>

#include "Controls.h"
#include "ProgramDocuments.h"
#include "Services.h"

namespace nachtwerk {

// The about window: logo, thank-you text, two links and OK.
class TAboutBox {
public:
    explicit TAboutBox(const Services& services);

    WindowState window;  // caption "Info"
    std::string Memo1;   // the thank-you text, editable by the user
    // The two links: the README and the manual page.
    DocumentLink Label1;
    DocumentLink Label2;

    void Show();
    void Label1Click();
    void Label2Click();
    void OKButtonClick();

private:
    const Services& services_;
};

}  // namespace nachtwerk

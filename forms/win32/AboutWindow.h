#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "ControlColours.h"
#include "CoreEvents.h"
#include "GdiObjects.h"
#include "Nachtwerk.h"
#include "Panel.h"
#include "WindowBase.h"

namespace nachtwerk {

// The about window: logo, thank-you text, the two links and OK.
class AboutWindow : public WindowBase {
public:
    AboutWindow(Nachtwerk& program, CoreEvents& events);
    ~AboutWindow() override;

    void sync();

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void layOut(UINT dpi);
    void appear();
    void run(const std::function<void()>& event);

    // Both are references to objects that live elsewhere and must outlive the window.
    TAboutBox& form_;
    CoreEvents& events_;
    ControlColours colours_;
    // Held by pointer, so it can stay empty until the window that is to hold it exists.
    std::unique_ptr<Panel> Panel1_;
    OwnedFont normalFont_;
    OwnedFont linkFont_;
    OwnedIcon logo_;
    HWND ProgramIcon_ = nullptr;
    HWND credit_ = nullptr;
    HWND Label1_ = nullptr;
    HWND Label2_ = nullptr;
    HWND Memo1_ = nullptr;
    HWND OKButton_ = nullptr;
    std::string memoShown_;
    bool placed_ = false;
    bool syncing_ = false;
    std::uint64_t shownActivations_ = 0;
};

}  // namespace nachtwerk

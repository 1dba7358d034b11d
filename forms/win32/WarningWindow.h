#pragma once

#include <windows.h>

#include <cstdint>

#include "ControlColours.h"
#include "CoreEvents.h"
#include "GdiObjects.h"
#include "Nachtwerk.h"
#include "Tooltips.h"
#include "WindowBase.h"

namespace nachtwerk {

// The borderless warning window on top of all others: shows the core's
// TEndeForm. Every paint runs the core's paint handler, which centres the
// window and keeps the count going.
class WarningWindow : public WindowBase {
public:
    WarningWindow(Nachtwerk& program, CoreEvents& events);
    ~WarningWindow() override;

    void sync();

protected:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static LRESULT CALLBACK buttonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                            DWORD_PTR self);
    void layOut(UINT dpi);
    void paint();
    void cancel();

    Nachtwerk& program_;
    TEndeForm& form_;
    CoreEvents& events_;
    ControlColours colours_;
    OwnedFont normalFont_;
    OwnedFont versionFont_;
    OwnedFont actionFont_;
    OwnedFont secondsFont_;
    OwnedIcon logo_;
    OwnedIcon cancelPicture_;
    HWND Label1_ = nullptr;
    HWND Label2_ = nullptr;
    HWND sekunden_ = nullptr;
    HWND BitBtn1_ = nullptr;
    std::unique_ptr<Tooltips> tooltips_;
    UINT dpi_ = 96;
    bool syncing_ = false;
    std::uint64_t shownActivations_ = 0;
};

}  // namespace nachtwerk

#pragma once

#include <windows.h>

#include "Win32Clock.h"
#include "Win32WindowCalls.h"
#include "WakingTimerService.h"
#include "WindowBase.h"

namespace nachtwerk {

// The window timers on one SetTimer of a hidden window, delivered as WM_TIMER,
// so that they tick in every message loop, a message box's and a dialog's
// too. The window is a top-level one, never shown, so that it hears that the
// clock was set (WM_TIMECHANGE) or the machine resumed (WM_POWERBROADCAST),
// and the ticks that wait come at once.
class Win32TimerService : public WakingTimerService, private WindowBase {
public:
    explicit Win32TimerService(Win32Clock& clock, Win32WindowCalls calls = systemWindowCalls());

private:
    // Throws when the system starts no timer: a schedule must never look armed and not fire.
    void setWakeTimer(std::optional<std::int64_t> delayMs) override;
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace nachtwerk

#pragma once

#include <windows.h>

#include <functional>
#include <map>

#include "TimerService.h"
#include "WindowBase.h"

namespace nachtwerk {

// The window timers on SetTimer, delivered as WM_TIMER to a hidden window, so
// that they tick in every message loop, a message box's and a dialog's too.
class Win32TimerService : public TimerService, private WindowBase {
public:
    // Runs one tick; start-up sets it so that each tick goes through the
    // error dispatcher and the windows show the state afterwards.
    using TickRunner = std::function<void(const std::function<void()>& tick)>;

    explicit Win32TimerService(Win32WindowCalls calls = systemWindowCalls());

    void setTickRunner(TickRunner runner) { runner_ = std::move(runner); }

    TimerHandle add(std::function<void()> onTick) override;
    // Throws when the system starts no timer: a schedule must never look armed and not fire.
    void start(TimerHandle timer, int intervalMs) override;
    void stop(TimerHandle timer) override;
    void remove(TimerHandle timer) override;

private:
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    TickRunner runner_;
    TimerHandle nextHandle_ = 1;
    std::map<TimerHandle, std::function<void()>> timers_;
};

}  // namespace nachtwerk

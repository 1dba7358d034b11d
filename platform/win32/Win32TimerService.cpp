#include "Win32TimerService.h"

namespace nachtwerk {

Win32TimerService::Win32TimerService(Win32WindowCalls calls) : WindowBase(std::move(calls)) {
    create(L"NachtwerkTimers", 0, WS_POPUP, L"", HWND_MESSAGE, nullptr);
}

TimerService::TimerHandle Win32TimerService::add(std::function<void()> onTick) {
    const TimerHandle handle = nextHandle_++;
    timers_[handle] = std::move(onTick);
    return handle;
}

void Win32TimerService::start(TimerHandle timer, int intervalMs) {
    if (timers_.count(timer) == 0) return;
    // SetTimer on a running timer replaces it, so a new interval counts from now.
    if (calls().setTimer(hwnd(), static_cast<UINT_PTR>(timer), static_cast<UINT>(intervalMs > 0 ? intervalMs : 1)) ==
        0) {
        throw windowSystemFailure("Der Zeitgeber kann nicht gestartet werden", calls());
    }
}

void Win32TimerService::stop(TimerHandle timer) { KillTimer(hwnd(), static_cast<UINT_PTR>(timer)); }

void Win32TimerService::remove(TimerHandle timer) {
    stop(timer);
    timers_.erase(timer);
}

LRESULT Win32TimerService::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER) return defaultProcedure(message, wParam, lParam);
    const auto found = timers_.find(static_cast<TimerHandle>(wParam));
    if (found == timers_.end()) return 0;
    // A copy, since the tick may remove this very timer.
    const std::function<void()> onTick = found->second;
    if (runner_) {
        runner_(onTick);
    } else {
        onTick();
    }
    return 0;
}

}  // namespace nachtwerk

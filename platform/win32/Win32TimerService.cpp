#include "Win32TimerService.h"

#include <algorithm>
#include <stdexcept>

namespace nachtwerk {

namespace {

constexpr UINT_PTR wakeTimer = 1;

}  // namespace

Win32TimerService::Win32TimerService(Win32Clock& clock, Win32WindowCalls calls)
    : WakingTimerService(clock), WindowBase(std::move(calls)) {
    try {
        create(L"NachtwerkTimers", WS_EX_TOOLWINDOW, WS_POPUP, L"", nullptr, nullptr);
    } catch (const std::runtime_error&) {
        // Without a desktop (a service, a test without a display) a message-only
        // window still ticks; it hears no broadcasts.
        create(L"NachtwerkTimers", 0, WS_POPUP, L"", HWND_MESSAGE, nullptr);
    }
}

void Win32TimerService::setWakeTimer(std::optional<std::int64_t> delayMs) {
    if (!delayMs) {
        KillTimer(hwnd(), wakeTimer);
        return;
    }
    // SetTimer on a running timer replaces it.
    const std::int64_t delay = std::clamp<std::int64_t>(*delayMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    if (calls().setTimer(hwnd(), wakeTimer, static_cast<UINT>(delay)) == 0) {
        throw windowSystemFailure("Der Zeitgeber kann nicht gestartet werden", calls());
    }
}

LRESULT Win32TimerService::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            if (wParam == wakeTimer) {
                KillTimer(hwnd(), wakeTimer);
                wake();
            }
            return 0;
        case WM_TIMECHANGE:
            wallClockChanged();
            return 0;
        case WM_POWERBROADCAST:
            if (wParam == PBT_APMRESUMEAUTOMATIC || wParam == PBT_APMRESUMESUSPEND) wallClockChanged();
            return TRUE;
        default:
            return defaultProcedure(message, wParam, lParam);
    }
}

}  // namespace nachtwerk

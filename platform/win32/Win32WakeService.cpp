#include "Win32WakeService.h"

namespace nachtwerk {

namespace {

// Milliseconds from 1 January 1601 to 1 January 1970.
constexpr LONGLONG epochFrom1601Ms = 11'644'473'600'000LL;

}  // namespace

Win32WakeCalls systemWakeCalls() {
    Win32WakeCalls calls;
    calls.createWaitableTimer = [](SECURITY_ATTRIBUTES* attributes, BOOL manualReset, const wchar_t* name) {
        return CreateWaitableTimerW(attributes, manualReset, name);
    };
    calls.setWaitableTimer = [](HANDLE timer, const LARGE_INTEGER* due, LONG period, PTIMERAPCROUTINE completion,
                                void* argument, BOOL resume) {
        // A success leaves the last error as it was, unless the system cannot resume by the timer.
        SetLastError(ERROR_SUCCESS);
        return SetWaitableTimer(timer, due, period, completion, argument, resume);
    };
    calls.cancelWaitableTimer = [](HANDLE timer) { return CancelWaitableTimer(timer); };
    calls.closeHandle = [](HANDLE handle) { return CloseHandle(handle); };
    calls.setThreadExecutionState = [](EXECUTION_STATE state) { return SetThreadExecutionState(state); };
    calls.getLastError = [] { return GetLastError(); };
    return calls;
}

Win32WakeService::Win32WakeService(Win32WakeCalls calls) : calls_(std::move(calls)) {}

Win32WakeService::~Win32WakeService() {
    cancel();
    if (timer_) calls_.closeHandle(timer_);
}

LONGLONG Win32WakeService::fileTimeOf(std::int64_t utcMilliseconds) {
    return (utcMilliseconds + epochFrom1601Ms) * 10'000;
}

void Win32WakeService::wakeAt(std::int64_t utcMilliseconds, std::function<void()> refused) {
    // A new moment lies ahead: until it comes the computer may sleep again.
    letSleep();
    if (!timer_) timer_ = calls_.createWaitableTimer(nullptr, TRUE, nullptr);
    if (!timer_) {
        refused();
        return;
    }
    // A positive due time is absolute, in UTC.
    LARGE_INTEGER due;
    due.QuadPart = fileTimeOf(utcMilliseconds);
    const BOOL done = calls_.setWaitableTimer(timer_, &due, 0, nullptr, nullptr, TRUE);
    set_ = done != FALSE;
    // Set, but the computer cannot be woken by it: the system says so in the last error.
    const DWORD error = done ? calls_.getLastError() : ERROR_SUCCESS;
    if (!done || error == timerResumeIgnored || error == ERROR_NOT_SUPPORTED) refused();
}

void Win32WakeService::stayAwake() {
    if (stayingAwake_) return;
    stayingAwake_ = true;
    calls_.setThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED);
}

void Win32WakeService::cancel() {
    if (set_) calls_.cancelWaitableTimer(timer_);
    set_ = false;
    letSleep();
}

void Win32WakeService::letSleep() {
    if (!stayingAwake_) return;
    stayingAwake_ = false;
    calls_.setThreadExecutionState(ES_CONTINUOUS);
}

}  // namespace nachtwerk

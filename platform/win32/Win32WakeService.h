#pragma once

#include <windows.h>

#include <functional>

#include "WakeService.h"

namespace nachtwerk {

// The Win32 calls the wake service makes, replaceable so that a test sees
// each call with its exact arguments.
struct Win32WakeCalls {
    std::function<HANDLE(SECURITY_ATTRIBUTES* attributes, BOOL manualReset, const wchar_t* name)> createWaitableTimer;
    std::function<BOOL(HANDLE timer, const LARGE_INTEGER* dueTime, LONG period, PTIMERAPCROUTINE completion,
                       void* argument, BOOL resume)>
        setWaitableTimer;
    std::function<BOOL(HANDLE timer)> cancelWaitableTimer;
    std::function<BOOL(HANDLE handle)> closeHandle;
    std::function<EXECUTION_STATE(EXECUTION_STATE state)> setThreadExecutionState;
    std::function<DWORD()> getLastError;
};

// The calls of the running system.
Win32WakeCalls systemWakeCalls();

// Wakes the computer by a waitable timer set with resume, which any user may
// set: the system wakes from standby or hibernation at its due time. Once the
// moment has come, the user-interface thread asks the system to stay awake
// (an unattended wake would otherwise end in sleep again after a while)
// until the wake is cancelled. Lives on the user-interface thread.
class Win32WakeService : public WakeService {
public:
    explicit Win32WakeService(Win32WakeCalls calls = systemWakeCalls());
    ~Win32WakeService() override;
    Win32WakeService(const Win32WakeService&) = delete;
    Win32WakeService& operator=(const Win32WakeService&) = delete;

    void wakeAt(std::int64_t utcMilliseconds, std::function<void()> refused) override;
    void stayAwake() override;
    void cancel() override;

    // ERROR_TIMER_RESUME_IGNORED: the timer is set, but the computer cannot
    // resume by it (missing from mingw-w64's winerror.h).
    static constexpr DWORD timerResumeIgnored = 722;

    // The due time of a moment as Windows counts absolute times: 100-ns steps since 1601, in UTC.
    static LONGLONG fileTimeOf(std::int64_t utcMilliseconds);

private:
    void letSleep();

    Win32WakeCalls calls_;
    HANDLE timer_ = nullptr;
    bool set_ = false;
    bool stayingAwake_ = false;
};

}  // namespace nachtwerk

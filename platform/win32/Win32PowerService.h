#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "PowerService.h"

namespace nachtwerk {

// The Win32 calls the power service makes, replaceable so that a test sees
// each call with its exact arguments and nothing is ever switched off.
struct Win32PowerCalls {
    std::function<DWORD()> getCurrentProcessId;
    std::function<HANDLE(DWORD access, BOOL inheritHandle, DWORD processId)> openProcess;
    std::function<BOOL(HANDLE process, DWORD access, HANDLE* token)> openProcessToken;
    std::function<BOOL(const wchar_t* systemName, const wchar_t* name, LUID* luid)> lookupPrivilegeValue;
    std::function<BOOL(HANDLE token, BOOL disableAll, TOKEN_PRIVILEGES* newState, DWORD bufferLength,
                       TOKEN_PRIVILEGES* previousState, DWORD* returnLength)>
        adjustTokenPrivileges;
    std::function<BOOL(HANDLE handle)> closeHandle;
    std::function<BOOL(UINT flags, DWORD reason)> exitWindowsEx;
    std::function<BOOL(BOOL suspend, BOOL force)> setSystemPowerState;
    std::function<BOOLEAN()> isPwrSuspendAllowed;
    std::function<BOOLEAN()> isPwrHibernateAllowed;
    std::function<DWORD()> getLastError;
    // The system's own text for an error code (FormatMessage).
    std::function<std::string(DWORD error)> describeError;
};

// The calls of the running system.
Win32PowerCalls systemPowerCalls();

// Power off by ExitWindowsEx (EWX_POWEROFF | EWX_FORCE), standby and
// hibernation by SetSystemPowerState (forced), each after enabling the
// process's shutdown privilege anew. A refused request is told with the
// system's own message. Standby and hibernation return when the machine
// has woken up again, as SetSystemPowerState does.
class Win32PowerService : public PowerService {
public:
    explicit Win32PowerService(Win32PowerCalls calls = systemPowerCalls());

    // Standby and hibernation as the system allows them now; power off as the
    // account's right to shut the machine down allows it.
    void check(PowerAction action, std::function<void(PowerAvailability)> answer) override;
    void request(PowerAction action, std::function<void(const PowerOutcome&)> outcome) override;

private:
    enum class Privilege { Enabled, NotHeld, Failed };
    // Enables SeShutdownPrivilege for the own process; error holds the code of a failed step.
    Privilege enableShutdownPrivilege(DWORD& error);
    PowerOutcome failure(DWORD error) const;

    Win32PowerCalls calls_;
};

}  // namespace nachtwerk

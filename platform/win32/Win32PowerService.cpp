#include "Win32PowerService.h"

#include <powrprof.h>

#include "SystemMessage.h"

namespace nachtwerk {

namespace {

// The access the shutdown component asks for its own process: PROCESS_ALL_ACCESS
// as the older systems define it.
const DWORD processAllAccess = 0x1F0FFF;

// The reason the system records for the shutdown: planned, of no listed cause.
// Reason 0 would be logged as an unplanned shutdown of undefined cause.
const DWORD plannedShutdown = SHTDN_REASON_FLAG_PLANNED | SHTDN_REASON_MAJOR_OTHER | SHTDN_REASON_MINOR_OTHER;

}  // namespace

// Each entry forwards to the function of the same name, except describeError, which fetches the
// system's text for a code.
Win32PowerCalls systemPowerCalls() {
    Win32PowerCalls calls;
    calls.getCurrentProcessId = [] { return GetCurrentProcessId(); };
    calls.openProcess = [](DWORD access, BOOL inherit, DWORD id) { return OpenProcess(access, inherit, id); };
    calls.openProcessToken = [](HANDLE process, DWORD access, HANDLE* token) {
        return OpenProcessToken(process, access, token);
    };
    calls.lookupPrivilegeValue = [](const wchar_t* system, const wchar_t* name, LUID* luid) {
        return LookupPrivilegeValueW(system, name, luid);
    };
    calls.adjustTokenPrivileges = [](HANDLE token, BOOL disableAll, TOKEN_PRIVILEGES* newState, DWORD length,
                                     TOKEN_PRIVILEGES* previous, DWORD* returned) {
        return AdjustTokenPrivileges(token, disableAll, newState, length, previous, returned);
    };
    calls.closeHandle = [](HANDLE handle) { return CloseHandle(handle); };
    calls.exitWindowsEx = [](UINT flags, DWORD reason) { return ExitWindowsEx(flags, reason); };
    calls.setSystemPowerState = [](BOOL suspend, BOOL force) { return SetSystemPowerState(suspend, force); };
    calls.isPwrSuspendAllowed = [] { return IsPwrSuspendAllowed(); };
    calls.isPwrHibernateAllowed = [] { return IsPwrHibernateAllowed(); };
    calls.getLastError = [] { return GetLastError(); };
    calls.describeError = [](DWORD error) { return systemMessage(error); };
    return calls;
}

Win32PowerService::Win32PowerService(Win32PowerCalls calls) : calls_(std::move(calls)) {}

// Tells three cases apart: Enabled, NotHeld when the account lacks the right, and Failed when a
// step broke. Only Failed sets error. The privilege is not switched off again afterwards.
Win32PowerService::Privilege Win32PowerService::enableShutdownPrivilege(DWORD& error) {
    const HANDLE process = calls_.openProcess(processAllAccess, TRUE, calls_.getCurrentProcessId());
    HANDLE token = nullptr;
    const BOOL opened = calls_.openProcessToken(process, TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token);
    // Read before closeHandle, which may overwrite the thread's last error.
    if (!opened) error = calls_.getLastError();
    // The token has a handle of its own, so the process handle is no longer needed, whether or not
    // the opening succeeded.
    calls_.closeHandle(process);
    if (!opened) return Privilege::Failed;

    TOKEN_PRIVILEGES enabled{};
    enabled.PrivilegeCount = 1;
    enabled.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    // The LUID is looked up each time because its value is local to the running system and can
    // differ after a restart.
    if (!calls_.lookupPrivilegeValue(L"", L"SeShutdownPrivilege", &enabled.Privileges[0].Luid)) {
        error = calls_.getLastError();
        calls_.closeHandle(token);
        return Privilege::Failed;
    }
    TOKEN_PRIVILEGES previous{};
    DWORD previousLength = 0;
    if (!calls_.adjustTokenPrivileges(token, FALSE, &enabled, sizeof(previous), &previous, &previousLength)) {
        error = calls_.getLastError();
        calls_.closeHandle(token);
        return Privilege::Failed;
    }
    // The call succeeds also for an account without the right; it says so here.
    const bool notHeld = calls_.getLastError() == ERROR_NOT_ALL_ASSIGNED;
    // Closed only after the last error was read above, since that value is what separates NotHeld
    // from Enabled.
    calls_.closeHandle(token);
    return notHeld ? Privilege::NotHeld : Privilege::Enabled;
}

// Builds a failed outcome from an error code. The kind is chosen from a few known codes; the
// system's text goes along in every case, so a code that ends as Refused still carries its reason.
PowerOutcome Win32PowerService::failure(DWORD error) const {
    PowerOutcome outcome;
    outcome.failed = true;
    outcome.failure = error == ERROR_PRIVILEGE_NOT_HELD || error == ERROR_ACCESS_DENIED ? PowerFailure::NotPermitted
                      : error == ERROR_NOT_SUPPORTED                                    ? PowerFailure::NotAvailable
                                                                                        : PowerFailure::Refused;
    outcome.reason = calls_.describeError(error);
    return outcome;
}

void Win32PowerService::check(PowerAction action, std::function<void(PowerAvailability)> answer) {
    switch (action) {
    case PowerAction::PowerOff: {
        DWORD error = 0;
        // The privilege is really enabled here, not just queried. The error code is dropped, since
        // a failed step only means that the answer is Unknown.
        const Privilege privilege = enableShutdownPrivilege(error);
        answer(privilege == Privilege::Enabled   ? PowerAvailability::Yes
               : privilege == Privilege::NotHeld ? PowerAvailability::NotPermitted
                                                 : PowerAvailability::Unknown);
        return;
    }
    case PowerAction::Suspend:
        answer(calls_.isPwrSuspendAllowed() ? PowerAvailability::Yes : PowerAvailability::NotAvailable);
        return;
    case PowerAction::Hibernate:
        answer(calls_.isPwrHibernateAllowed() ? PowerAvailability::Yes : PowerAvailability::NotAvailable);
        return;
    }
}

void Win32PowerService::request(PowerAction action, std::function<void(const PowerOutcome&)> outcome) {
    // Enabled anew before every request; only a failed step stops it. An
    // account without the right goes on to a request that the system refuses.
    DWORD error = 0;
    if (enableShutdownPrivilege(error) == Privilege::Failed) {
        outcome(failure(error));
        return;
    }
    BOOL accepted = FALSE;
    switch (action) {
    case PowerAction::PowerOff:
        accepted = calls_.exitWindowsEx(EWX_POWEROFF | EWX_FORCE, plannedShutdown);
        break;
    case PowerAction::Suspend:
        accepted = calls_.setSystemPowerState(TRUE, TRUE);
        break;
    case PowerAction::Hibernate:
        accepted = calls_.setSystemPowerState(FALSE, TRUE);
        break;
    }
    outcome(accepted ? PowerOutcome{} : failure(calls_.getLastError()));
}

}  // namespace nachtwerk

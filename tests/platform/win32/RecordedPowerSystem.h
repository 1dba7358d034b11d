#pragma once

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "Win32PowerService.h"

namespace nachtwerk::testing {

// Handles the fake system hands out, told apart in the log.
inline const HANDLE processHandle = reinterpret_cast<HANDLE>(0x100);
inline const HANDLE tokenHandle = reinterpret_cast<HANDLE>(0x200);
inline const DWORD ownProcessId = 4242;
// LowPart 19 and HighPart 0, which the log shows as "19:0".
inline const LUID shutdownLuid{19, 0};

inline std::string handleName(HANDLE handle) {
    return handle == processHandle ? "process" : handle == tokenHandle ? "token" : "other";
}

// Cuts each wide character to a char, which keeps ASCII names such as SeShutdownPrivilege intact.
// A null pointer becomes "null" and so differs from an empty text.
inline std::string narrow(const wchar_t* text) { return text == nullptr ? "null" : std::string(text, text + wcslen(text)); }

// A system that records every call with its arguments and does nothing. Each
// step can be made to fail with an error code.
class RecordedPowerSystem {
public:
    RecordedPowerSystem() {
        calls.getCurrentProcessId = [this] {
            log.push_back("GetCurrentProcessId()");
            return ownProcessId;
        };
        calls.openProcess = [this](DWORD access, BOOL inherit, DWORD id) {
            log.push_back("OpenProcess(" + hex(access) + ", " + std::to_string(inherit) + ", " + std::to_string(id) + ")");
            return processHandle;
        };
        calls.openProcessToken = [this](HANDLE process, DWORD access, HANDLE* token) {
            log.push_back("OpenProcessToken(" + handleName(process) + ", " + hex(access) + ")");
            *token = tokenHandle;
            return succeeds("OpenProcessToken");
        };
        calls.lookupPrivilegeValue = [this](const wchar_t* system, const wchar_t* name, LUID* luid) {
            log.push_back("LookupPrivilegeValue(\"" + narrow(system) + "\", \"" + narrow(name) + "\")");
            *luid = shutdownLuid;
            return succeeds("LookupPrivilegeValue");
        };
        calls.adjustTokenPrivileges = [this](HANDLE token, BOOL disableAll, TOKEN_PRIVILEGES* state, DWORD length,
                                             TOKEN_PRIVILEGES* previous, DWORD* returned) {
            std::string privileges;
            for (DWORD i = 0; i < state->PrivilegeCount; ++i) {
                const LUID_AND_ATTRIBUTES& p = state->Privileges[i];
                privileges += "{" + std::to_string(p.Luid.LowPart) + ":" + std::to_string(p.Luid.HighPart) + ", " +
                              std::to_string(p.Attributes) + "}";
            }
            log.push_back("AdjustTokenPrivileges(" + handleName(token) + ", " + std::to_string(disableAll) + ", " +
                          privileges + ", " + std::to_string(length) + ", " + (previous ? "buffer" : "null") + ", " +
                          (returned ? "length" : "null") + ")");
            lastError = notHeld ? ERROR_NOT_ALL_ASSIGNED : ERROR_SUCCESS;
            return succeeds("AdjustTokenPrivileges");
        };
        calls.closeHandle = [this](HANDLE handle) {
            log.push_back("CloseHandle(" + handleName(handle) + ")");
            return TRUE;
        };
        calls.exitWindowsEx = [this](UINT flags, DWORD reason) {
            log.push_back("ExitWindowsEx(" + std::to_string(flags) + ", " + hex(reason) + ")");
            return succeeds("request");
        };
        calls.setSystemPowerState = [this](BOOL suspend, BOOL force) {
            log.push_back("SetSystemPowerState(" + std::to_string(suspend) + ", " + std::to_string(force) + ")");
            return succeeds("request");
        };
        calls.isPwrSuspendAllowed = [this] { return static_cast<BOOLEAN>(suspendAllowed); };
        calls.isPwrHibernateAllowed = [this] { return static_cast<BOOLEAN>(hibernateAllowed); };
        calls.getLastError = [this] { return lastError; };
        calls.describeError = [](DWORD error) { return "system message " + std::to_string(error); };
    }

    static std::string hex(DWORD value) {
        // A 32-bit value needs at most 11 characters: "0x", eight digits and the terminator.
        char text[16];
        std::snprintf(text, sizeof text, "0x%lX", static_cast<unsigned long>(value));
        return text;
    }

    // An empty failingStep matches no step, so everything succeeds by default. Success leaves
    // lastError as it was.
    BOOL succeeds(const std::string& step) {
        if (step != failingStep) return TRUE;
        lastError = failingError;
        return FALSE;
    }

    Win32PowerCalls calls;
    std::vector<std::string> log;
    std::string failingStep;  // "OpenProcessToken", "LookupPrivilegeValue", "AdjustTokenPrivileges", "request"
    DWORD failingError = 0;
    DWORD lastError = 0;
    bool notHeld = false;
    bool suspendAllowed = true;
    bool hibernateAllowed = true;
};

}  // namespace nachtwerk::testing

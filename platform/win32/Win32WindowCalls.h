#pragma once

#include <windows.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace nachtwerk {

// The Win32 calls that the program's windows and timers depend on,
// replaceable so that a test can make each of them fail.
struct Win32WindowCalls {
    std::function<ATOM(const WNDCLASSEXW& windowClass)> registerClass;
    std::function<HWND(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, HWND parent,
                       void* creationData)>
        createWindow;
    std::function<UINT_PTR(HWND window, UINT_PTR id, UINT intervalMs)> setTimer;
    std::function<BOOL(HWND window, int x, int y, int width, int height, UINT flags)> setWindowPos;
    // The DPI of one monitor (GetDpiForMonitor, effective DPI); empty where the
    // system has no such call (before Windows 8.1).
    std::function<HRESULT(HMONITOR monitor, UINT* dpi)> monitorDpi;
    // The DPI the session started with, for the whole screen.
    std::function<UINT()> sessionDpi;
    std::function<DWORD()> getLastError;
    // The system's own text for an error code (FormatMessage).
    std::function<std::string(DWORD error)> describeError;
};

// The calls of the running system.
Win32WindowCalls systemWindowCalls();

// What failed, with the system's reason: "Der Zeitgeber kann nicht gestartet
// werden: ...", for the event dispatcher to show.
std::runtime_error windowSystemFailure(const std::string& what, const Win32WindowCalls& calls);

}  // namespace nachtwerk

#include "Win32WindowCalls.h"

#include "SystemLibrary.h"
#include "SystemMessage.h"

namespace nachtwerk {

Win32WindowCalls systemWindowCalls() {
    Win32WindowCalls calls;
    calls.registerClass = [](const WNDCLASSEXW& windowClass) { return RegisterClassExW(&windowClass); };
    calls.createWindow = [](DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, HWND parent,
                            void* creationData) {
        return CreateWindowExW(exStyle, className, title, style, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, parent, nullptr,
                               GetModuleHandleW(nullptr), creationData);
    };
    calls.setTimer = [](HWND window, UINT_PTR id, UINT intervalMs) { return SetTimer(window, id, intervalMs, nullptr); };
    calls.setWindowPos = [](HWND window, int x, int y, int width, int height, UINT flags) {
        return SetWindowPos(window, nullptr, x, y, width, height, flags);
    };
    // Looked up, so that the program still starts on Windows 7.
    using MonitorDpiFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    const auto getDpiForMonitor = systemFunction<MonitorDpiFunction>(L"shcore.dll", "GetDpiForMonitor");
    if (getDpiForMonitor != nullptr) {
        calls.monitorDpi = [getDpiForMonitor](HMONITOR monitor, UINT* dpi) {
            UINT vertical = 0;
            return getDpiForMonitor(monitor, 0 /* MDT_EFFECTIVE_DPI */, dpi, &vertical);
        };
    }
    calls.sessionDpi = [] {
        HDC screen = GetDC(nullptr);
        const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
        ReleaseDC(nullptr, screen);
        return static_cast<UINT>(dpi > 0 ? dpi : 0);
    };
    calls.getLastError = [] { return GetLastError(); };
    calls.describeError = [](DWORD error) { return systemMessage(error); };
    return calls;
}

std::runtime_error windowSystemFailure(const std::string& what, const Win32WindowCalls& calls) {
    const DWORD error = calls.getLastError();
    const std::string reason = error != ERROR_SUCCESS ? calls.describeError(error) : std::string();
    return std::runtime_error(reason.empty() ? what : what + ": " + reason);
}

}  // namespace nachtwerk

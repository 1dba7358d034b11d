#include "Dpi.h"

namespace nachtwerk {

namespace {

// Calls of Windows 10 and later, looked up so that the program still starts on Windows 7.
template <typename Function>
Function user32Function(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

UINT deviceDpi(HWND window) {
    HDC dc = GetDC(window);
    const UINT dpi = static_cast<UINT>(GetDeviceCaps(dc, LOGPIXELSX));
    ReleaseDC(window, dc);
    return dpi > 0 ? dpi : baseDpi;
}

}  // namespace

UINT windowDpi(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = user32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    if (getDpiForWindow != nullptr && window != nullptr) {
        const UINT dpi = getDpiForWindow(window);
        if (dpi > 0) return dpi;
    }
    return deviceDpi(window);
}

UINT primaryMonitorDpi() {
    // The desktop window lies on the primary monitor.
    return deviceDpi(nullptr);
}

SIZE outerSize(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, UINT dpi) {
    RECT rect{0, 0, scaled(clientWidth, dpi), scaled(clientHeight, dpi)};
    using AdjustFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = user32Function<AdjustFunction>("AdjustWindowRectExForDpi");
    if (adjustForDpi != nullptr) {
        adjustForDpi(&rect, style, FALSE, exStyle, dpi);
    } else {
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    }
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

int smallIconSize(UINT dpi) {
    using MetricsFunction = int(WINAPI*)(int, UINT);
    static const auto metricsForDpi = user32Function<MetricsFunction>("GetSystemMetricsForDpi");
    if (metricsForDpi != nullptr) return metricsForDpi(SM_CXSMICON, dpi);
    return GetSystemMetrics(SM_CXSMICON);
}

}  // namespace nachtwerk

/*
 * Finds the DPI of a window or of the primary monitor and sizes windows and icons for it. Newer
 * system calls are tried first, each looked up once and kept; where one is absent, an older call
 * takes its place. The DPI functions fall back to baseDpi rather than return 0.
 */
#include "Dpi.h"

namespace nachtwerk {

namespace {

// Calls of Windows 10 and later, looked up so that the program still starts on Windows 7.
template <typename Function>
Function user32Function(const char* name) {
    // user32.dll must already be loaded, as GetModuleHandleW does not load it. The result is null
    // where the system lacks the function, so callers test it.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// For a null window GetDC gives the whole screen's context, so windowDpi(nullptr) yields the
// screen's DPI.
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

UINT primaryMonitorDpi(const Win32WindowCalls& calls) {
    if (calls.monitorDpi) {
        UINT dpi = 0;
        // The point 0,0 is the primary monitor's upper left corner.
        const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
        if (SUCCEEDED(calls.monitorDpi(primary, &dpi)) && dpi > 0) return dpi;
    }
    const UINT dpi = calls.sessionDpi ? calls.sessionDpi() : 0;
    return dpi > 0 ? dpi : baseDpi;
}

UINT followDpiChange(HWND window, WPARAM wParam, LPARAM lParam, const Win32WindowCalls& calls) {
    const auto& suggested = *reinterpret_cast<const RECT*>(lParam);
    // SetWindowPos wants a width and a height, the rectangle holds edges: left 100 and right 500
    // make a width of 400.
    calls.setWindowPos(window, suggested.left, suggested.top, suggested.right - suggested.left,
                       suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    const UINT dpi = HIWORD(wParam);
    return dpi > 0 ? dpi : baseDpi;
}

SIZE outerSize(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, UINT dpi) {
    // Only the client area is scaled here; the calls below add the frame. A width of 400 at 144
    // DPI becomes 600, and a frame of 8 on each side moves the edges to -8 and 608, so the outer
    // width is 616.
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
    // Here dpi has no influence: the system's one size is returned.
    return GetSystemMetrics(SM_CXSMICON);
}

}  // namespace nachtwerk

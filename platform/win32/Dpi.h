#pragma once

#include <windows.h>

#include "Win32WindowCalls.h"

namespace nachtwerk {

// The layout is given in pixels at 96 DPI; each window scales it to the DPI
// of the monitor it is on.
constexpr UINT baseDpi = 96;

UINT windowDpi(HWND window);
// The DPI of the primary monitor, where the warning window is centred and
// the task bar is: the monitor's own DPI where the system tells it, which can
// differ from the DPI the session started with.
UINT primaryMonitorDpi(const Win32WindowCalls& calls = systemWindowCalls());
// The new DPI of a WM_DPICHANGED; the window is moved into the rectangle that
// Windows suggests (on the new monitor, under the pointer while dragged).
UINT followDpiChange(HWND window, WPARAM wParam, LPARAM lParam, const Win32WindowCalls& calls);
inline int scaled(int pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(dpi), static_cast<int>(baseDpi)); }

// The outer size of a window whose client area has the given size at this DPI.
SIZE outerSize(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, UINT dpi);
// The small icon size (tray, title bar) at this DPI.
int smallIconSize(UINT dpi);

}  // namespace nachtwerk

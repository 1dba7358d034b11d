#pragma once

#include <windows.h>

namespace nachtwerk {

// The layout is given in pixels at 96 DPI; each window scales it to the DPI
// of the monitor it is on.
constexpr UINT baseDpi = 96;

UINT windowDpi(HWND window);
// The DPI of the primary monitor, where the warning window is centred.
UINT primaryMonitorDpi();
inline int scaled(int pixels, UINT dpi) { return MulDiv(pixels, static_cast<int>(dpi), static_cast<int>(baseDpi)); }

// The outer size of a window whose client area has the given size at this DPI.
SIZE outerSize(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, UINT dpi);
// The small icon size (tray, title bar) at this DPI.
int smallIconSize(UINT dpi);

}  // namespace nachtwerk

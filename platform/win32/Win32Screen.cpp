#include "Win32Screen.h"

#include <windows.h>

#include "Dpi.h"

namespace nachtwerk {

ScreenSize Win32Screen::primaryScreenSize() const {
    const UINT dpi = primaryMonitorDpi();
    return ScreenSize{MulDiv(GetSystemMetrics(SM_CXSCREEN), static_cast<int>(baseDpi), static_cast<int>(dpi)),
                      MulDiv(GetSystemMetrics(SM_CYSCREEN), static_cast<int>(baseDpi), static_cast<int>(dpi))};
}

}  // namespace nachtwerk

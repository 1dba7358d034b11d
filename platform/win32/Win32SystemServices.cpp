#include "Win32SystemServices.h"

#include <windows.h>

#include <vector>

#include "Dpi.h"
#include "WideText.h"

namespace nachtwerk {

LocalDateTime Win32Clock::now() const {
    SYSTEMTIME local;
    GetLocalTime(&local);
    LocalDateTime result;
    result.date = CalendarDay{local.wYear, local.wMonth, local.wDay};
    result.millisecondOfDay = ((local.wHour * 60 + local.wMinute) * 60 + local.wSecond) * 1000 + local.wMilliseconds;
    return result;
}

ScreenSize Win32Screen::primaryScreenSize() const {
    const UINT dpi = primaryMonitorDpi();
    return ScreenSize{MulDiv(GetSystemMetrics(SM_CXSCREEN), static_cast<int>(baseDpi), static_cast<int>(dpi)),
                      MulDiv(GetSystemMetrics(SM_CYSCREEN), static_cast<int>(baseDpi), static_cast<int>(dpi))};
}

std::string Win32ProgramLocation::executablePath() const {
    // Grows the buffer until the whole path fits, for paths beyond MAX_PATH.
    std::vector<wchar_t> path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) return utf8FromWide(std::wstring(path.data(), length));
        path.resize(path.size() * 2);
    }
}

}  // namespace nachtwerk

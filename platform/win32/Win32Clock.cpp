#include "Win32Clock.h"

#include <windows.h>

namespace nachtwerk {

LocalDateTime Win32Clock::now() const {
    SYSTEMTIME local;
    GetLocalTime(&local);
    LocalDateTime result;
    result.date = CalendarDay{local.wYear, local.wMonth, local.wDay};
    result.millisecondOfDay = ((local.wHour * 60 + local.wMinute) * 60 + local.wSecond) * 1000 + local.wMilliseconds;
    return result;
}

}  // namespace nachtwerk

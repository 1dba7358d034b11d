#include "OpenDialogs.h"

#include <windows.h>

#include <vector>

namespace nachtwerk {

namespace {

BOOL CALLBACK collectDialog(HWND window, LPARAM found) {
    wchar_t className[16] = {};
    GetClassNameW(window, className, static_cast<int>(std::size(className)));
    // "#32770" is the class of every dialog box: message boxes and the file dialog.
    if (lstrcmpW(className, L"#32770") == 0 && IsWindowVisible(window)) {
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    }
    return TRUE;
}

}  // namespace

void cancelOpenDialogs() {
    std::vector<HWND> dialogs;
    EnumThreadWindows(GetCurrentThreadId(), &collectDialog, reinterpret_cast<LPARAM>(&dialogs));
    // The newest first: a box opened over the file dialog goes before it.
    for (HWND dialog : dialogs) {
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
}

}  // namespace nachtwerk

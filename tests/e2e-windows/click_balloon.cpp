// Tells the program's tray icon that the user clicked its balloon, as the
// Windows shell does; wine's tray does not pass that click on. A helper of
// the end-to-end tests.
#include <windows.h>
#include <shellapi.h>

int main() {
    // The icon's messages go to the program's hidden tray window, as WM_APP + 1 for icon 1.
    HWND tray = FindWindowW(L"NachtwerkTrayIcon", nullptr);
    if (tray == nullptr) return 2;
    return PostMessageW(tray, WM_APP + 1, 1, NIN_BALLOONUSERCLICK) ? 0 : 1;
}
